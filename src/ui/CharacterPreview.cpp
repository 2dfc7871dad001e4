/*
 * Runs a small stage with its own cameras, on which hider and seeker models stand in numbered
 * slots under two avatars. Create builds the stage, BuildModels fills the slots, and
 * RenderPortraits queues pictures that an overlay callback draws later, during rendering. The live
 * view and the portraits share the same models, so the portrait pass saves what is shown, changes
 * it and puts it back. A slot's child index is the id used throughout, which makes the order of
 * children part of the contract.
 */
#include "ui/CharacterPreview.h"

#include <algorithm>

#include "characters/CharacterManager.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/render.h"
#include "engine/tween/Ease.h"
#include "profile/UserData.h"
#include "ui/SelectionPageView.h"

using namespace engine;
using namespace engine::render;

namespace {

// Drawn after the cameras and before the screens, so a picture made this frame is shown.
constexpr int kPortraitOverlayOrder = -500;
const Color kBackdrop = colors::Hex(0xbfe3ff);
const Color kPortraitBackdrop = colors::Hex(0xd6ecff);

// The parent is set without keeping the world pose, so local is measured from the parent.
SceneObject& Child(SceneObject& parent, const char* name, const Vec3& local = Vec3(0.0f)) {
    SceneObject& o = parent.world().CreateObject(name);
    o.transform().SetParent(&parent.transform(), false);
    o.transform().SetLocalPosition(local);
    return o;
}

bool Contains(const std::vector<std::string>& ids, const std::string& id) {
    for (const auto& s : ids)
        if (s == id) return true;
    return false;
}

}  // namespace

// Returns the stage switched off and without models. BuildModels has to run before portraits or
// avatars have anything to show.
CharacterPreview& CharacterPreview::Create(World& world) {
    SceneObject& root = world.CreateObject("CharacterPreview");
    root.transform().SetPosition(kPlace);
    SceneObject& spot = Child(root, "SpawnTransformation");
    // The models face -Z, toward the scene's light (which travels along +Z), so the cameras
    // look at their lit side from -Z.
    spot.transform().SetLocalEulerAngles({0, 180, 0});
    SceneObject& hiders = Child(spot, "HiderAvatar");
    SceneObject& seekers = Child(spot, "SeekerAvatar");

    // A round pedestal with a darker rim under the model.
    auto& top = Child(spot, "Pedestal", {0, -0.06f, 0}).AddComponent<MeshRenderer>();
    top.mesh = Mesh::Cylinder(0.78f, 0.12f, 40);
    top.sharedMaterials = {Material::Create("Lit", colors::Hex(0xffffff))};
    auto& rim = Child(spot, "PedestalRim", {0, -0.2f, 0}).AddComponent<MeshRenderer>();
    rim.mesh = Mesh::Cylinder(0.86f, 0.18f, 40);
    rim.sharedMaterials = {Material::Create("Lit", colors::Hex(0x7fa8e8))};

    // Both cameras share this setup. The position is relative to the root, while lookY is a height
    // above kPlace, the point where the root stands.
    auto camera = [&](const char* name, Vec3 at, float lookY, float fov, Color background) -> Camera& {
        SceneObject& o = Child(root, name, at);
        o.transform().LookAt(kPlace + Vec3(0, lookY, 0));
        auto& cam = o.AddComponent<Camera>();
        cam.fieldOfView = fov;
        cam.nearClipPlane = 0.3f;
        cam.farClipPlane = 15.0f;
        cam.clearFlags = CameraClearFlags::SolidColor;
        cam.backgroundColor = background;
        cam.depth = -10.0f;  // before the game camera
        return cam;
    };
    Camera& live = camera("PreviewCamera", {0, 1.5f, -4.6f}, 0.5f, 30.0f, kBackdrop);
    Camera& portrait = camera("PortraitCamera", {0, 1.15f, -3.5f}, 0.6f, 29.0f, kPortraitBackdrop);
    portrait.SetEnabled(false);  // drawn on demand only

    auto& preview = root.AddComponentWith<CharacterPreview>([&](CharacterPreview& p) {
        p.camera = &live;
        p.spawnTransformation = &spot;
        p.hiderAvatar = &hiders;
        p.seekerAvatar = &seekers;
        p.portraitCamera_ = &portrait;
    });
    root.SetActive(false);
    return preview;
}

