#pragma once
// Builders for screen elements: each makes a scene object with a RectTransform (and what the
// control needs) under a parent element, with sensible defaults the caller then adjusts.
//
//   Canvas& screen = CreateCanvas(world, "PlayView");
//   Image& bar = CreateImage(screen.rectTransform(), "TimeBar", colors::kWhite, ImageShape::RoundedRectangle);
//   bar.type = ImageType::Filled;
//   Button& seek = CreateButton(screen.rectTransform(), "BtnSeek", "SEEK");
//   seek.onClick.AddListener([&] { OnPlayModeSeek(); });
#include <string>

#include "engine/core/World.h"
#include "engine/render/Color.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine::ui {

// A root object with a Canvas (reference 1080 x 1920).
Canvas& CreateCanvas(World& world, std::string name, int sortOrder = 0);
// An empty element (100 x 100, centred) under parent.
RectTransform& CreateElement(RectTransform& parent, std::string name);
Image& CreateImage(RectTransform& parent, std::string name, render::Color color = {1, 1, 1, 1},
                   ImageShape shape = ImageShape::Rectangle);
Text& CreateText(RectTransform& parent, std::string name, std::string text, float fontSize = 48.0f,
                 render::Color color = {1, 1, 1, 1});
// A rounded button (400 x 140) with a child label named "Text".
Button& CreateButton(RectTransform& parent, std::string name, std::string label,
                     render::Color color = {0.2f, 0.6f, 1.0f, 1.0f});
// A joystick whose area stretches over the parent, with a base circle ("Background",
// 340 units across) and a knob ("Handle", 150 across).
Joystick& CreateJoystick(RectTransform& parent, std::string name);
// An input field (500 x 110) with child labels "Text" and "Placeholder".
InputField& CreateInputField(RectTransform& parent, std::string name, std::string placeholder = "");

}  // namespace engine::ui
