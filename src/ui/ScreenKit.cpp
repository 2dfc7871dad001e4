#include "ui/ScreenKit.h"

#include <nlohmann/json.hpp>

#include "core/RunReport.h"

namespace screenkit {

using namespace engine::ui;

RectTransform& FullScreen(RectTransform& parent, std::string name) {
    RectTransform& rt = CreateElement(parent, std::move(name));
    rt.Stretch();
    return rt;
}

Text& Label(RectTransform& parent, std::string name, std::string text, float size, engine::Vec2 anchor,
            engine::Vec2 pos, engine::Vec2 box) {
    Text& t = CreateText(parent, std::move(name), std::move(text), size);
    t.rectTransform().SetAnchor(anchor);
    t.rectTransform().anchoredPosition = pos;
    t.rectTransform().SetSize(box);
    t.outlineWidth = size * 0.06f;
    t.outlineColor = {0.05f, 0.05f, 0.1f, 0.9f};
    return t;
}

Button& ButtonAt(RectTransform& parent, std::string name, std::string label, engine::render::Color color,
                 engine::Vec2 anchor, engine::Vec2 pos, engine::Vec2 size) {
    Button& b = CreateButton(parent, std::move(name), std::move(label), color);
    auto* rt = b.gameObject().GetComponent<RectTransform>();
    rt->SetAnchor(anchor);
    rt->anchoredPosition = pos;
    rt->SetSize(size);
    return b;
}

void ReportScreen(const std::string& name) { RunReport::Emit("screen", {{"name", name}}); }

}  // namespace screenkit
