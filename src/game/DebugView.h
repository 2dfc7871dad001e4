#pragma once
// DebugView: the developer panel. F1 opens and closes it (engine::input::Input); it jumps to
// a level and sets the coin balance.
//
// What it does
//   - Open shows the panel with the profile's level in the level field (and the balance in
//     the coin field).
//   - LoadMap: a whole number of at least 1 in the level field becomes the profile's level,
//     and the match driver leaves the match (its display and any result screen close), ends
//     it, clears the level and loads that one. Anything else changes nothing (logged).
//   - SetCoin: a whole number in the coin field becomes the balance; OnCashUpdated shows it.
//   - While open, a line shows frames per second, the mean and the worst frame time of the
//     last second (real time) and the draw calls of the last frame.
//   - The developer-keys switch turns the match driver's space key (hider 0 takes another
//     skin) on and off; it starts off.
// The match driver is `gameFlow`, or the scene's GameFlow when left empty.
//
//   DebugView& debug = DebugView::Create(world);
//   debug.OnCashUpdated = [&](int coin) { start.SetCoin(coin); };
//   debug.Open(); debug.inputField->SetText("7"); debug.LoadMap();   // level 7 loads
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"

namespace engine { class SceneObject; class World; }
namespace engine::ui { class Button; class InputField; class Text; }
class CharacterManager;
class GameFlow;

// Frame times (seconds) of the last second of real time.
class FrameTimes {
public:
    void Add(float seconds);
    int frames() const { return static_cast<int>(times_.size()); }
    float framesPerSecond() const;  // frames over the time they span
    float mean() const;
    float worst() const;
    void Clear() { times_.clear(), total_ = 0.0; }

private:
    std::deque<float> times_;
    double total_ = 0.0;
};

class DebugView : public engine::Component {
public:
    engine::Ref<CharacterManager> characterManager;
    engine::Ref<GameFlow> gameFlow;
    // The level number to load (whole numbers only).
    engine::Ref<engine::ui::InputField> inputField;
    // Kept for the scene's own tools; no operation uses them.
    std::vector<engine::Template> hiderTemplates;
    std::vector<engine::Template> seekerTemplates;
    // The balance to set, and the action that shows a new balance (the start screen).
    engine::Ref<engine::ui::InputField> inputCoin;
    std::function<void(int)> OnCashUpdated;
    // The panel, hidden while closed.
    engine::Ref<engine::SceneObject> panel;
    engine::Ref<engine::ui::Button> buttonDeveloperKeys;
    // The frame statistics line.
    engine::Ref<engine::ui::Text> stats;

    // The statistics line as shown, e.g. "58 FPS  17.2 ms (worst 24.0)  43 DRAWS".
    static std::string StatsText(const FrameTimes& times, int drawCalls);

    // Builds the panel (hidden) on its own canvas, sort order 60.
    static DebugView& Create(engine::World& world);

    void Open();
    void Close();
    void LoadMap();
    void SetCoin();
    // Switches GameFlow::developerKeys and shows its state on the switch.
    void ToggleDeveloperKeys();
    bool isOpen() const;

    // F1 toggles the panel; while open, the statistics follow every frame.
    void Update() override;

private:
    GameFlow* Flow();
    FrameTimes times_;
    void ShowDeveloperKeys();
};
