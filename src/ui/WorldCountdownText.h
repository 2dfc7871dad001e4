#pragma once
// WorldCountdownText: a countdown number shown in the world (over a character or a spot of
// the level) that always faces the camera: every frame its text's forward axis is turned to
// the exact opposite of the camera's forward axis (the camera's up kept as up).
//
// What it does not: draw the text (the toolkit has no world-space canvases; the label's
// transform is turned and its text set), count down by itself. Nothing in the game calls it
// yet; it is placed by scenes that want a number over a spot.
//
//   auto& countdown = object.AddComponent<WorldCountdownText>();
//   countdown.cameraTransform = &camera.gameObject();
//   countdown.SetCoutdownTime(3, true);   // anim is ignored
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine { class SceneObject; }
namespace engine::ui { class Text; }

class WorldCountdownText : public engine::Component {
public:
    // The object carrying the camera (its transform is read every frame).
    engine::Ref<engine::SceneObject> cameraTransform;
    // The label; when empty the component turns its own object and keeps the text itself.
    engine::Ref<engine::ui::Text> textLabel;

    // The text = second in decimal; anim is ignored (spelled so).
    void SetCoutdownTime(int second, bool anim);
    // The number shown last.
    const std::string& text() const { return text_; }

    void LateUpdate() override;

private:
    std::string text_;
};
