#pragma once
// RateView: the rating dialog offered on the rating levels. When it closes it first asks the
// ad manager for an interstitial, then runs CloseAction once (the match driver loads the
// next level from it).
//
// What it does now: Open, Close with the interstitial step and CloseAction, a close button.
// The stars and the store link come with the small-dialogs work.
//
//   rate.CloseAction = [&] { flow.LoadLevel(); };
//   rate.Open();
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine { class SceneObject; class World; }
namespace engine::ui { class Button; }

class RateView : public engine::Component {
public:
    // Run once as the dialog closes, after its interstitial step; cleared when it has run.
    std::function<void()> CloseAction;
    engine::Ref<engine::SceneObject> screen;
    engine::Ref<engine::ui::Button> buttonClose;

    static RateView& Create(engine::World& world);

    void Open();
    // Hides the dialog, asks for an interstitial, then runs CloseAction.
    void Close();
    bool isOpen() const;
};
