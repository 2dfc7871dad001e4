#include "ui/TutorialView.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/ui.h"
#include "ui/ScreenKit.h"

using namespace engine::ui;

TutorialView& TutorialView::Create(engine::World& world) {
    Canvas& canvas = CreateCanvas(world, "TutorialView", 5);
    RectTransform& root = screenkit::FullScreen(canvas.rectTransform(), "Screen");
    CanvasGroup& group = root.gameObject().AddComponent<CanvasGroup>();
    group.blocksRaycasts = false;  // touches pass through to the joystick
    screenkit::Label(root, "Hint", "Drag anywhere to move", 70, {0.5f, 0.3f}, {0, 0}, {1000, 140});

    auto& view = canvas.gameObject().AddComponent<TutorialView>();
    view.canvasGroup = &group;
    view.screen = &root.gameObject();
    root.gameObject().SetActive(false);
    return view;
}

void TutorialView::Open() {
    isClosing = false;
    if (screen) screen->SetActive(true);
    if (canvasGroup) {
        canvasGroup->alpha = 0.0f;
        OpenTween = Fade(*canvasGroup, 1.0f, 0.35f);
    }
}

void TutorialView::Close() {
    OpenTween.Kill(false);
    isClosing = true;
    if (!canvasGroup) {
        if (screen) screen->SetActive(false);
        return;
    }
    engine::Ref<engine::SceneObject> content = screen;
    Fade(*canvasGroup, 0.0f, 0.35f).OnComplete([content] {
        if (content) content->SetActive(false);
    });
}

bool TutorialView::isOpen() const { return screen && screen->activeSelf(); }

void TutorialView::Update() {
    if (isClosing || !isOpen()) return;
    auto& input = engine::input::Input::Of(world());
    if (input.touchCount() == 0) return;
    if (UiSystem::Of(world()).IsPointerOverControl(input.GetTouch(0).position)) return;
    Close();
}
