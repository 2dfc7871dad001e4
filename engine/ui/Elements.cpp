/*
 * Builds screen elements in layers: CreateElement makes a child object with a RectTransform,
 * CreateImage and CreateText add a graphic to such a child, and the button, joystick and input
 * field are put together from those. The composite builders first create their parts, then add or
 * wire up the control that refers to them. Each builder returns a reference to the main component,
 * so the caller can go on changing sizes, colours and margins.
 */
#include "engine/ui/Elements.h"

#include "engine/core/SceneObject.h"

namespace engine::ui {

Canvas& CreateCanvas(World& world, std::string name, int sortOrder) {
    SceneObject& o = world.CreateObject(std::move(name));
    Canvas& c = o.AddComponent<Canvas>();
    c.sortOrder = sortOrder;
    return c;
}

RectTransform& CreateElement(RectTransform& parent, std::string name) {
    SceneObject& o = parent.world().CreateObject(std::move(name));
    // The object is parented before it gets its RectTransform, so the component is added to an
    // object that already has its place in the tree.
    o.transform().SetParent(&parent.transform(), false);
    return o.AddComponent<RectTransform>();
}

Image& CreateImage(RectTransform& parent, std::string name, render::Color color, ImageShape shape) {
    RectTransform& rt = CreateElement(parent, std::move(name));
    Image& img = rt.gameObject().AddComponent<Image>();
    img.color = color;
    img.shape = shape;
    return img;
}

Text& CreateText(RectTransform& parent, std::string name, std::string text, float fontSize, render::Color color) {
    RectTransform& rt = CreateElement(parent, std::move(name));
    // The box is 1.5 font sizes high: the default size 48 gives 600 x 72.
    rt.sizeDelta = {600.0f, fontSize * 1.5f};
    Text& t = rt.gameObject().AddComponent<Text>();
    t.text = std::move(text);
    t.fontSize = fontSize;
    t.color = color;
    return t;
}

Button& CreateButton(RectTransform& parent, std::string name, std::string label, render::Color color) {
    Image& img = CreateImage(parent, std::move(name), color, ImageShape::RoundedRectangle);
    RectTransform& rt = img.rectTransform();
    rt.sizeDelta = {400.0f, 140.0f};
    img.cornerRadius = 40.0f;
    img.shadowOffset = {0.0f, -10.0f};
    Button& b = rt.gameObject().AddComponent<Button>();
    Text& t = CreateText(rt, "Text", std::move(label), 60.0f);
    t.rectTransform().Stretch();
    t.outlineWidth = 3.0f;
    t.outlineColor = {0.0f, 0.0f, 0.0f, 0.35f};
    return b;
}

Joystick& CreateJoystick(RectTransform& parent, std::string name) {
    RectTransform& area = CreateElement(parent, std::move(name));
    area.Stretch();
    Image& areaImage = area.gameObject().AddComponent<Image>();
    areaImage.color = {0, 0, 0, 0};  // invisible, catches the touches
    Image& base = CreateImage(area, "Background", {1, 1, 1, 0.22f}, ImageShape::Circle);
    base.rectTransform().sizeDelta = {340.0f, 340.0f};
    base.outlineWidth = 6.0f;
    base.outlineColor = {1, 1, 1, 0.55f};
    // Neither circle is a touch target, so a press on them falls through to the area image, which
    // sits on the same object as the Joystick.
    base.raycastTarget = false;
    // The knob is a child of the base, so it is placed relative to the base and moves with it.
    Image& knob = CreateImage(base.rectTransform(), "Handle", {1, 1, 1, 0.92f}, ImageShape::Circle);
    knob.rectTransform().sizeDelta = {150.0f, 150.0f};
    knob.shadowOffset = {0.0f, -8.0f};
    knob.raycastTarget = false;
    Joystick& j = area.gameObject().AddComponent<Joystick>();
    j.background = &base.rectTransform();
    j.handle = &knob.rectTransform();
    return j;
}

InputField& CreateInputField(RectTransform& parent, std::string name, std::string placeholder) {
    Image& bg = CreateImage(parent, std::move(name), {1, 1, 1, 1}, ImageShape::RoundedRectangle);
    RectTransform& rt = bg.rectTransform();
    rt.sizeDelta = {500.0f, 110.0f};
    bg.cornerRadius = 24.0f;
    bg.outlineWidth = 4.0f;
    bg.outlineColor = {0.2f, 0.25f, 0.35f, 0.8f};
    Text& ph = CreateText(rt, "Placeholder", std::move(placeholder), 50.0f, {0.45f, 0.5f, 0.6f, 1.0f});
    ph.rectTransform().Stretch(24, 0, 24, 0);
    ph.horizontalAlign = HorizontalAlign::Left;
    Text& tx = CreateText(rt, "Text", "", 50.0f, {0.1f, 0.12f, 0.2f, 1.0f});
    // Same margins, alignment and font size as the placeholder, so typed text appears where the
    // hint stood.
    tx.rectTransform().Stretch(24, 0, 24, 0);
    tx.horizontalAlign = HorizontalAlign::Left;
    // Both labels must exist by now, because the callback stores their addresses. tx and ph are
    // references, so the pointers lead to the components, not to locals.
    InputField& f = rt.gameObject().AddComponentWith<InputField>([&](InputField& field) {
        field.textComponent = &tx;
        field.placeholder = &ph;
    });
    return f;
}

}  // namespace engine::ui
