/*
 * Keeps a store of registered pictures by path and runs one page of selectable skins. A slot's
 * object name is its skin id, and its index picks the picture. Opening the page puts the frame on
 * the current skin and redraws each slot as owned or locked from the profile's unlock lists.
 * Selections and unlocks are passed on through one callback, whose flag is false for a selection
 * and true for an unlock.
 */
#include "ui/SelectionPageView.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "profile/UserData.h"

using engine::ui::Image;
using engine::ui::RectTransform;

void ResourceStore::Register(const std::string& path, std::shared_ptr<engine::render::Texture> texture) {
    textures_[path] = std::move(texture);
    // Clears the warning mark of this path, since it now has an entry.
    missingLogged_.erase(path);
}

std::shared_ptr<engine::render::Texture> ResourceStore::Load(const std::string& path) {
    auto it = textures_.find(path);
    if (it != textures_.end()) return it->second;
    // operator[] adds a false entry on first use, so a missing path is warned about once and not
    // on each redraw.
    if (!missingLogged_[path]) {
        missingLogged_[path] = true;
        engine::Log::Warn("ResourceStore: no picture at \"{}\"; register it before it is loaded", path);
    }
    return nullptr;
}

// Ownership goes by the object's name, while AvatarPath goes by isSeeker. Both must describe the
// same side, or a page would show one side's pictures with the other's locks.
std::string SelectionPageView::kind() const { return gameObject().name() == "Page_0" ? "hider" : "seeker"; }

std::string SelectionPageView::AvatarPath(int index) const {
    const std::string& names = isSeeker ? nameSeeker : nameHider;
    if (index < 0 || index >= static_cast<int>(names.size())) return "";
    // One character of the name string serves one slot. With "AB", index 1 gives "AvatarSeeker/B"
    // or "AvatarHider/B_Character_Hider_B(Clone)". An index past the string gives an empty path,
    // which OpenSkin reports.
    const std::string c(1, names[index]);
    return isSeeker ? "AvatarSeeker/" + c : "AvatarHider/" + c + "_Character_Hider_" + c + "(Clone)";
}

bool SelectionPageView::IsUnlocked(const std::string& id, const std::string& type) const {
    const UserData* profile = UserData::current.get();
    // Without a profile nothing counts as owned, so the slots show as locked.
    if (!profile) return false;
    const auto& ids = type == "hider" ? profile->unlockHiderIds : profile->unlockSeekerIds;
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

void SelectionPageView::MoveFrameOnto(const Image& slot) {
    Image* frame = selectedImage.get();
    if (!frame) return;
    // By component: the page may be built while hidden, before its graphics are set up.
    RectTransform& frameRect = engine::ui::RectOf(frame->gameObject());
    const RectTransform& slotRect = engine::ui::RectOf(slot.gameObject());
    // The frame sits beside the slot, or beside the card that holds the slot.
    if (frameRect.parentRect() == slotRect.parentRect()) frameRect.anchoredPosition = slotRect.anchoredPosition;
    else if (RectTransform* card = slotRect.parentRect()) frameRect.anchoredPosition = card->anchoredPosition;
}

void SelectionPageView::SelectId(int idx) {
    // A bad index or an empty slot leaves the frame, the selection and the listener untouched.
    if (idx < 0 || idx >= static_cast<int>(selectionButtonImages.size()) || !selectionButtonImages[idx]) {
        engine::Log::Warn("SelectionPageView.SelectId: slot {} does not exist (the page has {}); nothing selected", idx,
                          selectionButtonImages.size());
        return;
    }
    Image& slot = *selectionButtonImages[idx];
    MoveFrameOnto(slot);
    selectingId = slot.gameObject().name();
    selectedSkin = idx;
    if (OnSelectId) OnSelectId(false, selectingId, idx);
}

void SelectionPageView::OnOpen() {
    for (int i = 0; i < static_cast<int>(selectionButtonImages.size()); ++i) {
        Image* slot = selectionButtonImages[i].get();
        // Only the first slot named like currentId is used. Without a match the frame stays where
        // it was, and the slots are still refreshed below.
        if (!slot || slot->gameObject().name() != currentId) continue;
        MoveFrameOnto(*slot);
        if (OnSelectId) OnSelectId(false, slot->gameObject().name(), i);
        break;
    }
    UpdateSelectButtons();
}

void SelectionPageView::UpdateSelectButtons() {
    // Starts true and one locked slot turns it false; a page with no slots therefore counts as
    // fully unlocked. Empty entries are skipped and don't affect it.
    isFullUnlocked = true;
    const std::string type = kind();
    for (int i = 0; i < static_cast<int>(selectionButtonImages.size()); ++i) {
        Image* slot = selectionButtonImages[i].get();
        if (!slot) continue;
        const bool owned = IsUnlocked(slot->gameObject().name(), type);
        if (!owned) isFullUnlocked = false;
        OpenSkin(*slot, owned, i);
    }
}

void SelectionPageView::UnlockSkin() {
    if (selectedSkin < 0 || selectedSkin >= static_cast<int>(selectionButtonImages.size()) || !selectionButtonImages[selectedSkin]) {
        engine::Log::Warn("SelectionPageView.UnlockSkin: no slot {} on this page; nothing unlocked", selectedSkin);
        return;
    }
    Image& slot = *selectionButtonImages[selectedSkin];
    // This changes only how the slot looks. The next UpdateSelectButtons reads the profile again,
    // so the id must be in its unlock list by then or the slot shows locked.
    OpenSkin(slot, true, selectedSkin);
    if (OnSelectId) OnSelectId(true, slot.gameObject().name(), selectedSkin);
}

void SelectionPageView::OpenSkin(Image& image, bool unlocked, int index) {
    const std::string path = AvatarPath(index);
    if (path.empty()) {
        engine::Log::Warn("SelectionPageView: slot {} has no picture name (the page holds at most {} slots)", index,
                          (isSeeker ? nameSeeker : nameHider).size());
    } else if (auto picture = ResourceStore::Of(world()).Load(path)) {
        // If no picture is found, the slot keeps its earlier texture; the fade and the lock below
        // still apply.
        image.sprite.texture = std::move(picture);
    }
    // A locked slot is drawn at about 20 % opacity (50 / 255 = 0.196).
    image.color.a = unlocked ? 1.0f : 50.0f / 255.0f;
    engine::Transform& t = image.transform();
    // The first child is shown only while the slot is locked, so it must stay at index 0.
    if (t.childCount() > 0) t.GetChild(0).gameObject().SetActive(!unlocked);
}
