#pragma once
// SelectionPageView: one page of the skin shop: a row of skin slots (the hider page or the
// seeker page), the selection frame and the equipped id of the page. Also ResourceStore, the
// application's own pictures by path (the slot pictures live under "AvatarHider/..." and
// "AvatarSeeker/...").
//
// A slot is an Image whose object is named after its skin id and whose first child is its
// lock icon. Drawing a slot loads its picture from the ResourceStore (path from the slot's
// index: "AvatarSeeker/<c>" on a seeker page, "AvatarHider/<c>_Character_Hider_<c>(Clone)"
// on a hider page, c the index's character of nameSeeker / nameHider), draws it opaque when
// owned and at 50/255 alpha when locked, and shows the lock icon only when locked.
// Ownership is read from the profile: the page object named "Page_0" tests the hider list,
// every other page the seeker list.
//
//   page.OnSelectId = [&](bool unlock, const std::string& id, int index) { ... };
//   page.OnOpen();          // frame onto currentId, OnSelectId(false, currentId, i), refresh
//   page.SelectId(2);       // a tap on slot 2
//   page.UnlockSkin();      // the tapped slot drawn owned; OnSelectId(true, id, 2)
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"

namespace engine::render { class Texture; }
namespace engine::ui { class Image; }

// Pictures by resource path, per world (textures belong to the world's renderer).
class ResourceStore : public engine::WorldSystem {
public:
    explicit ResourceStore(engine::World&) {}
    static ResourceStore& Of(engine::World& world) { return world.GetSystem<ResourceStore>(); }

    // Adds or replaces the picture at path.
    void Register(const std::string& path, std::shared_ptr<engine::render::Texture> texture);
    // The picture at path, or nullptr (logged once per path) when none is registered.
    std::shared_ptr<engine::render::Texture> Load(const std::string& path);
    bool Has(const std::string& path) const { return textures_.count(path) != 0; }

    void RunPhase(engine::FramePhase, engine::World&) override {}

private:
    std::map<std::string, std::shared_ptr<engine::render::Texture>> textures_;
    std::map<std::string, bool> missingLogged_;
};

class SelectionPageView : public engine::Component {
public:
    // Shown on locked slots by the scene's own art; no operation uses it.
    std::shared_ptr<engine::render::Texture> spriteLocked;
    // The selection frame, moved onto the tapped or equipped slot.
    engine::Ref<engine::ui::Image> selectedImage;
    // The slots in slot order; each object's name is its skin id.
    std::vector<engine::Ref<engine::ui::Image>> selectionButtonImages;
    // (unlock, id, index): raised by a tap (false), the page opening (false) and a purchase (true).
    std::function<void(bool, const std::string&, int)> OnSelectId;
    // The equipped skin of this page.
    std::string currentId;
    // Index and id of the slot last tapped.
    int selectedSkin = 0;
    std::string selectingId;
    // Every slot is owned, as of the last refresh (the page opening).
    bool isFullUnlocked = false;
    // The page shows seekers (picture paths).
    bool isSeeker = false;
    // Slot i's picture name is character i of these: at most 3 hider and 5 seeker slots.
    std::string nameHider = "123";
    std::string nameSeeker = "12345";

    // A tap on slot idx.
    void SelectId(int idx);
    void OnOpen();
    // Does nothing (kept for the page's close binding).
    void OnClose() {}
    void UnlockSkin();
    void UpdateSelectButtons();
    // type "hider": the profile's unlocked hider ids contain id; any other type: the seeker ids.
    bool IsUnlocked(const std::string& id, const std::string& type) const;

    // The picture path of slot index on this page ("" when the index has no picture name).
    std::string AvatarPath(int index) const;
    // The kind this page tests ownership against: "hider" on "Page_0", else "seeker".
    std::string kind() const;

private:
    void OpenSkin(engine::ui::Image& image, bool unlocked, int index);
    void MoveFrameOnto(const engine::ui::Image& slot);
};
