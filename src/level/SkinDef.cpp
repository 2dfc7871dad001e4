/*
 * Turns JSON skin files into SkinDef records and holds them only when the whole folder is good.
 * Checking happens in two passes: ReadSkinDef checks the fields of one file and records problems
 * on its cursor, then SkinLibrary::Load compares the records with one another. Problems from both
 * passes end up in errors_, and a single one leaves skins_ empty. OfKind and Find return pointers
 * into skins_, so the next Load invalidates them.
 */
#include "level/SkinDef.h"

#include <algorithm>
#include <map>
#include <set>

#include <spdlog/fmt/fmt.h>

#include "engine/content/ContentFolder.h"
#include "look/CharacterBody.h"

using engine::content::ContentError;
using engine::content::ContentFolder;
using engine::content::ContentReader;
using engine::content::JsonCursor;
using engine::content::Range;

const char* SkinKindName(SkinKind kind) { return kind == SkinKind::Seeker ? "seeker" : "hider"; }

// Scale is applied here and nowhere else in the record: height 1.1 with scale 2 gives a body
// height of 2.2, while the height field stays 1.1.
look::CharacterBodyDef SkinDef::BodyDef() const {
    look::CharacterBodyDef d;
    d.bodyColor = bodyColor;
    d.accentColor = accentColor;
    d.eyeColor = eyeColor;
    d.pupilColor = pupilColor;
    d.height = height * scale;
    d.radius = radius * scale;
    d.seeker = kind == SkinKind::Seeker;
    d.parts = parts;
    return d;
}

// Reading carries on after a bad field, so one run can report several problems. The returned
// record may therefore be partly filled, and the caller must check the recorded errors before
// using it.
SkinDef ReadSkinDef(const JsonCursor& root) {
    SkinDef s;
    root.ExpectOnlyKeys({"id", "kind", "displayName", "slot", "price", "colors", "body", "parts", "rescueDistance",
                         "hearDistance", "catchDistance"});
    s.id = root["id"].AsString();
    // The names must stay in the order of the SkinKind values, because the result is cast straight
    // to the enum.
    s.kind = static_cast<SkinKind>(root["kind"].AsEnum({"hider", "seeker"}));
    if (!s.id.empty()) {
        // rfind with position 0 tests only the start of the id, so "my_hider_1" fails for a hider.
        const char* prefix = s.kind == SkinKind::Seeker ? "seeker_" : "hider_";
        root["id"].Expect(s.id.rfind(prefix, 0) == 0, fmt::format("expected an id starting with \"{}\", got \"{}\"", prefix, s.id));
    } else {
        // Fails only for a text value that is empty; a value of another type gets no second
        // message here.
        root["id"].Expect(!root["id"].IsString(), "expected a non-empty id");
    }
    s.displayName = root["displayName"].AsString();
    const int slots = s.kind == SkinKind::Seeker ? SkinLibrary::kSeekerSlots : SkinLibrary::kHiderSlots;
    s.slot = root["slot"].AsInt(Range{0, double(slots - 1)});
    s.price = root["price"].AsInt(100, Range{0, 100000});

    if (JsonCursor c = root["colors"]; c.IsPresent()) {
        c.ExpectOnlyKeys({"body", "accent", "eye", "pupil"});
        s.bodyColor = c["body"].AsColor();
        s.accentColor = c["accent"].AsColor();
        s.eyeColor = c["eye"].AsColor(s.eyeColor);
        s.pupilColor = c["pupil"].AsColor(s.pupilColor);
    } else {
        c.Error("missing (expected an object with the colours \"body\" and \"accent\")");
    }

    if (JsonCursor b = root["body"]; b.IsPresent()) {
        b.ExpectOnlyKeys({"height", "radius", "scale"});
        s.height = b["height"].AsFloat(Range{0.5, 3});
        s.radius = b["radius"].AsFloat(Range{0.1, 1});
        s.scale = b["scale"].AsFloat(1.0f, Range{0.5, 2});
        // A capsule needs room for both round ends: height 1.1 allows a radius up to 0.55. Scale
        // multiplies both, so it cannot break this.
        b["radius"].Expect(s.height >= 2 * s.radius,
                           fmt::format("expected a radius of at most half the height ({}), got {}", s.height * 0.5f, s.radius));
    } else {
        b.Error("missing (expected an object with \"height\" and \"radius\")");
    }

    for (const JsonCursor& item : root["parts"].ItemsOrEmpty()) {
        std::string part = item.AsString();
        if (part.empty()) continue;  // the reader has recorded a non-text item
        std::string known;
        for (std::string_view name : look::CharacterPartNames()) known += fmt::format("{}\"{}\"", known.empty() ? "" : ", ", name);
        if (!item.Expect(look::IsCharacterPart(part), fmt::format("expected one of {}, got \"{}\"", known, part))) continue;
        if (!item.Expect(std::find(s.parts.begin(), s.parts.end(), part) == s.parts.end(), fmt::format("expected each part once, \"{}\" is repeated", part)))
            continue;
        s.parts.push_back(std::move(part));
    }

    // Tuning values belong to one kind; the other kind's keys would be silently unused.
    if (s.kind == SkinKind::Hider) {
        // The fields of the other kind keep their SkinDef defaults.
        s.rescueDistance = root["rescueDistance"].AsFloat(0.3f, Range{0.05, 5});
        for (const char* key : {"hearDistance", "catchDistance"})
            if (root[key].IsPresent()) root[key].Error("expected no seeker value on a hider skin");
    } else {
        s.hearDistance = root["hearDistance"].AsFloat(5.0f, Range{0.5, 30});
        s.catchDistance = root["catchDistance"].AsFloat(2.0f, Range{0.5, 10});
        if (root["rescueDistance"].IsPresent()) root["rescueDistance"].Error("expected no hider value on a seeker skin");
    }
    return s;
}

