#pragma once
// TutorialView: the hint overlay shown at the start of each match. Open fades it in over
// 0.35 s; the first touch on the screen outside a control closes it (fading out).
//
//   tutorial.Open();   // at match start
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace engine { class SceneObject; class World; }
namespace engine::ui { class CanvasGroup; }

class TutorialView : public engine::Component {
public:
    engine::Ref<engine::ui::CanvasGroup> canvasGroup;
    float fadeDuration = 0.35f;
    engine::tween::Tween OpenTween;
    bool isClosing = false;
    // The overlay's content, shown while open.
    engine::Ref<engine::SceneObject> screen;

    static TutorialView& Create(engine::World& world);

    void Open();
    void Close();
    bool isOpen() const;

    void Update() override;
};
