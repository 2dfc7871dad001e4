/*
 * Builds the shared visual elements of the game's screens by creating engine UI elements under a
 * given parent and then setting their layout and styling. The functions are free and keep no
 * state. Larger builders stack on smaller ones: the result frame is made from a full-screen root,
 * a card, a pill and a title, and a title is a restyled label. Builders that only decorate turn
 * raycasting off on their images, so a caller that wants one to take touches must turn it back on.
 */
#include "ui/ScreenKit.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "report/RunReport.h"

namespace screenkit {

using namespace engine::ui;

RectTransform& FullScreen(RectTransform& parent, std::string name) {
    RectTransform& rt = CreateElement(parent, std::move(name));
    rt.Stretch();
    return rt;
}

// The outline scales with the requested size, so a size of 100 gives an outline of 6. It is not
// recomputed if a caller later changes the font size.
Text& Label(RectTransform& parent, std::string name, std::string text, float size, engine::Vec2 anchor,
            engine::Vec2 pos, engine::Vec2 box) {
    Text& t = CreateText(parent, std::move(name), std::move(text), size);
    t.rectTransform().SetAnchor(anchor);
    t.rectTransform().anchoredPosition = pos;
    t.rectTransform().SetSize(box);
    t.outlineWidth = size * 0.06f;
    t.outlineColor = {0.05f, 0.05f, 0.1f, 0.9f};
    t.autoShrink = true;
    return t;
}

// Relies on CreateButton putting a RectTransform on the button's own object. The image and the
// label are optional, and their styling is skipped when absent.
Button& ButtonAt(RectTransform& parent, std::string name, std::string label, engine::render::Color color,
                 engine::Vec2 anchor, engine::Vec2 pos, engine::Vec2 size) {
    Button& b = CreateButton(parent, std::move(name), std::move(label), color);
    auto* rt = b.gameObject().GetComponent<RectTransform>();
    rt->SetAnchor(anchor);
    rt->anchoredPosition = pos;
    rt->SetSize(size);
    if (auto* image = b.gameObject().GetComponent<Image>()) {
        // The shorter side sets the radius, so wide and tall buttons round alike: 420 by 150 gives
        // 48.
        image->cornerRadius = std::min(size.x, size.y) * 0.32f;
        image->outlineWidth = 6.0f;
        image->outlineColor = {1.0f, 1.0f, 1.0f, 0.85f};
        image->shadowOffset = {0.0f, -12.0f};
        image->shadowColor = {0.05f, 0.08f, 0.2f, 0.35f};
    }
    if (Text* text = ButtonLabel(b)) {
        // Follows the button's height up to a cap of 64: height 150 gives 60, and from height 160
        // on it stays 64.
        text->fontSize = std::min(64.0f, size.y * 0.4f);
        text->outlineWidth = text->fontSize * 0.07f;
        text->outlineColor = palette::kOutline;
        text->shadowOffset = {0.0f, -4.0f};
        text->shadowColor = {0.0f, 0.0f, 0.1f, 0.3f};
        text->autoShrink = true;
        text->rectTransform().Stretch(18, 6, 18, 6);
    }
    return b;
}

// The inner pair begins with a string, so the json library reads the list as an object with one
// "name" key rather than as an array.
void ReportScreen(const std::string& name) { RunReport::Emit("screen", {{"name", name}}); }

// Sets no anchor or position, so the caller can shift the card from its default place, as
// BuildResultFrame does.
Image& Card(RectTransform& parent, std::string name, engine::Vec2 size, engine::render::Color color) {
    Image& card = CreateImage(parent, std::move(name), color, ImageShape::RoundedRectangle);
    card.rectTransform().SetSize(size);
    card.cornerRadius = 64.0f;
    card.shadowOffset = {0.0f, -18.0f};
    card.shadowColor = {0.04f, 0.06f, 0.2f, 0.3f};
    card.raycastTarget = false;
    return card;
}

Image& Pill(RectTransform& parent, std::string name, engine::render::Color color, engine::Vec2 anchor,
            engine::Vec2 pos, engine::Vec2 size) {
    Image& pill = CreateImage(parent, std::move(name), color, ImageShape::RoundedRectangle);
    pill.rectTransform().SetAnchor(anchor);
    pill.rectTransform().anchoredPosition = pos;
    pill.rectTransform().SetSize(size);
    pill.cornerRadius = size.y * 0.5f;
    pill.raycastTarget = false;
    return pill;
}

Image& Icon(RectTransform& parent, std::string name, ImageShape shape, engine::render::Color color,
            engine::Vec2 anchor, engine::Vec2 pos, engine::Vec2 size) {
    Image& icon = CreateImage(parent, std::move(name), color, shape);
    icon.rectTransform().SetAnchor(anchor);
    icon.rectTransform().anchoredPosition = pos;
    icon.rectTransform().SetSize(size);
    icon.raycastTarget = false;
    return icon;
}

Text& Title(RectTransform& parent, std::string name, std::string text, float size, engine::Vec2 anchor,
            engine::Vec2 pos, engine::Vec2 box) {
    // Label has already set a thinner outline of its own, so the outline lines must come after
    // this call to take effect.
    Text& t = Label(parent, std::move(name), std::move(text), size, anchor, pos, box);
    t.outlineWidth = size * 0.09f;
    t.outlineColor = palette::kOutline;
    t.shadowOffset = {0.0f, -size * 0.08f};
    t.shadowColor = {0.0f, 0.02f, 0.12f, 0.45f};
    return t;
}

Text& Ink(RectTransform& parent, std::string name, std::string text, float size, engine::Vec2 anchor,
          engine::Vec2 pos, engine::Vec2 box) {
    Text& t = CreateText(parent, std::move(name), std::move(text), size, palette::kInk);
    t.rectTransform().SetAnchor(anchor);
    t.rectTransform().anchoredPosition = pos;
    t.rectTransform().SetSize(box);
    t.autoShrink = true;
    return t;
}

// Searches direct children only and returns the first one that is named "Text" and also carries a
// Text component; null when there is none.
Text* ButtonLabel(Button& button) {
    engine::Transform& t = button.transform();
    for (int i = 0; i < t.childCount(); ++i)
        if (t.GetChild(i).gameObject().name() == "Text")
            if (auto* text = t.GetChild(i).gameObject().GetComponent<Text>()) return text;
    return nullptr;
}

// Each call adds another badge. The badge's own "Text" is a grandchild of the button, so
// ButtonLabel still finds the button's label.
Image& AdBadge(Button& button) {
    RectTransform& rt = *button.gameObject().GetComponent<RectTransform>();
    Image& badge = Pill(rt, "AdBadge", palette::kGold, {1, 1}, {-30, -8}, {112, 62});
    badge.outlineWidth = 5.0f;
    badge.outlineColor = {1, 1, 1, 1};
    Text& t = CreateText(badge.rectTransform(), "Text", "AD", 38, palette::kInk);
    t.rectTransform().Stretch();
    return badge;
}

ResultFrame BuildResultFrame(Canvas& canvas, const ResultFrameDef& def) {
    RectTransform& root = FullScreen(canvas.rectTransform(), "Screen");
    // Raycasting is left as CreateImage sets it, unlike on the card and ribbon, because this image
    // has to catch the touches.
    Image& dim = CreateImage(root, "Dim", def.dim);
    dim.rectTransform().Stretch();
    RectTransform& card = Card(root, "Panel", def.cardSize).rectTransform();
    card.anchoredPosition = {0, -40};
    Image& ribbon = Pill(card, "Ribbon", def.ribbonColor, {0.5f, 1}, {0, 0}, {def.ribbonWidth, 150});
    ribbon.outlineWidth = 8;
    ribbon.outlineColor = {1, 1, 1, 1};
    ribbon.shadowOffset = {0, -10};
    // The box is 40 narrower than the ribbon, so a ribbon 800 wide leaves the title 760 before it
    // shrinks.
    Title(ribbon.rectTransform(), "Title", def.title, def.titleSize, {0.5f, 0.5f}, {0, 4},
          {def.ribbonWidth - 40, 140});
    // Both members are references of the same type, bound in declaration order, so swapping them
    // would still compile. They are valid only while the elements exist.
    return {root, card};
}

}  // namespace screenkit
