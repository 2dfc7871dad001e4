#pragma once
// SkinDef: one character skin as read from content/skins/<id>.json, and SkinLibrary, which
// loads and validates the whole skins folder. Character templates are built from these
// records (body colours and proportions, tuning values); the shop reads slot and price.
//
// What it does: reads every skin file in natural order, checks each field (type, range),
//   checks the set as a whole (unique ids, the two starting skins present, shop slots unique
//   and within the page sizes), and keeps every error with file, JSON path and expectation.
// What it does not do: build characters (the characters code does, from SkinDef), or keep
//   running with bad content: a failed Load leaves the library empty.
//
//   SkinLibrary skins;
//   if (!skins.Load("content")) { for (auto& e : skins.errors()) Log::Error("{}", e.ToString()); return 2; }
//   const SkinDef* hider = skins.Find("hider_1");
//   for (const SkinDef* s : skins.OfKind(SkinKind::Seeker)) AddSlot(s->slot, s->displayName, s->price);
//   auto body = hider->BodyDef();   // look::CharacterBodyDef for BuildCharacterBody
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/ContentReader.h"
#include "engine/core/MathUtil.h"

namespace look { struct CharacterBodyDef; }
namespace engine::content { class ContentFolder; }

enum class SkinKind { Hider = 0, Seeker = 1 };

// Text used in skin files and by the shop for a kind: "hider" or "seeker".
const char* SkinKindName(SkinKind kind);

struct SkinDef {
    // Skin id, e.g. "hider_1", "seeker_rainbow_blue"; names the character template and the
    // shop slot. Unique across all skins.
    std::string id;
    SkinKind kind = SkinKind::Hider;
    // Name shown in the shop.
    std::string displayName;
    // Shop slot on its kind's page, 0-based: hiders 0..2, seekers 0..4 (the page sizes).
    int slot = 0;
    // Price in coins in the shop.
    int price = 100;

    // Colours, RGBA in [0, 1].
    engine::Vec4 bodyColor{1.0f, 0.72f, 0.3f, 1.0f};
    engine::Vec4 accentColor{1.0f, 1.0f, 1.0f, 1.0f};  // trims, hat, cage tint
    engine::Vec4 eyeColor{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Vec4 pupilColor{0.08f, 0.08f, 0.12f, 1.0f};

    // Body shape in world units: capsule height and radius before scale; scale multiplies
    // the whole visual (1 = as given). The seeker skins are larger than the hider skins.
    float height = 1.1f;
    float radius = 0.32f;
    float scale = 1.0f;
    // Shapes added to the body (look::CharacterPartNames: "ears", "cap", ...).
    std::vector<std::string> parts;

    // Hider tuning: a caught hider nearer than this is released (units).
    float rescueDistance = 0.3f;
    // Seeker tuning: hearing range and catching range (units).
    float hearDistance = 5.0f;
    float catchDistance = 2.0f;

    // The file it came from, as errors name it ("content/skins/hider_1.json").
    std::string file;

    // The procedural body for look::BuildCharacterBody: colours, and height and
    // radius multiplied by scale.
    look::CharacterBodyDef BodyDef() const;
};

// Reads one skin record from a parsed file; every problem is recorded on the cursor's
// reader (file, path, expectation). Unknown keys are errors (misspellings).
SkinDef ReadSkinDef(const engine::content::JsonCursor& root);

class SkinLibrary {
public:
    // Loads every skins/*.json under contentDir (natural order). Returns false, keeps every
    // error and holds no skins when any file or the set as a whole is bad.
    bool Load(const std::filesystem::path& contentDir);
    bool Load(const engine::content::ContentFolder& folder);

    const std::vector<engine::content::ContentError>& errors() const { return errors_; }
    // All skins in file order.
    const std::vector<SkinDef>& skins() const { return skins_; }
    // Skins of one kind in shop slot order. Pointers live as long as the library's content.
    std::vector<const SkinDef*> OfKind(SkinKind kind) const;
    // The skin with exactly this id, or nullptr.
    const SkinDef* Find(std::string_view id) const;

    // Skins every profile starts with.
    static constexpr const char* kDefaultHiderId = "hider_1";
    static constexpr const char* kDefaultSeekerId = "seeker_rainbow_blue";
    // Shop page sizes.
    static constexpr int kHiderSlots = 3;
    static constexpr int kSeekerSlots = 5;

private:
    std::vector<SkinDef> skins_;
    std::vector<engine::content::ContentError> errors_;
};
