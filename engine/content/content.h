#pragma once
// engine::content: loading and validating the game's JSON content files.
//
// What it does
//   - ContentFolder finds the content folder ($HIDESEEK_CONTENT, else ./content), lists
//     files in natural order, and reads one file or a whole sub-folder.
//   - ContentReader parses one file (nesting is bounded: a file deeper than 64 levels is
//     refused before it is parsed) and collects its errors.
//   - JsonCursor walks the document with typed reads (numbers with ranges, whole numbers,
//     strings, booleans, Vec2/Vec3, colours, names from a list, arrays, objects). A failed
//     read gives a default and records an error with the file, the JSON path and what was
//     expected, e.g. "content/levels/level_07.json: /walls/3/size: expected 3 numbers, got 2",
//     so one pass finds every error of a file.
//
// What it does not do: no schema language and no writing of content; callers describe
//   their records in code and decide what a failed file means (the game refuses to start).
//   Keep nlohmann/json.hpp out of your headers: this header needs only json_fwd.hpp.
//
// Example
//   ContentFolder content(ContentFolder::DefaultRoot());
//   ContentReader file = content.Read("levels/level_07.json");
//   JsonCursor root = file.root();
//   float seconds = root["duration"].AsFloat(30.0f, {1, 600});
//   for (JsonCursor wall : root["walls"].Items()) walls.push_back(wall["size"].AsVec3());
//   if (!file.ok()) { Log::Error("{}", file.ErrorReport()); return false; }
#include "engine/content/ContentFolder.h"
#include "engine/content/ContentReader.h"
