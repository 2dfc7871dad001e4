/*
 * Reads level files into LevelDefs, turns them into templates and checks the content as a whole.
 * Load is all or nothing: it gathers the errors of the whole folder and builds templates only when
 * there are none. ValidateContent loads levels and skins from one folder, runs the navigation
 * check on each loaded level, then compares level colours with skin colours. The checks return
 * lists of ContentErrors instead of stopping at the first bad point or colour, so one run can show
 * many problems together.
 */
#include "level/LevelLibrary.h"

#include <algorithm>
#include <cmath>
#include <map>

#include <spdlog/fmt/fmt.h>

#include "engine/content/ContentFolder.h"
#include "engine/core/World.h"
#include "engine/nav/NavigationSystem.h"
#include "level/CharacterPoints.h"
#include "level/ColorContrast.h"
#include "level/LevelTemplate.h"
#include "level/SkinDef.h"

using engine::Vec3;
using engine::content::ContentError;
using engine::content::ContentFolder;
using engine::content::ContentReader;

namespace {

std::string StemOf(const std::string& path) { return std::filesystem::path(path).stem().string(); }

}  // namespace

// Appends to errors without clearing it, so one list can serve several files. A file that cannot
// be parsed leaves out as it was; one that parses but has bad values still fills out, with
// defaults in their place, and the result is false.
bool LoadLevelFile(const ContentFolder& folder, const std::string& relativePath, LevelDef& out, std::vector<ContentError>& errors) {
    ContentReader file = folder.Read(relativePath);
    if (file.parsed()) {
        out = ReadLevelDef(file.root(), StemOf(relativePath));
        out.file = file.fileName();
    }
    errors.insert(errors.end(), file.errors().begin(), file.errors().end());
    return file.ok();
}

bool LevelLibrary::Load(const std::filesystem::path& contentDir) { return Load(ContentFolder(contentDir)); }

bool LevelLibrary::Load(const ContentFolder& folder) {
    // Old contents go first, so a failed reload leaves no levels rather than the previous set.
    defs_.clear();
    templates_.clear();
    errors_.clear();
    std::vector<LevelDef> loaded;
    engine::content::LoadReport report = folder.LoadFolder("levels", [&](ContentReader& file) {
        LevelDef d = ReadLevelDef(file.root(), StemOf(file.fileName()));
        d.file = file.fileName();
        loaded.push_back(std::move(d));
    });
    errors_ = report.errors;
    if (report.files == 0)
        errors_.push_back(ContentError{folder.DisplayName("levels"), "", "expected at least one level file (*.json)"});
    // Maps each name to the first def that uses it, so the error on a later file can name the
    // earlier one. The pointers lead into loaded, which must not grow while the map is in use.
    std::map<std::string, const LevelDef*> names;
    for (const LevelDef& d : loaded)
        if (auto [it, fresh] = names.emplace(d.name, &d); !fresh)
            errors_.push_back(ContentError{d.file, "/name", fmt::format("expected a unique level name, \"{}\" is also used by {}", d.name,
                                                                        it->second->file)});
    if (!errors_.empty()) return false;
    defs_ = std::move(loaded);
    // Built from defs_ in order, so def(i) and templateAt(i) are the same level.
    for (const LevelDef& d : defs_) templates_.push_back(BuildLevelTemplate(d));
    return true;
}

