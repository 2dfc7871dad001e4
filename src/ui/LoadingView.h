#pragma once
// LoadingView: the loading screen shown once at start-up. Open() runs the loading bar in
// three eased steps (about 3 to 4 seconds), then Close() hides the screen, shows the banner
// and runs OnClose (the match driver sets it to LoadLevel).
//
//   LoadingView& loading = LoadingView::Create(world);
//   loading.OnClose = [&] { flow.LoadLevel(); };
//   loading.Open();
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/sequence/Sequence.h"
#include "engine/tween/Tween.h"

namespace engine { class SceneObject; class World; }
namespace engine::ui { class Image; class Text; }

class LoadingView : public engine::Component {
public:
    engine::Ref<engine::ui::Image> imageFilled;  // the bar, fill 0..1
    engine::Ref<engine::ui::Text> textLabel;
    // The screen's content, shown while open (the component's own object stays active so its
    // sequence survives hiding the screen).
    engine::Ref<engine::SceneObject> screen;
    // Run once when the loading screen closes.
    std::function<void()> OnClose;

    // Builds the screen (hidden) on a new canvas object.
    static LoadingView& Create(engine::World& world);

    // Shows the screen, hides the banner and starts the loading sequence.
    void Open();
    // Hides the screen, shows the banner, runs OnClose if set. Stops a running sequence.
    void Close();
    bool isOpen() const;

private:
    engine::Sequence Loading();
    engine::tween::Tween FillTo(float end, float seconds);
    engine::SequenceHandle sequence_;
};
