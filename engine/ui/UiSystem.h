#pragma once
// UiSystem: lays out, routes the pointer to and draws every Canvas of a world.
//
// Each frame, in the PlatformEvents phase right after engine::input::Input has rolled its
// state: every enabled canvas is laid out (top-down, into screen pixels), then the touches
// of this frame are routed: a touch that began goes to the control under it, its moves and
// its end go to the same control, and an end over that control is a click; the focused input
// field reads the keys. So onClick and onEndEdit listeners run before this frame's Update,
// and a Joystick read in Update shows this frame's input. In the Render phase the RenderSystem overlay (order 1000) lays the
// canvases out again (Update may have moved things) and, on the OpenGL back end, draws them;
// on the null back end nothing is drawn, layout and input work the same.
//
// Screen size: SetScreenSize when set, else the RenderSystem's drawable on the GL back end,
// else Input::screenSize().
// Font: SetFontPath, else the environment variable HIDESEEK_FONT (read when the font is
// first needed), else /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf. A missing file
// logs an error naming the path and both overrides, and labels then draw nothing.
#include <memory>
#include <string>
#include <vector>

#include <glm/mat3x3.hpp>

#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/PointerHandler.h"

namespace engine::input {
class Input;
}
namespace engine::render {
class RenderSystem;
}

namespace engine::ui {

class Canvas;
class Font;
class InputField;
class RectTransform;
class UiRenderer;

inline constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
inline constexpr const char* kFontEnvVar = "HIDESEEK_FONT";
inline constexpr int kUiOverlayOrder = 1000;
// The debug overlay's labels are 1/kDebugLabelLines of the screen's height tall (20 pixels on a
// 960-pixel screen), at least 14 pixels.
inline constexpr float kDebugLabelLines = 48.0f;

class UiSystem : public WorldSystem {
public:
    explicit UiSystem(World& world);
    ~UiSystem() override;
    static UiSystem& Of(World& w) { return w.GetSystem<UiSystem>(); }

    // --- Screen ---
    void SetScreenSize(Vec2 pixels);   // overrides the drawable / input size; (0, 0) clears it
    Vec2 screenSize() const;
    // Canvas units along the bottom edge that the canvases with fitsSafeArea leave free (an
    // overlay such as a banner covers them); 0 for none. Negative values count as 0.
    void SetBottomSafeInset(float canvasUnits) { bottomSafeInset_ = canvasUnits > 0.0f ? canvasUnits : 0.0f; }
    float bottomSafeInset() const { return bottomSafeInset_; }

    // Lays out every canvas now (the frame does it twice by itself). Cost: one walk of the
    // screen trees; an element whose inputs (its own fields, Transform rotation and scale,
    // the parent's layout) are bitwise those of its last layout keeps its rectangle and
    // matrices; allocates nothing once the element lists have grown.
    void Layout();

    // --- Hit testing (latest layout) ---
    // The topmost raycast-target element at a screen point: canvases by descending sort
    // order, within a canvas the last drawn first. Inactive objects, disabled graphics and
    // everything under a CanvasGroup with blocksRaycasts false are skipped. nullptr if none.
    RectTransform* Raycast(Vec2 screen) const;
    // "Is the pointer over a control": whether anything of the screens is hit at the point.
    bool IsPointerOverControl(Vec2 screen) const { return Raycast(screen) != nullptr; }
    // The same for touch i of this frame's Input (false when there is no such touch).
    bool IsTouchOverControl(int touchIndex = 0) const;

    // --- Font ---
    void SetFontPath(std::string path);
    // The font path in use (setting, environment, default).
    std::string fontPath() const;
    // The default font, loaded on first use; nullptr (error logged once) when it cannot load.
    Font* defaultFont();
    // Loads the default font now. A missing or damaged chosen font falls back to the packaged
    // one: true, with what went wrong in *error (also logged once). False when no font loads.
    bool LoadFont(std::string* error = nullptr);

    // --- Drawing ---
    // Builds this frame's geometry of all canvases (the Render phase does it before drawing),
    // then, while the world's DebugDraw is enabled, its labels as the main camera sees them.
    const DrawList& BuildDrawList();
    const DrawList& drawList() const { return drawList_; }

    // Focused input field (keys go to it), or nullptr.
    InputField* focusedField() const { return focused_.get(); }
    void SetFocus(InputField* field);

    void RunPhase(FramePhase phase, World& world) override;

private:
    friend class Canvas;
    void AddCanvas(Canvas& c);
    void RemoveCanvas(Canvas& c);
    void SortCanvases();
    void LayoutCanvas(Canvas& canvas, Vec2 screen);
    struct CanvasEntry;
    void LayoutOneCanvas(CanvasEntry& entry, Vec2 screen, size_t& placed);
    // Lays out parent's children after place `placed` of the order (advanced past them).
    void LayoutChildren(RectTransform& parent, std::vector<Ref<RectTransform>>& order, size_t& placed);
    void RouteInput();
    void Draw();
    PointerHandler* HandlerFor(RectTransform* hit, Component** owner) const;

    // What the scale factor and the root matrix of a canvas were computed from (logarithms,
    // powers and a rotation are not free, and they change only with the screen).
    struct CanvasScaleKey {
        Vec2 screen{-1.0f};
        Vec2 reference{0.0f};
        float match = 0.0f;
        int mode = -1;
    };
    struct CanvasEntry {
        Ref<Canvas> canvas;
        std::vector<Ref<RectTransform>> order;  // draw order of the latest layout
        CanvasScaleKey scaleKey;
        float scale = 1.0f;
        glm::mat3 rootMatrix{1.0f};
    };
    struct Press {
        int fingerId = -1;
        Ref<Component> owner;        // the handler's component
        PointerHandler* handler = nullptr;
        bool interactable = false;
        Vec2 pressPosition{0.0f};
        Vec2 lastPosition{0.0f};
    };

    World& world_;
    // Made before this system (in its constructor), so they outlive it.
    input::Input* input_ = nullptr;
    render::RenderSystem* render_ = nullptr;
    std::vector<CanvasEntry> canvases_;
    uint64_t nextCanvasOrder_ = 1;
    bool canvasesDirty_ = false;
    Vec2 screenOverride_{0.0f};
    float bottomSafeInset_ = 0.0f;
    std::vector<Press> presses_;
    Ref<InputField> focused_;

    std::string fontPathSetting_;
    std::shared_ptr<Font> font_;
    std::string fontTried_;  // path of the last failed load (logged once)
    std::string fontError_;  // what went wrong with it
    bool fontFailed_ = false;  // defaultFont gave up until the next SetFontPath
    DrawList drawList_;
    std::unique_ptr<UiRenderer> renderer_;
    int overlayId_ = 0;
};

}  // namespace engine::ui
