// The usage examples in the top comments of engine/content's headers, as code that runs on
// the shipped content (tests/support/TestMain.cpp points HIDESEEK_CONTENT at it).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "engine/content/JsonText.h"
#include "engine/content/content.h"
#include "engine/core/Log.h"

using namespace engine;
using namespace engine::content;

namespace {

// content.h's example as the loader function it is written as.
bool LoadWalls(float& seconds, std::vector<Vec3>& walls) {
    ContentFolder content(ContentFolder::DefaultRoot());
    ContentReader file = content.Read("levels/level_07.json");
    JsonCursor root = file.root();
    // An absent duration gives 30 without an error; one outside 1 to 600 gives 30 and an error.
    seconds = root["duration"].AsFloat(30.0f, {1, 600});
    // No default here, so a wall without a size is an error.
    for (JsonCursor wall : root["walls"].Items()) walls.push_back(wall["size"].AsVec3());
    // Checked once, after all the reads, so one report holds every problem. On failure the outputs
    // may already be partly filled.
    if (!file.ok()) { Log::Error("{}", file.ErrorReport()); return false; }
    return true;
}

}  // namespace

TEST(ContentHeaderExamples, ReadALevelWithTypedReads) {
    float seconds = 0;
    std::vector<Vec3> walls;
    ASSERT_TRUE(LoadWalls(seconds, walls));
    EXPECT_GE(seconds, 1.0f);
    EXPECT_LE(seconds, 600.0f);
    // Has to stop the test, since the next line reads the first wall.
    ASSERT_FALSE(walls.empty());
    EXPECT_GT(walls[0].y, 0.0f) << "a wall has a height";
}

TEST(ContentHeaderExamples, ParseJsonTextReportsWhereTheTextIsBad) {
    struct Case {
        std::string text;
        bool bad;
    };
    // A sound text, an array that is not closed, and a number too large for a double.
    const Case cases[] = {{R"({"walls": [1, 2]})", false}, {R"({"walls": [1, 2)", true}, {R"({"x": 1e999})", true}};
    for (const Case& c : cases) {
        std::string reported;
        // Runs only on an error, so an empty string afterwards means success; the added colon
        // keeps it non-empty otherwise.
        auto Report = [&](const std::string& path, const std::string& message) { reported = path + ": " + message; };
        const std::string& text = c.text;
        nlohmann::json doc;
        if (auto error = engine::content::ParseJsonText(text, doc)) Report(error->path, error->message);
        EXPECT_EQ(!reported.empty(), c.bad) << text << " -> " << reported;
    }
}
