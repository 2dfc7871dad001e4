#pragma once
// LevelLibrary: every level of content/levels/*.json, in natural file order, as LevelDefs
// and their templates; and ValidateContent, which checks all game content at once.
//
//   LevelLibrary levels;
//   if (!levels.Load("content")) { for (auto& e : levels.errors()) Log::Error("{}", e.ToString()); return 2; }
//   const LevelDef& def = levels.def(index);           // offsetY, settings
//   SceneObject& level = levels.templateAt(index).Instantiate(world, position);
#include <filesystem>
#include <string>
#include <vector>

#include "engine/content/ContentReader.h"
#include "engine/core/Template.h"
#include "level/LevelDef.h"

namespace engine::content { class ContentFolder; }
class SkinLibrary;

class LevelLibrary {
public:
    // Loads every levels/*.json under contentDir. Returns false, keeps every error (of every
    // file) and holds no levels when anything is wrong (including no level at all and two
    // levels of one name).
    bool Load(const std::filesystem::path& contentDir);
    bool Load(const engine::content::ContentFolder& folder);

    const std::vector<engine::content::ContentError>& errors() const { return errors_; }
    int count() const { return static_cast<int>(defs_.size()); }
    // index in [0, count()).
    const LevelDef& def(int index) const { return defs_.at(index); }
    const engine::Template& templateAt(int index) const { return templates_.at(index); }
    const std::vector<engine::Template>& templates() const { return templates_; }
    // Adds every level template to a template library (e.g. world.templates()), by name.
    void AddTo(engine::TemplateLibrary& library) const {
        for (const engine::Template& t : templates_) library.Add(t);
    }

private:
    std::vector<LevelDef> defs_;
    std::vector<engine::Template> templates_;
    std::vector<engine::content::ContentError> errors_;
};

// Reads one level file; its errors are appended to errors. False when it had any.
bool LoadLevelFile(const engine::content::ContentFolder& folder, const std::string& relativePath, LevelDef& out,
                   std::vector<engine::content::ContentError>& errors);

// Every error of the game's content under contentDir: level and skin files, and for each
// level that loads, its navigation data (it must build; the spawn circle and every hiding
// point must lie on it, coins, pickups and gates within reach of it). Empty when the
// content is good. Builds each level's
// navigation data (tens of milliseconds per level; kept for later use).
std::vector<engine::content::ContentError> ValidateContent(const std::filesystem::path& contentDir);

// Every level's floor and wall colour against every skin's body colour: an error for each
// pair whose CIEDE2000 difference is below kMinSkinContrast (level/ColorContrast.h), so no
// character vanishes against a level. Part of ValidateContent.
std::vector<engine::content::ContentError> CheckSkinContrast(const LevelLibrary& levels, const SkinLibrary& skins);
// The table behind that check: one row per level, one column per skin, each cell the least
// difference against floor and walls, marked "!" below the threshold.
std::string SkinContrastTable(const LevelLibrary& levels, const SkinLibrary& skins);

// The navigation checks of one level alone (used by ValidateContent).
std::vector<engine::content::ContentError> ValidateLevelNavigation(const LevelDef& def);
