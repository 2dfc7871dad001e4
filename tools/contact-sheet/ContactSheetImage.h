#pragma once
// Tiles screenshots into one labelled PNG: each picture scaled to half size, a caption bar
// under it, three to a row; a picture that is missing shows as a grey tile saying so.
#include <string>
#include <vector>

struct SheetTile {
    std::string path;   // PNG to show
    std::string label;  // caption under it
};

// Writes the sheet to outPath; false with the reason in *error.
bool WriteContactSheet(const std::vector<SheetTile>& tiles, const std::string& outPath, std::string* error);
