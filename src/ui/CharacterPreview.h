#pragma once
// CharacterPreview: the skin shop's live 3D preview and the maker of its slot pictures.
//
// What it does
//   - Stands far below the levels (out of every game camera's reach) with its own camera
//     looking at a pedestal. Under hiderAvatar and seekerAvatar it holds one model per shop
//     slot, in slot order (child i for slot i), made from the roster's skin templates (their
//     "Visual" body only: no rules, colliders or animator). The shown model turns slowly;
//     Spin gives it one quick extra turn.
//   - ShowAvatar shows one model of one kind; ShowAvatarAwake shows the hider last seen owned.
//   - RenderPortraits draws each model once, alone and facing the camera, into a picture
//     registered in the world's ResourceStore under the path given for it (the shop's slot
//     pictures). Pictures are drawn in the next Render phase on the OpenGL back end; on the
//     null back end they stay blank.
// What it does not: own the preview's render target (the shop makes it, 256 x 256).
//
//   CharacterPreview& preview = CharacterPreview::Create(world);
//   preview.BuildModels({"hider_1", "hider_2"}, {"seeker_rainbow_blue"}, roster);
//   preview.camera->targetTexture = target;
//   preview.SpawnCharacter("hider_2", 1);      // shows hider model 1
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"

namespace engine { class SceneObject; class World; }
namespace engine::render { class Camera; class RenderTexture; }
class CharacterManager;

class CharacterPreview : public engine::Component {
public:
    // The roster the models come from; no operation of the preview uses it afterwards.
    engine::Ref<CharacterManager> characterManager;
    // The live preview camera (renders into the shop's target while the preview is shown).
    engine::Ref<engine::render::Camera> camera;
    // The preview spot the models stand on.
    engine::Ref<engine::SceneObject> spawnTransformation;
    engine::Ref<engine::SceneObject> hiderAvatar;
    engine::Ref<engine::SceneObject> seekerAvatar;
    // Slot index of the last owned hider shown.
    int currentIdAvatarHider = 0;
    // The same for seekers (nothing reads it).
    int currentIdAvatarSeeker = 0;
    // Degrees per second the shown model turns (about the world up axis).
    float turnSpeed = 35.0f;

    // Where the preview stands: far below every level.
    static constexpr engine::Vec3 kPlace{0.0f, -500.0f, 0.0f};
    // Pixels of a slot picture.
    static constexpr int kPortraitSize = 256;

    // Builds the preview rig (hidden) at kPlace.
    static CharacterPreview& Create(engine::World& world);

    // Replaces the models: one per id, in order, from the roster's templates (an id without
    // a template gets an empty slot, logged).
    void BuildModels(const std::vector<std::string>& hiderIds, const std::vector<std::string>& seekerIds,
                     CharacterManager& roster);
    // Draws every model into a picture registered under the matching path (one path per
    // model, "" to skip one) at the next Render phase.
    void RenderPortraits(const std::vector<std::string>& hiderPaths, const std::vector<std::string>& seekerPaths);

    // Shows model idInt of the kind the id names ("seeker" anywhere in it, else hider).
    void SpawnCharacter(const std::string& id, int idInt);
    // type "hider" or "seeker": shows that kind's model id (remembered as the current avatar
    // when the profile owns nameSkin); any other type does nothing.
    void ShowAvatar(int id, const std::string& type, const std::string& nameSkin);
    // Shows hider model currentIdAvatarHider.
    void ShowAvatarAwake();
    // One quick extra turn of the shown model (a bought skin shows itself off), easing out
    // into the slow turn.
    void Spin(float seconds = kSpinSeconds);
    bool isSpinning() const { return spinElapsed_ < spinSeconds_; }
    static constexpr float kSpinSeconds = 0.9f;

    void Update() override;
    void OnDestroy() override;

private:
    struct PendingPortrait {
        bool seeker;
        int index;
        std::shared_ptr<engine::render::RenderTexture> target;
    };
    void DrawPendingPortraits();
    void ShowOnly(engine::SceneObject* avatar, int index);

    engine::Ref<engine::render::Camera> portraitCamera_;
    std::vector<PendingPortrait> pending_;
    int overlayId_ = 0;
    float spinElapsed_ = 0.0f;
    float spinSeconds_ = 0.0f;
};
