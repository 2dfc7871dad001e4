#pragma once
// engine/ui: the retained screen toolkit.
//
// What it does: screens are trees of scene objects under a Canvas (reference resolution
// 1080 x 1920, scaled to match the width or the height, whichever keeps the whole reference
// on screen, or a log-space blend of the two; see Canvas.h). Every element has a RectTransform (anchors, pivot, anchored position, size
// delta; scale and rotation about the screen normal from its Transform; shown while its
// object is active). Graphics: Image (colour, sprite or procedural shape: rounded
// rectangle, circle, star, arrow, coin, lock; horizontal, vertical or radial fill),
// RawImage (a texture or render target), Text (stb_truetype distance-field glyphs, aligned,
// outline, shadow). CanvasGroup fades and gates a subtree. Controls: Button (pressed look,
// onClick), InputField (whole numbers or text, onEndEdit), Joystick (touched flag,
// Horizontal/Vertical deflection up to deflectionScale = 3.5). UiSystem lays out top-down
// each frame, routes engine::input touches to the controls, answers "is the pointer over a
// control" (IsPointerOverControl) and draws everything in one shader through a RenderSystem
// overlay. UiTween.h has the tween shortcuts (anchored position, alpha, colour, fill, scale).
// What it does not: no layout groups or automatic sizing, no scroll views, no text
// selection or cursor keys, no multi-touch beyond engine::input's single touch, nothing
// drawn on the null back end (layout and input still work), no world-space canvases.
//
//   Canvas& screen = CreateCanvas(world, "StartView");
//   Text& level = CreateText(screen.rectTransform(), "TextLevel", "LEVEL 1", 90);
//   level.rectTransform().SetAnchor({0.5f, 1.0f}); level.rectTransform().anchoredPosition = {0, -200};
//   Button& play = CreateButton(screen.rectTransform(), "BtnPlay", "PLAY");
//   play.onClick.AddListener([&] { game.Start(); });
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DebugLabels.h"
#include "engine/ui/Elements.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiAction.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTween.h"