std::vector<ContentError> ValidateLevelNavigation(const LevelDef& def) {
    std::vector<ContentError> errors;
    // Comes from the same function that BuildLevel uses, so what is checked here is what a built
    // level gets.
    const engine::nav::NavBuildResult& built = LevelNavigation(def);
    if (!built) {
        errors.push_back(ContentError{def.file, "", fmt::format("expected walkable navigation data: {}", built.error)});
        return errors;
    }
    // A scratch world to query the mesh; the current world stays current.
    engine::World* previous = engine::World::HasCurrent() ? &engine::World::Current() : nullptr;
    {
        engine::World scratch;
        auto& navigation = engine::nav::NavigationSystem::Of(scratch);
        navigation.AddNavigationData(*built.data, Vec3(0.0f));
        // Points stand on the floor; allow small height differences (ramps, mesh detail) but
        // not a point inside a wall, whose nearest mesh point is half a wall away. Pickups
        // only need to be touched: their triggers reach 0.5 around them.
        auto onMesh = [&](const Vec3& p, const std::string& path, const char* what, float tolerance = 0.25f) {
            engine::nav::NavHit hit;
            // Only the horizontal offset to the hit is measured; height is left to the search
            // range. A hit 0.3 to the side fails a hiding point (0.25) but passes a coin (0.5).
            bool ok = navigation.SamplePosition(p, 1.0f, hit) &&
                      glm::length(engine::Vec2(hit.position.x - p.x, hit.position.z - p.z)) <= tolerance;
            if (!ok)
                errors.push_back(ContentError{def.file, path,
                                              fmt::format("expected {} on the walkable area, [{}, {}, {}] is not (inside or too close "
                                                          "to a wall?)",
                                                          what, p.x, p.y, p.z)});
        };
        for (size_t i = 0; i < def.hidingPoints.size(); ++i)
            onMesh(def.hidingPoints[i], fmt::format("/hidingPoints/{}", i), "a hiding point");
        onMesh(def.spawn.position, "/spawn/position", "the seeker's spawn point");
        // Recomputes the spawn circle from the def alone, with no CharacterPoints object: place 0
        // lies on +X and the angle grows toward +Z. With radius 1.6, place 0 is 1.6 to the +X side
        // of the seeker.
        for (int i = 0; i < CharacterPoints::count; ++i) {
            float a = glm::radians(360.0f / CharacterPoints::count * i);
            Vec3 p = def.spawn.position + Vec3(std::cos(a), 0, std::sin(a)) * def.spawn.radius;
            onMesh(p, "/spawn/radius", fmt::format("spawn place {}", i).c_str());
        }
        for (size_t i = 0; i < def.coins.size(); ++i) onMesh(def.coins[i].position, fmt::format("/coins/{}/position", i), "a coin", 0.5f);
        for (size_t i = 0; i < def.boosters.size(); ++i)
            onMesh(def.boosters[i].position, fmt::format("/boosters/{}/position", i), "a booster pickup", 0.5f);
        for (size_t i = 0; i < def.teleports.size(); ++i) {
            onMesh(def.teleports[i].a, fmt::format("/teleports/{}/a", i), "a teleport gate", 0.5f);
            onMesh(def.teleports[i].b, fmt::format("/teleports/{}/b", i), "a teleport gate", 0.5f);
        }
    }
    // Runs after the block has ended, so scratch is already destroyed when the former world
    // becomes current again.
    if (previous) previous->MakeCurrent();
    return errors;
}

std::vector<ContentError> ValidateContent(const std::filesystem::path& contentDir) {
    std::vector<ContentError> errors;
    ContentFolder folder(contentDir);
    LevelLibrary levels;
    if (levels.Load(folder)) {
        for (int i = 0; i < levels.count(); ++i) {
            auto nav = ValidateLevelNavigation(levels.def(i));
            errors.insert(errors.end(), nav.begin(), nav.end());
        }
    } else {
        errors = levels.errors();
    }
    SkinLibrary skins;
    if (!skins.Load(folder)) errors.insert(errors.end(), skins.errors().begin(), skins.errors().end());
    // With no levels or no skins there are no pairs to compare; a failed level load arrives here
    // with count() 0.
    if (levels.count() > 0 && !skins.skins().empty()) {
        auto contrast = CheckSkinContrast(levels, skins);
        errors.insert(errors.end(), contrast.begin(), contrast.end());
    }
    return errors;
}

std::vector<ContentError> CheckSkinContrast(const LevelLibrary& levels, const SkinLibrary& skins) {
    std::vector<ContentError> errors;
    for (int i = 0; i < levels.count(); ++i) {
        const LevelDef& level = levels.def(i);
        const std::pair<const char*, engine::Vec4> surfaces[] = {{"floor", level.colors.floor}, {"wall", level.colors.wall}};
        for (const auto& [name, color] : surfaces)
            for (const SkinDef& skin : skins.skins()) {
                const float d = DeltaE2000(skin.bodyColor, color);
                // A difference of exactly the minimum passes. The message rounds to one decimal,
                // so 19.97 fails yet reads 20.0.
                if (d >= kMinSkinContrast) continue;
                errors.push_back({level.file, std::string("/colors/") + name,
                                  fmt::format("expected a colour that stands out from the body of skin \"{}\" ({}): CIEDE2000 delta E "
                                              "{:.1f}, at least {:.0f} needed",
                                              skin.id, skin.file, d, kMinSkinContrast)});
            }
    }
    return errors;
}

std::string SkinContrastTable(const LevelLibrary& levels, const SkinLibrary& skins) {
    std::string out = fmt::format("{:<10}", "level");
    // Drops the id up to its first underscore: "skin_red" heads its column as "red". Without an
    // underscore find gives npos, and npos + 1 wraps to 0, which keeps the whole id. Names are cut
    // at 8 characters so that headings and cells are both 9 wide and stay aligned.
    for (const SkinDef& skin : skins.skins()) out += fmt::format(" {:>8.8}", skin.id.substr(skin.id.find('_') + 1));
    out += "\n";
    for (int i = 0; i < levels.count(); ++i) {
        const LevelDef& level = levels.def(i);
        out += fmt::format("{:<10}", level.name);
        for (const SkinDef& skin : skins.skins()) {
            const float d = std::min(DeltaE2000(skin.bodyColor, level.colors.floor), DeltaE2000(skin.bodyColor, level.colors.wall));
            out += fmt::format(" {:>7.1f}{}", d, d < kMinSkinContrast ? '!' : ' ');
        }
        out += "\n";
    }
    out += fmt::format("least CIEDE2000 delta E of each skin's body against the level's floor and walls; ! below {:.0f}\n",
                       kMinSkinContrast);
    return out;
}