// Can be called again: the old slots are replaced. Both lists keep their order, as index i later
// selects the model of ids[i].
void CharacterPreview::BuildModels(const std::vector<std::string>& hiderIds, const std::vector<std::string>& seekerIds,
                                   CharacterManager& roster) {
    characterManager = &roster;
    auto fill = [&](SceneObject* avatar, const std::vector<std::string>& ids, bool seeker) {
        if (!avatar) return;
        for (Transform* c : avatar->transform().children()) world().Destroy(c->gameObject());
        // Detach the old ones now so child i is slot i at once.
        while (avatar->transform().childCount() > 0) avatar->transform().GetChild(0).SetParent(nullptr, false);
        for (const std::string& id : ids) {
            // The slot is made before the template lookup, so a missing template leaves an empty
            // place and does not shift the rest: with the second of three ids missing, the third
            // is still child 2.
            SceneObject& slot = world().CreateObject(id);
            slot.transform().SetParent(&avatar->transform(), false);
            const Template* t = seeker ? roster.GetSeekerTemplate(id) : roster.GetHiderTemplate(id);
            if (!t) {
                Log::Warn("CharacterPreview: the roster has no {} template \"{}\"; its slot shows nothing",
                          seeker ? "seeker" : "hider", id);
                continue;
            }
            // Only the body is kept: the character's rules, trigger and animator stay out of
            // the shop.
            SceneObject& character = t->Instantiate(world(), avatar->transform().position());
            if (Transform* visual = character.transform().Find("Visual")) {
                // Moved out before the character is destroyed below, or the model would go with
                // it. Position and rotation are then reset so that every model stands at the
                // slot's origin.
                visual->SetParent(&slot.transform(), false);
                visual->SetLocalPosition(Vec3(0.0f));
                visual->SetLocalRotation(Quat(1, 0, 0, 0));
            }
            world().Destroy(character);
            // Filled slots start hidden; ShowOnly later turns on the one wanted.
            slot.SetActive(false);
        }
    };
    fill(hiderAvatar.get(), hiderIds, false);
    fill(seekerAvatar.get(), seekerIds, true);
}

// Registers a texture under each path at once and leaves the drawing for the overlay, so a path
// can be looked up before its picture exists.
void CharacterPreview::RenderPortraits(const std::vector<std::string>& hiderPaths, const std::vector<std::string>& seekerPaths) {
    ResourceStore& store = ResourceStore::Of(world());
    auto queue = [&](const std::vector<std::string>& paths, bool seeker) {
        for (int i = 0; i < static_cast<int>(paths.size()); ++i) {
            // An empty path means no portrait for that slot, but i still advances: paths "a", "",
            // "c" queue slots 0 and 2.
            if (paths[i].empty()) continue;
            auto target = std::make_shared<RenderTexture>(kPortraitSize, kPortraitSize, 16);
            store.Register(paths[i], target);
            pending_.push_back({seeker, i, std::move(target)});
        }
    };
    queue(hiderPaths, false);
    queue(seekerPaths, true);
    // One overlay serves all calls, so it is added only when there is work and none exists yet.
    if (!overlayId_ && !pending_.empty()) {
        // The callback holds a Ref and tests it, so it does nothing once the preview is gone.
        Ref<CharacterPreview> self(this);
        overlayId_ = RenderSystem::Of(world()).AddOverlay(kPortraitOverlayOrder, [self](RenderSystem&) {
            if (self) self->DrawPendingPortraits();
        });
    }
}

void CharacterPreview::DrawPendingPortraits() {
    // The overlay stays registered after the pictures are done, so this is the usual exit.
    if (pending_.empty()) return;
    RenderSystem& rs = RenderSystem::Of(world());
    Camera* cam = portraitCamera_.get();
    // With no GL back end or no camera the queue is dropped, not retried each frame; the
    // registered textures stay undrawn.
    if (!rs.isGL() || !cam) {
        pending_.clear();
        return;
    }
    // Show the rig with one model at a time, facing the camera; then put everything back.
    SceneObject& root = gameObject();
    const bool rootWasActive = root.activeSelf();
    // Entry 0 is the avatar's own flag and entry i + 1 that of child i. An empty list stands for a
    // missing avatar.
    auto saveKind = [](SceneObject* avatar) {
        std::vector<bool> shown;
        if (avatar) {
            shown.push_back(avatar->activeSelf());
            for (Transform* c : avatar->transform().children()) shown.push_back(c->gameObject().activeSelf());
        }
        return shown;
    };
    // Reads the flags in the order saveKind wrote them, so no slot may be added or removed in
    // between.
    auto restoreKind = [](SceneObject* avatar, const std::vector<bool>& shown) {
        if (!avatar || shown.empty()) return;
        int i = 1;
        for (Transform* c : avatar->transform().children()) c->gameObject().SetActive(shown[i++]);
        avatar->SetActive(shown[0]);
    };
    SceneObject* hiders = hiderAvatar.get();
    SceneObject* seekers = seekerAvatar.get();
    const std::vector<bool> hidersShown = saveKind(hiders), seekersShown = saveKind(seekers);
    // The avatars may be partway through a turn; the angles are kept so that the live view goes on
    // from where it was.
    const Quat hiderTurn = hiders ? hiders->transform().localRotation() : Quat(1, 0, 0, 0);
    const Quat seekerTurn = seekers ? seekers->transform().localRotation() : Quat(1, 0, 0, 0);
    root.SetActive(true);
    if (hiders) hiders->transform().SetLocalRotation(Quat(1, 0, 0, 0));
    if (seekers) seekers->transform().SetLocalRotation(Quat(1, 0, 0, 0));
    // Rendering into the portraits changes the active target, and whatever is drawn after this
    // overlay needs the former one back.
    RenderTexture* screenTarget = rs.activeRenderTarget();
    for (const PendingPortrait& p : pending_) {
        if (hiders) hiders->SetActive(!p.seeker);
        if (seekers) seekers->SetActive(p.seeker);
        // Only one kind is active at a time, and within it only the slot being pictured.
        ShowOnly(p.seeker ? seekers : hiders, p.index);
        cam->targetTexture = p.target;
        cam->Render();
    }
    cam->targetTexture = nullptr;
    pending_.clear();
    rs.SetRenderTarget(screenTarget);
    if (hiders) hiders->transform().SetLocalRotation(hiderTurn);
    if (seekers) seekers->transform().SetLocalRotation(seekerTurn);
    restoreKind(hiders, hidersShown);
    restoreKind(seekers, seekersShown);
    root.SetActive(rootWasActive);
}

