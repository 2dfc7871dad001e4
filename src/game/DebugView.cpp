/*
 * Builds and runs an in-game panel, toggled with F1, that loads a level by number, sets the coin
 * balance, switches the developer keys and shows frame timing. Create lays out the widgets and
 * wires each button to a method of the view. LoadMap and SetCoin read their text field, check the
 * number and only then write to the current UserData; level changes and the key switch go through
 * the GameFlow, which is looked up on demand. Update feeds FrameTimes only while the panel is
 * open, so the figures cover just the time it is visible.
 */
#include "game/DebugView.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string>

#include <spdlog/fmt/fmt.h>

#include "characters/CharacterManager.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/ui.h"
#include "game/GameFlow.h"
#include "profile/UserData.h"

using namespace engine::ui;
using engine::render::colors::Hex;

namespace {

// Higher than the celebration overlay's 40, so the panel stays on top of it.
constexpr int kSortOrder = 60;

const char* KeysLabel(bool on) { return on ? "SPACE SWAPS HIDER 0: ON" : "SPACE SWAPS HIDER 0: OFF"; }

// The whole number the text holds exactly, if any.
std::optional<int> WholeNumber(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The whole text must be used up: "12a", "" and a number too large for int all give nothing. A
    // minus sign is accepted, so "-5" gives -5 and callers must check the range themselves.
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

// One row of the panel: the caption at x = -250, the field in the middle, and a SmallButton given
// the same y at x = 250. The integer content type only helps typing; the text is still parsed by
// WholeNumber when it is used.
InputField& Field(RectTransform& parent, const char* name, const char* caption, float y) {
    Text& label = CreateText(parent, std::string(name) + "Label", caption, 44, Hex(0xc9d1ff));
    label.rectTransform().anchoredPosition = {-250, y};
    label.rectTransform().SetSize({220, 80});
    label.horizontalAlign = HorizontalAlign::Left;
    InputField& field = CreateInputField(parent, name, "0");
    RectTransform& rt = *field.gameObject().GetComponent<RectTransform>();
    rt.anchoredPosition = {0, y};
    rt.SetSize({260, 100});
    field.contentType = ContentType::IntegerNumber;
    field.characterLimit = 6;
    return field;
}

Button& SmallButton(RectTransform& parent, const char* name, const char* label, engine::render::Color color, float y) {
    Button& b = CreateButton(parent, name, label, color);
    RectTransform& rt = *b.gameObject().GetComponent<RectTransform>();
    rt.anchoredPosition = {250, y};
    rt.SetSize({220, 100});
    if (Text* t = b.gameObject().GetComponentInChildren<Text>()) t->fontSize = 44;
    return b;
}

}  // namespace

DebugView& DebugView::Create(engine::World& world) {
    Canvas& canvas = CreateCanvas(world, "DebugView", kSortOrder);
    Image& box = CreateImage(canvas.rectTransform(), "Panel", Hex(0x14172b, 0.94f), ImageShape::RoundedRectangle);
    box.rectTransform().SetAnchor({0.5f, 1});
    box.rectTransform().anchoredPosition = {0, -560};
    box.rectTransform().SetSize({820, 780});
    box.cornerRadius = 36;
    box.outlineWidth = 5;
    box.outlineColor = Hex(0xffb020);
    RectTransform& p = box.rectTransform();
    Text& title = CreateText(p, "Title", "DEBUG", 56, Hex(0xffb020));
    title.rectTransform().anchoredPosition = {0, 330};
    title.rectTransform().SetSize({600, 80});
    Text& stats = CreateText(p, "Stats", "", 34, Hex(0x9fe8b0));
    stats.rectTransform().anchoredPosition = {0, 262};
    stats.rectTransform().SetSize({780, 50});
    InputField& level = Field(p, "InputLevel", "LEVEL", 160);
    Button& load = SmallButton(p, "BtnLoadMap", "LOAD", Hex(0x3ecf6e), 160);
    InputField& coin = Field(p, "InputCoin", "COINS", 30);
    Button& setCoin = SmallButton(p, "BtnSetCoin", "SET", Hex(0xffb020), 30);
    Button& keys = CreateButton(p, "BtnDeveloperKeys", KeysLabel(false), Hex(0x4a5183));
    RectTransform& krt = *keys.gameObject().GetComponent<RectTransform>();
    krt.anchoredPosition = {0, -100};
    krt.SetSize({720, 100});
    if (Text* t = keys.gameObject().GetComponentInChildren<Text>()) t->fontSize = 40;
    Button& close = CreateButton(p, "BtnClose", "CLOSE", Hex(0xff5a5f));
    RectTransform& crt = *close.gameObject().GetComponent<RectTransform>();
    crt.anchoredPosition = {0, -260};
    crt.SetSize({300, 100});
    if (Text* t = close.gameObject().GetComponentInChildren<Text>()) t->fontSize = 44;

    // The view sits on the canvas object, not on the panel that Open and Close switch on and off.
    // On the panel, its Update would stop with it and F1 could not open it again.
    DebugView& view = canvas.gameObject().AddComponentWith<DebugView>([&](DebugView& v) {
        v.inputField = &level;
        v.inputCoin = &coin;
        v.panel = &box.gameObject();
        v.stats = &stats;
        v.buttonDeveloperKeys = &keys;
    });
    // The listeners hold a checked reference, so a click that comes after the view is destroyed
    // does nothing.
    engine::Ref<DebugView> self(&view);
    load.onClick.AddListener([self] { if (self) self->LoadMap(); });
    setCoin.onClick.AddListener([self] { if (self) self->SetCoin(); });
    close.onClick.AddListener([self] { if (self) self->Close(); });
    keys.onClick.AddListener([self] { if (self) self->ToggleDeveloperKeys(); });
    box.gameObject().SetActive(false);
    return view;
}

// Searches the scene only while the cached reference is empty, so a GameFlow that appears later is
// still found. The result can be null and callers must check it.
GameFlow* DebugView::Flow() {
    if (!gameFlow) gameFlow = world().FindObjectOfType<GameFlow>();
    return gameFlow.get();
}

// Refills both fields from the profile each time, replacing anything typed but not applied.
// Without a profile they show level 1 and 0 coins.
void DebugView::Open() {
    if (panel) panel->SetActive(true);
    if (!characterManager) characterManager = &CharacterManager::Instance();
    const UserData* profile = UserData::current.get();
    if (inputField) inputField->SetText(std::to_string(profile ? profile->level : 1));
    if (inputCoin) inputCoin->SetText(std::to_string(profile ? profile->coin : 0));
    ShowDeveloperKeys();
}

void DebugView::Close() {
    if (panel) panel->SetActive(false);
}

bool DebugView::isOpen() const { return panel && panel->activeSelf(); }

// Nothing is changed until the number and the profile have both passed the check.
void DebugView::LoadMap() {
    UserData* profile = UserData::current.get();
    const std::optional<int> level = inputField ? WholeNumber(inputField->text()) : std::nullopt;
    // Levels count from 1; a smaller number would pick no level template.
    if (!level || *level < 1 || *level > UserData::kMaxLevel || !profile) {
        engine::Log::Warn("DebugView: enter a whole level number from 1 to {}; nothing loaded", UserData::kMaxLevel);
        return;
    }
    // Written before the flow is looked up: LoadLevel takes no argument, and without a flow the
    // new level stays in the profile for the next load.
    profile->level = *level;
    GameFlow* flow = Flow();
    if (!flow) {
        engine::Log::Warn("DebugView: no GameFlow in the scene; level {} takes effect at the next load", *level);
        return;
    }
    // The order matters: the running match is left and ended while its level still exists, then
    // the old level is cleared before the new one is loaded.
    flow->LeaveMatch();  // nothing of the match left over the new level
    flow->OnGameEnd();
    flow->ClearLevel();
    flow->LoadLevel();
}

// The flag lives in the GameFlow; the caption is read back from it rather than kept here, so the
// two cannot drift apart.
void DebugView::ToggleDeveloperKeys() {
    GameFlow* flow = Flow();
    if (!flow) return;
    flow->developerKeys = !flow->developerKeys;
    ShowDeveloperKeys();
}

void DebugView::ShowDeveloperKeys() {
    // With no flow the caption reads OFF.
    GameFlow* flow = Flow();
    if (Text* t = buttonDeveloperKeys ? buttonDeveloperKeys->gameObject().GetComponentInChildren<Text>() : nullptr)
        t->SetText(KeysLabel(flow && flow->developerKeys));
}

void DebugView::SetCoin() {
    UserData* profile = UserData::current.get();
    const std::optional<int> coin = inputCoin ? WholeNumber(inputCoin->text()) : std::nullopt;
    // Zero is valid here, unlike for levels. A refused entry leaves the profile untouched and
    // raises no callback.
    if (!coin || *coin < 0 || *coin > UserData::kMaxCoins || !profile) {
        engine::Log::Warn("DebugView: enter a whole number of coins from 0 to {}; the balance is unchanged",
                          UserData::kMaxCoins);
        return;
    }
    profile->coin = *coin;
    // Called after the write, so a listener that reads the profile sees the new balance.
    if (OnCashUpdated) OnCashUpdated(*coin);
}

// The key is handled before the open test, so a panel opened in this frame already takes its first
// sample, and one closed in this frame drops its samples at once.
void DebugView::Update() {
    if (engine::input::Input::Of(world()).GetKeyDown(engine::input::Key::F1)) {
        if (isOpen()) Close();
        else Open();
    }
    if (!isOpen()) {
        // Reopening then starts a fresh average instead of mixing in frames from before the panel
        // was closed.
        times_.Clear();
        return;
    }
    // Unscaled time measures the real frame length even when the game's clock is slowed or
    // stopped.
    times_.Add(world().time().unscaledDeltaTime);
    if (stats) stats->SetText(StatsText(times_, engine::render::RenderSystem::Of(world()).stats().drawCalls));
}

// Times are kept in seconds and shown in milliseconds: steady frames of 0.02 s read as 50 FPS and
// 20.0 ms.
std::string DebugView::StatsText(const FrameTimes& times, int drawCalls) {
    return fmt::format("{:.0f} FPS  {:.1f} ms (worst {:.1f})  {} DRAWS", times.framesPerSecond(), times.mean() * 1000.0f,
                       times.worst() * 1000.0f, drawCalls);
}

// Keeps the newest frames that together cover at least one second, with total_ as their running
// sum.
void FrameTimes::Add(float seconds) {
    if (!(seconds > 0.0f)) return;  // the first frame, or a clock that did not move
    times_.push_back(seconds);
    total_ += seconds;
    // The oldest frame goes only if the rest still fill a second. With frames of 0.4 s, three are
    // kept (1.2 s, since two make only 0.8); a fourth brings 1.6 s and pushes the first out. The
    // size test keeps the latest frame even if it alone lasted longer than a second.
    while (times_.size() > 1 && total_ - times_.front() >= 1.0) {
        total_ -= times_.front();
        times_.pop_front();
    }
}

// Frames divided by the time they took, not an average of per-frame rates, so long frames weigh in
// fully: 3 frames in 1.2 s give 2.5. With no samples it is 0.
float FrameTimes::framesPerSecond() const { return total_ > 0.0 ? static_cast<float>(times_.size() / total_) : 0.0f; }

float FrameTimes::mean() const { return times_.empty() ? 0.0f : static_cast<float>(total_ / times_.size()); }

// Searched anew on each call, because the longest frame may be the one Add has just dropped.
float FrameTimes::worst() const { return times_.empty() ? 0.0f : *std::max_element(times_.begin(), times_.end()); }
