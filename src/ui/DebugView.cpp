/*
 * Builds a hidden panel with a level field and a coin field, and toggles it with F1. Opening
 * copies the current profile's numbers into the fields; the LOAD and SET buttons go the other way,
 * parsing and range-checking the text before they write the profile. A new level is then passed on
 * by restarting the match through GameFlow, a new balance by calling OnCashUpdated. Input that
 * fails a check is logged and leaves the profile as it was.
 */
#include "ui/DebugView.h"

#include <charconv>
#include <optional>
#include <string>

#include "characters/CharacterManager.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/ui.h"
#include "game/GameFlow.h"
#include "profile/UserData.h"

using namespace engine::ui;
using engine::render::colors::Hex;

namespace {

// Higher than the loading screen's 50 and the input blocker's 45, so the panel lies above both.
constexpr int kSortOrder = 60;

// The whole number the text holds exactly, if any.
std::optional<int> WholeNumber(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character it can't use and reports overflow through ec, so
    // both are checked: "12a" leaves ptr at the a, and "99999999999" sets an out-of-range error.
    // Either yields no value.
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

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
    // Six characters cap typed input at 999999, which fits an int; LoadMap and SetCoin still apply
    // their own limits.
    field.characterLimit = 6;
    return field;
}

Button& SmallButton(RectTransform& parent, const char* name, const char* label, engine::render::Color color, float y) {
    Button& b = CreateButton(parent, name, label, color);
    RectTransform& rt = *b.gameObject().GetComponent<RectTransform>();
    // Caption, field and button of a row share y and sit at x -250, 0 and 250; with centred pivots
    // their widths of 220, 260 and 220 leave gaps of 10.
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
    box.rectTransform().anchoredPosition = {0, -520};
    box.rectTransform().SetSize({820, 520});
    box.cornerRadius = 36;
    box.outlineWidth = 5;
    box.outlineColor = Hex(0xffb020);
    RectTransform& p = box.rectTransform();
    Text& title = CreateText(p, "Title", "DEBUG", 56, Hex(0xffb020));
    title.rectTransform().anchoredPosition = {0, 190};
    title.rectTransform().SetSize({600, 80});
    InputField& level = Field(p, "InputLevel", "LEVEL", 70);
    Button& load = SmallButton(p, "BtnLoadMap", "LOAD", Hex(0x3ecf6e), 70);
    InputField& coin = Field(p, "InputCoin", "COINS", -60);
    Button& setCoin = SmallButton(p, "BtnSetCoin", "SET", Hex(0xffb020), -60);
    Button& close = CreateButton(p, "BtnClose", "CLOSE", Hex(0xff5a5f));
    RectTransform& crt = *close.gameObject().GetComponent<RectTransform>();
    crt.anchoredPosition = {0, -185};
    crt.SetSize({300, 100});
    if (Text* t = close.gameObject().GetComponentInChildren<Text>()) t->fontSize = 44;

    DebugView& view = canvas.gameObject().AddComponentWith<DebugView>([&](DebugView& v) {
        v.inputField = &level;
        v.inputCoin = &coin;
        v.panel = &box.gameObject();
    });
    // The listeners test a Ref instead of holding a bare pointer, so a click after the view is
    // gone does nothing.
    engine::Ref<DebugView> self(&view);
    load.onClick.AddListener([self] { if (self) self->LoadMap(); });
    setCoin.onClick.AddListener([self] { if (self) self->SetCoin(); });
    close.onClick.AddListener([self] { if (self) self->Close(); });
    // Only the box is hidden: the component sits on the canvas object, which must stay active for
    // Update to catch F1.
    box.gameObject().SetActive(false);
    return view;
}

// Keeps a gameFlow that was set beforehand and searches the scene only while the reference is
// empty; the result is null if the scene has none.
GameFlow* DebugView::Flow() {
    if (!gameFlow) gameFlow = world().FindObjectOfType<GameFlow>();
    return gameFlow.get();
}

void DebugView::Open() {
    if (panel) panel->SetActive(true);
    if (!characterManager) characterManager = &CharacterManager::Instance();
    const UserData* profile = UserData::current.get();
    if (inputField) inputField->SetText(std::to_string(profile ? profile->level : 1));
    if (inputCoin) inputCoin->SetText(std::to_string(profile ? profile->coin : 0));
}

void DebugView::Close() {
    if (panel) panel->SetActive(false);
}

bool DebugView::isOpen() const { return panel && panel->activeSelf(); }

void DebugView::LoadMap() {
    UserData* profile = UserData::current.get();
    const std::optional<int> level = inputField ? WholeNumber(inputField->text()) : std::nullopt;
    // Levels count from 1; a smaller number would pick no level template.
    if (!level || *level < 1 || *level > UserData::kMaxLevel || !profile) {
        engine::Log::Warn("DebugView: enter a whole level number from 1 to {}; nothing loaded", UserData::kMaxLevel);
        return;
    }
    // LoadLevel takes no level argument, so the profile must hold the new number first. It keeps
    // that number even when no GameFlow is found.
    profile->level = *level;
    GameFlow* flow = Flow();
    if (!flow) {
        engine::Log::Warn("DebugView: no GameFlow in the scene; level {} takes effect at the next load", *level);
        return;
    }
    flow->OnGameEnd();
    flow->ClearLevel();
    flow->LoadLevel();
}

void DebugView::SetCoin() {
    UserData* profile = UserData::current.get();
    const std::optional<int> coin = inputCoin ? WholeNumber(inputCoin->text()) : std::nullopt;
    // Zero is a valid balance, while levels start at 1.
    if (!coin || *coin < 0 || *coin > UserData::kMaxCoins || !profile) {
        engine::Log::Warn("DebugView: enter a whole number of coins from 0 to {}; the balance is unchanged",
                          UserData::kMaxCoins);
        return;
    }
    profile->coin = *coin;
    if (OnCashUpdated) OnCashUpdated(*coin);
}

void DebugView::Update() {
    if (!engine::input::Input::Of(world()).GetKeyDown(engine::input::Key::F1)) return;
    if (isOpen()) Close();
    else Open();
}
