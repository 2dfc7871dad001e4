#pragma once
// ShopView: the skin shop. Browses the hider and seeker skins, equips owned ones and buys
// locked ones; when it closes with a changed selection it runs OnHiderIdChange /
// OnSeekerIdChange (the match driver re-dresses the characters) and reports balance changes
// through OnCashUpdated.
//
// What it does now: opening and closing, and the change actions on close (comparing the
// profile's selected ids with those at opening). Pages, preview and buying come with the
// shop work.
//
//   shop.OnHiderIdChange = [&] { flow.ReskinHiders(); };
//   shop.Open(); ... UserData::current->currentHiderId = "hider_2"; shop.Close();
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine { class SceneObject; class World; }
namespace engine::ui { class Button; class Text; }

class ShopView : public engine::Component {
public:
    engine::Ref<engine::ui::Text> textCash;
    engine::Ref<engine::ui::Text> namePage;
    // Run with the new balance whenever the shop changes it.
    std::function<void(int)> OnCashUpdated;
    std::function<void()> OnHiderIdChange;
    std::function<void()> OnSeekerIdChange;
    // The shop's content, shown while open.
    engine::Ref<engine::SceneObject> screen;
    engine::Ref<engine::ui::Button> buttonClose;

    static ShopView& Create(engine::World& world);

    // Shows the shop and remembers the selected skins.
    void Open();
    // Hides the shop; runs the change actions for a selection that changed since Open.
    void Close();
    bool isOpen() const;

private:
    std::string previousHiderId;
    std::string previousSeekerId;
};