bool SkinLibrary::Load(const std::filesystem::path& contentDir) { return Load(ContentFolder(contentDir)); }

bool SkinLibrary::Load(const ContentFolder& folder) {
    skins_.clear();
    errors_.clear();
    std::vector<SkinDef> loaded;
    engine::content::LoadReport report = folder.LoadFolder("skins", [&](ContentReader& file) {
        SkinDef s = ReadSkinDef(file.root());
        s.file = file.fileName();
        loaded.push_back(std::move(s));
    });
    errors_ = report.errors;

    // The set as a whole.
    auto setError = [&](const SkinDef& s, const std::string& path, std::string message) {
        errors_.push_back(ContentError{s.file, path, std::move(message)});
    };
    // Both maps point into loaded, which must not grow or be moved from until these checks are
    // done.
    std::map<std::string, const SkinDef*> ids;
    std::map<std::pair<int, int>, const SkinDef*> slots;
    for (const SkinDef& s : loaded) {
        if (s.id.empty()) continue;
        // emplace keeps the first entry, so the error is filed against the later skin and names
        // the earlier one.
        if (auto [it, fresh] = ids.emplace(s.id, &s); !fresh)
            setError(s, "/id", fmt::format("expected a unique id, \"{}\" is also used by {}", s.id, it->second->file));
        // The kind is part of the key, so a hider and a seeker may both use slot 0.
        if (auto [it, fresh] = slots.emplace(std::pair(int(s.kind), s.slot), &s); !fresh)
            setError(s, "/slot", fmt::format("expected a free {} slot, slot {} is also used by {}", SkinKindName(s.kind), s.slot,
                                             it->second->file));
    }
    const std::string where = folder.DisplayName("skins");
    // A missing starting skin has no file to blame, so the error names the folder.
    for (const char* id : {kDefaultHiderId, kDefaultSeekerId})
        if (!ids.count(id)) errors_.push_back(ContentError{where, "", fmt::format("expected a skin with the id \"{}\"", id)});

    if (!errors_.empty()) return false;
    skins_ = std::move(loaded);
    return true;
}

// Load has already rejected shared slots within a kind, so the order is unambiguous.
std::vector<const SkinDef*> SkinLibrary::OfKind(SkinKind kind) const {
    std::vector<const SkinDef*> out;
    for (const SkinDef& s : skins_)
        if (s.kind == kind) out.push_back(&s);
    std::stable_sort(out.begin(), out.end(), [](const SkinDef* a, const SkinDef* b) { return a->slot < b->slot; });
    return out;
}

const SkinDef* SkinLibrary::Find(std::string_view id) const {
    for (const SkinDef& s : skins_)
        if (s.id == id) return &s;
    return nullptr;
}