// An index with no matching child, such as -1, hides every slot.
void CharacterPreview::ShowOnly(SceneObject* avatar, int index) {
    if (!avatar) return;
    int i = 0;
    for (Transform* c : avatar->transform().children()) c->gameObject().SetActive(i++ == index);
}

// The kind is read from the id's text: one containing "seeker" is a seeker, anything else a hider.
// idInt is the slot index.
void CharacterPreview::SpawnCharacter(const std::string& id, int idInt) {
    ShowAvatar(idInt, id.find("seeker") != std::string::npos ? "seeker" : "hider", id);
}

// Shows slot id of one kind and hides the other kind. An unknown type returns before anything
// changes.
void CharacterPreview::ShowAvatar(int id, const std::string& type, const std::string& nameSkin) {
    const bool seeker = type == "seeker";
    if (!seeker && type != "hider") return;
    SceneObject* shown = seeker ? seekerAvatar.get() : hiderAvatar.get();
    SceneObject* hidden = seeker ? hiderAvatar.get() : seekerAvatar.get();
    if (shown) shown->SetActive(true);
    if (hidden) hidden->SetActive(false);
    ShowOnly(shown, id);
    const UserData* profile = UserData::current.get();
    // Only an unlocked skin becomes the remembered choice. A locked one can be looked at, but
    // ShowAvatarAwake will still return to the last unlocked hider.
    if (profile && Contains(seeker ? profile->unlockSeekerIds : profile->unlockHiderIds, nameSkin)) {
        (seeker ? currentIdAvatarSeeker : currentIdAvatarHider) = id;
    }
}

void CharacterPreview::ShowAvatarAwake() {
    if (hiderAvatar) hiderAvatar->SetActive(true);
    if (seekerAvatar) seekerAvatar->SetActive(false);
    ShowOnly(hiderAvatar.get(), currentIdAvatarHider);
}

// Starts one extra full turn, restarting any spin in progress. The lower limit keeps the division
// by spinSeconds_ in Update away from zero.
void CharacterPreview::Spin(float seconds) {
    spinElapsed_ = 0.0f;
    spinSeconds_ = std::max(seconds, 1e-3f);
}

void CharacterPreview::Update() {
    // Unscaled time keeps the model turning at the same pace whatever the game's time scale is.
    const float dt = world().time().unscaledDeltaTime;
    float turn = turnSpeed * dt;
    if (isSpinning()) {
        const float before = tween::Evaluate(tween::Ease::OutCubic, spinElapsed_ / spinSeconds_);
        spinElapsed_ = std::min(spinElapsed_ + dt, spinSeconds_);
        // Adds only this frame's share of the eased turn, so the shares sum to 360 degrees over
        // the spin. With OutCubic, half the time already covers 0.875 of it, 315 degrees, and the
        // last 45 take the other half.
        turn += 360.0f * (tween::Evaluate(tween::Ease::OutCubic, spinElapsed_ / spinSeconds_) - before);
    }
    // The hidden avatar is skipped and keeps its angle.
    for (SceneObject* avatar : {hiderAvatar.get(), seekerAvatar.get()})
        if (avatar && avatar->activeSelf()) avatar->transform().Rotate({0, turn, 0});
}

void CharacterPreview::OnDestroy() {
    if (overlayId_) RenderSystem::Of(world()).RemoveOverlay(overlayId_);
    // Zero means no overlay is registered.
    overlayId_ = 0;
}
