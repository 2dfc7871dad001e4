/*
 * Lays out canvases into screen pixels, routes touches and keys to their controls, and gathers
 * their geometry for drawing. RunPhase calls Layout and then RouteInput; later the render overlay
 * calls Layout again, then BuildDrawList, and hands the result to the UiRenderer. Layout walks
 * each canvas tree and leaves per-element matrices, inherited group state and a flat draw order in
 * the CanvasEntry; Raycast reads that order backwards and BuildDrawList forwards, so both depend
 * on a recent Layout. Stamps and keys let unchanged elements keep their results between walks. The
 * font is loaded when first asked for, with a packaged fallback.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/DebugDraw.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DebugLabels.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRenderer.h"

namespace engine::ui {

namespace {

// glm matrices are column-major, so m[2] is the third column, which shifts a point (x, y, 1).
glm::mat3 Translate(Vec2 t) {
    glm::mat3 m(1.0f);
    m[2] = Vec3(t, 1.0f);
    return m;
}
// Stamps for laid-out rectangles: new whenever a rectangle or matrix changes, never reused, so
// a child can tell that its parent's layout is the one it was computed from.
uint64_t NewLayoutStamp() {
    // The first stamp is 1, which leaves 0 to mean "never laid out" in layoutStamp_.
    static uint64_t next = 0;
    return ++next;
}

// Puts rt at place n of the draw order, keeping the handle already there when it is the same
// element (the order of a still screen is rebuilt without touching any handle).
inline void PlaceInOrder(std::vector<Ref<RectTransform>>& order, size_t& n, RectTransform& rt) {
    // n may be at most order.size(): a smaller n reuses the slot, an equal one appends. Slots left
    // beyond the last n belong to an earlier layout, and Layout erases them.
    if (n < order.size()) {
        if (order[n].get() != &rt) order[n] = Ref<RectTransform>(rt);
    } else {
        order.emplace_back(rt);
    }
    ++n;
}

// Bitwise equality of two plain values, eight bytes at a time (the layout keys are compared
// for every element twice a frame; a call to memcmp costs more than the comparison).
template <class T>
inline bool SameBits(const T& a, const T& b) {
    // A size that is a multiple of four leaves a tail of either nothing or exactly four bytes: a
    // 36-byte mat3 takes four rounds and the tail. Bits are compared and not values, so 0.0 and
    // -0.0 differ, which costs at most a needless recomputation. A type with padding must not be
    // passed, since the padding bytes are compared too.
    static_assert(sizeof(T) % sizeof(uint32_t) == 0 && std::is_trivially_copyable_v<T>);
    const auto* pa = reinterpret_cast<const unsigned char*>(&a);
    const auto* pb = reinterpret_cast<const unsigned char*>(&b);
    size_t i = 0;
    for (; i + 8 <= sizeof(T); i += 8) {
        uint64_t x, y;
        std::memcpy(&x, pa + i, 8);
        std::memcpy(&y, pb + i, 8);
        if (x != y) return false;
    }
    if constexpr (sizeof(T) % 8 != 0) {
        uint32_t x, y;
        std::memcpy(&x, pa + i, 4);
        std::memcpy(&y, pb + i, 4);
        if (x != y) return false;
    }
    return true;
}

// Scales first, then rotates counter-clockwise: the columns are the rotated axes times their
// scale. With pi/2 and s = (2, 1) the point (1, 0) goes to (0, 2).
glm::mat3 RotateScale(float radians, Vec2 s) {
    float c = std::cos(radians), sn = std::sin(radians);
    glm::mat3 m(1.0f);
    m[0] = Vec3(c * s.x, sn * s.x, 0.0f);
    m[1] = Vec3(-sn * s.y, c * s.y, 0.0f);
    return m;
}

}  // namespace

UiSystem::UiSystem(World& world) : world_(world) {
    input_ = &input::Input::Of(world);  // created first, so its roll-over runs before our routing
    world.Subscribe(FramePhase::PlatformEvents, *this);
    auto& rs = render::RenderSystem::Of(world);
    render_ = &rs;
    // The callback captures this, so the overlay has to be removed before the system goes away;
    // the destructor does that by overlayId_.
    overlayId_ = rs.AddOverlay(kUiOverlayOrder, [this](render::RenderSystem& r) {
        Layout();  // Update may have moved things since the input routing
        if (!r.isGL()) return;
        BuildDrawList();
        r.SetRenderTarget(nullptr);
        // Made on the first GL frame, so a world that never renders with GL has no UiRenderer.
        if (!renderer_) renderer_ = std::make_unique<UiRenderer>();
        renderer_->Draw(r, drawList_);
    });
}

UiSystem::~UiSystem() {
    if (auto* rs = world_.FindSystem<render::RenderSystem>()) rs->RemoveOverlay(overlayId_);
}

// ------------------------------------------------------------------ canvases and layout

void UiSystem::AddCanvas(Canvas& c) {
    // Adding a canvas that is already listed does nothing.
    for (auto& e : canvases_)
        if (e.canvas.get() == &c) return;
    // 0 means not numbered yet. A canvas that is removed and added again keeps its number, and
    // with it its place among canvases of equal sortOrder.
    if (c.order_ == 0) c.order_ = nextCanvasOrder_++;
    CanvasEntry entry;
    entry.canvas = Ref<Canvas>(c);
    canvases_.push_back(std::move(entry));
    canvasesDirty_ = true;
}

// Only empties the entry's handle; SortCanvases erases the entry at the next Layout. The vector
// does not shrink here, so a removal made from a callback during a loop over canvases_ leaves its
// iterators valid. Loops over the list therefore have to skip empty handles.
void UiSystem::RemoveCanvas(Canvas& c) {
    for (auto& e : canvases_)
        if (e.canvas.get() == &c) {
            for (auto& r : e.order)
                if (RectTransform* rt = r.get()) rt->laidOut_ = false;
            e.canvas.Reset();
        }
    canvasesDirty_ = true;
}

void UiSystem::SortCanvases() {
    // Empty entries go first because the comparison below dereferences both canvases.
    std::erase_if(canvases_, [](const CanvasEntry& e) { return !e.canvas; });
    std::stable_sort(canvases_.begin(), canvases_.end(), [](const CanvasEntry& a, const CanvasEntry& b) {
        // Ascending, so a canvas with a higher sortOrder is drawn later and lies on top; equal
        // values fall back to the order of first adding.
        if (a.canvas->sortOrder != b.canvas->sortOrder) return a.canvas->sortOrder < b.canvas->sortOrder;
        return a.canvas->order_ < b.canvas->order_;
    });
    canvasesDirty_ = false;
}

void UiSystem::SetScreenSize(Vec2 pixels) { screenOverride_ = pixels; }

Vec2 UiSystem::screenSize() const {
    // Both sides must be positive for the override to count: (800, 0) is treated as not set.
    if (screenOverride_.x > 0.0f && screenOverride_.y > 0.0f) return screenOverride_;
    if (render_->isGL()) return Vec2(render_->drawableSize());
    return input_->screenSize();
}

void UiSystem::Layout() {
    // Sort orders may be changed at any time; keep the list ordered (cheap when sorted).
    bool sorted = true;
    for (size_t i = 0; i + 1 < canvases_.size() && sorted; ++i) {
        Canvas* a = canvases_[i].canvas.get();
        Canvas* b = canvases_[i + 1].canvas.get();
        sorted = a && b && (a->sortOrder < b->sortOrder || (a->sortOrder == b->sortOrder && a->order_ < b->order_));
    }
    // An empty handle makes the pair loop report unsorted, but a single entry forms no pair, hence
    // the separate test for a lone empty canvas.
    if (canvasesDirty_ || !sorted || (canvases_.size() == 1 && !canvases_[0].canvas)) SortCanvases();
    const Vec2 screen = screenSize();
    for (auto& e : canvases_) {
        // Marks are cleared before the walk and set again on the elements it reaches, so an
        // element that was deactivated or moved out since the last layout stays unmarked and is
        // neither hit nor drawn.
        for (auto& r : e.order)
            if (RectTransform* rt = r.get()) rt->laidOut_ = false;
        size_t placed = 0;
        LayoutOneCanvas(e, screen, placed);
        // Cuts off what an earlier, longer layout left. For a disabled canvas placed is still 0,
        // so its whole order goes.
        e.order.erase(e.order.begin() + static_cast<std::ptrdiff_t>(placed), e.order.end());
    }
}

void UiSystem::LayoutOneCanvas(CanvasEntry& e, Vec2 screen, size_t& placed) {
    if (!e.canvas || !e.canvas->isActiveAndEnabled()) return;
    Canvas& canvas = *e.canvas;
    RectTransform& root = canvas.rectTransform();
    CanvasScaleKey key;
    static_assert(sizeof key == 6 * sizeof(float) && sizeof(Rect) == 4 * sizeof(float), "no padding in what is compared");
    key.screen = screen;
    key.reference = canvas.referenceResolution;
    key.match = canvas.matchWidthOrHeight;
    key.mode = static_cast<int>(canvas.screenMatchMode);
    // A new entry's key starts with screen and mode at -1, so the first layout computes the scale
    // and matrix. Later ones do so only when the screen or the canvas's scaling fields change.
    if (!SameBits(key, e.scaleKey)) {
        e.scaleKey = key;
        e.scale = canvas.ScaleFactorFor(screen);
        // Maps canvas units with the origin in the middle to pixels. For a 1920x1080 screen at
        // scale 2 the canvas is 960x540, and its corner (-480, -270) lands on pixel (0, 0).
        e.rootMatrix = Translate(screen * 0.5f) * RotateScale(0.0f, Vec2(e.scale));
    }
    const float s = e.scale;
    canvas.scaleFactor_ = s;
    canvas.size_ = screen / s;
    // The root's own layout fields are overwritten at each layout, so values written to them
    // elsewhere do not last.
    root.anchorMin = root.anchorMax = Vec2(0.5f);
    root.pivot = Vec2(0.5f);
    root.anchoredPosition = Vec2(0.0f);
    root.sizeDelta = canvas.size_;
    Rect rect{-canvas.size_ * 0.5f, canvas.size_};
    if (canvas.fitsSafeArea && bottomSafeInset_ > 0.0f) {
        // Raises the bottom edge and leaves the top where it is: a height of 540 with an inset of
        // 50 turns min.y from -270 into -220 and the height into 490. The min keeps the height
        // from going below 0.
        const float inset = std::min(bottomSafeInset_, canvas.size_.y);
        rect.min.y += inset;
        rect.size.y -= inset;
    }
    const glm::mat3& matrix = e.rootMatrix;
    // The stamp is renewed only on a real change. Children compare it with the one they were
    // computed from, so a needless new stamp would recompute the whole tree.
    if (root.layoutStamp_ == 0 || !SameBits(rect, root.rect_) || !SameBits(matrix, root.matrix_)) {
        root.rect_ = rect;
        root.matrix_ = matrix;
        root.inverse_ = glm::inverse(root.matrix_);
        root.layoutStamp_ = NewLayoutStamp();
    }
    // A missing or disabled group counts as neutral: alpha 1, interactable, and letting raycasts
    // through.
    CanvasGroup* g = root.group_;
    bool groupOn = g && g->isActiveAndEnabled();
    root.alpha_ = groupOn ? std::clamp(g->alpha, 0.0f, 1.0f) : 1.0f;
    root.interactable_ = !groupOn || g->interactable;
    root.raycasts_ = !groupOn || g->blocksRaycasts;
    root.canvas_ = &canvas;
    root.laidOut_ = true;
    if (!root.transform().parent()) {
        Vec3 p(screen * 0.5f, 0.0f), sc(s, s, 1.0f);
        // Written only on a difference, so a still screen causes no Transform writes.
        if (root.transform().localPosition() != p) root.transform().SetLocalPosition(p);
        if (root.transform().localScale() != sc) root.transform().SetLocalScale(sc);
    }
    PlaceInOrder(e.order, placed, root);
    if (root.handler_) root.handler_->OnLayout();
    LayoutChildren(root, e.order, placed);
}

// Walks depth first and places a parent before its children, which makes the order a draw order:
// children cover their parent, later siblings cover earlier ones. The parent's rectangle, matrix,
// stamp and group state must already be final for this pass.
void UiSystem::LayoutChildren(RectTransform& parent, std::vector<Ref<RectTransform>>& order, size_t& placed) {
    const Rect pr = parent.rect_;
    for (Transform* child : parent.transform().children()) {
        SceneObject& obj = child->gameObject();
        // The object's own flag is enough, because the walk never goes below an inactive ancestor.
        if (!obj.activeSelf() || obj.IsDestroying()) continue;
        RectTransform* rt = obj.GetComponent<RectTransform>();
        if (!rt || rt->canvasRoot_) continue;  // not a screen element, or a screen of its own
        // Anchors are fractions of the parent's rectangle. For a parent with min (-200, -100) and
        // size (400, 200), anchors (0, 0) to (1, 0), sizeDelta (-20, 40) and a centred pivot give
        // size (380, 40) and ref (0, -100). An anchoredPosition of (0, 20) then puts the pivot at
        // (0, -80).
        Vec2 aMin = pr.min + rt->anchorMin * pr.size;
        Vec2 aMax = pr.min + rt->anchorMax * pr.size;
        Vec2 size = (aMax - aMin) + rt->sizeDelta;
        Vec2 ref = aMin + (aMax - aMin) * rt->pivot;
        // A write to the Transform's local position since the last layout moves the element.
        Transform& tf = rt->transform();
        // writtenLocal_ is what the previous layout stored, so a difference came from elsewhere:
        // stored x 10 and found x 15 adds 5 to anchoredPosition.x. Before the first layout there
        // is nothing to compare with.
        if (rt->hasWrittenLocal_ && Vec2(tf.localPosition()) != Vec2(rt->writtenLocal_))
            rt->anchoredPosition += Vec2(tf.localPosition()) - Vec2(rt->writtenLocal_);
        Vec2 local = ref + rt->anchoredPosition;
        // Layout decides x and y only; z keeps the value it had.
        Vec3 local3(local, tf.localPosition().z);
        if (tf.localPosition() != local3) tf.SetLocalPosition(local3);
        rt->writtenLocal_ = local3;
        rt->hasWrittenLocal_ = true;

        // The inputs are checked field by field against the last layout's key (bitwise, as
        // the whole key would compare); the key is written only when one differs.
        static_assert(sizeof(RectTransform::LayoutKey) == 2 * sizeof(uint64_t) + 18 * sizeof(float), "no padding in the key");
        RectTransform::LayoutKey& last = rt->layoutKey_;
        const Vec2 scale2 = Vec2(tf.localScale());
        // The parent's stamp stands for its rectangle and matrix, so those need no comparison of
        // their own. A new input to the rectangle or matrix below must join the key, this test and
        // the assignments, or elements will keep outdated results.
        const bool same = rt->layoutStamp_ != 0 && last.parent == &parent && last.parentStamp == parent.layoutStamp_ &&
                          SameBits(last.anchorMin, rt->anchorMin) && SameBits(last.anchorMax, rt->anchorMax) &&
                          SameBits(last.pivot, rt->pivot) && SameBits(last.sizeDelta, rt->sizeDelta) &&
                          SameBits(last.anchoredPosition, rt->anchoredPosition) && SameBits(last.rotation, tf.localRotation()) &&
                          SameBits(last.scale, scale2) && SameBits(last.pressScale, rt->pressScale_);
        if (!same) {
            last.parent = &parent;
            last.parentStamp = parent.layoutStamp_;
            last.anchorMin = rt->anchorMin;
            last.anchorMax = rt->anchorMax;
            last.pivot = rt->pivot;
            last.sizeDelta = rt->sizeDelta;
            last.anchoredPosition = rt->anchoredPosition;
            last.rotation = tf.localRotation();
            last.scale = scale2;
            last.pressScale = rt->pressScale_;
            // The new stamp differs from the parentStamp held by the children, so the recursion
            // below recomputes them as well.
            rt->layoutStamp_ = NewLayoutStamp();
            // The rectangle is relative to the pivot, which is the local origin: size (380, 40)
            // with a centred pivot gives min (-190, -20).
            rt->rect_ = {-rt->pivot * size, size};
            // Reduces the 3D rotation to an angle in the screen plane by following the x axis: a
            // quarter turn about z sends it to (0, 1, 0), and atan2(1, 0) is pi/2.
            Vec3 xAxis = tf.localRotation() * Vec3(1, 0, 0);
            float angle = std::atan2(xAxis.y, xAxis.x);
            Vec2 scale = Vec2(tf.localScale()) * rt->pressScale_;
            rt->matrix_ = parent.matrix_ * Translate(local) * RotateScale(angle, scale);
            float det = glm::determinant(rt->matrix_);
            // An element scaled to 0 on an axis has determinant 0 and no inverse; the zero matrix
            // avoids the infinities a division by zero would give.
            rt->inverse_ = std::abs(det) > 1e-12f ? glm::inverse(rt->matrix_) : glm::mat3(0.0f);
        }

        // Group state is worked out at each layout, outside the key, since a group's fields can
        // change without a new stamp. Alphas multiply down the tree: a parent at 0.5 and a group
        // at 0.5 give 0.25, or 0.5 when the group ignores its parents.
        CanvasGroup* g = rt->group_;
        bool groupOn = g && g->isActiveAndEnabled();
        bool fresh = groupOn && g->ignoreParentGroups;
        rt->alpha_ = (fresh ? 1.0f : parent.alpha_) * (groupOn ? std::clamp(g->alpha, 0.0f, 1.0f) : 1.0f);
        rt->interactable_ = (fresh || parent.interactable_) && (!groupOn || g->interactable);
        rt->raycasts_ = (fresh || parent.raycasts_) && (!groupOn || g->blocksRaycasts);
        rt->canvas_ = parent.canvas_;
        rt->laidOut_ = true;
        PlaceInOrder(order, placed, *rt);
        // Called when this element's rectangle is ready but its children are not yet laid out, so
        // fields the handler changes on them take effect in this same pass.
        if (rt->handler_ && rt->handlerOwner_->isActiveAndEnabled()) rt->handler_->OnLayout();
        if (tf.childCount() > 0) LayoutChildren(*rt, order, placed);
    }
}

// ------------------------------------------------------------------ hit testing

RectTransform* UiSystem::Raycast(Vec2 screen) const {
    // Runs through the canvases and their orders from the back, the reverse of drawing, so the
    // first match is the topmost one. An element without a Graphic cannot be hit itself, though
    // its children can.
    for (auto c = canvases_.rbegin(); c != canvases_.rend(); ++c) {
        if (!c->canvas) continue;
        for (auto it = c->order.rbegin(); it != c->order.rend(); ++it) {
            RectTransform* rt = it->get();
            if (!rt || !rt->laidOut_ || !rt->raycasts_) continue;
            Graphic* g = rt->graphic_;
            if (!g || !g->raycastTarget || !g->isActiveAndEnabled()) continue;
            if (rt->ContainsScreenPoint(screen)) return rt;
        }
    }
    return nullptr;
}

bool UiSystem::IsTouchOverControl(int touchIndex) const {
    auto* in = world_.FindSystem<input::Input>();
    // touchIndex is a position in this frame's touch list, not a finger id.
    if (!in || touchIndex < 0 || touchIndex >= in->touchCount()) return false;
    return IsPointerOverControl(in->GetTouch(touchIndex).position);
}

// Climbs from the hit element to the nearest enabled handler, so a hit on a label inside a control
// reaches the control. The climb ends at an object without a RectTransform or at the canvas root,
// whose own handler is still tried, so a nested canvas does not pass hits to the outer one. A
// handler that is not interactable is returned too and thus blocks those above it.
PointerHandler* UiSystem::HandlerFor(RectTransform* hit, Component** owner) const {
    for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent()) {
        auto* rt = t->gameObject().GetComponent<RectTransform>();
        if (!rt) break;
        if (rt->handler_ && rt->handlerOwner_->isActiveAndEnabled()) {
            *owner = rt->handlerOwner_;
            return rt->handler_;
        }
        if (rt->canvas_ && &rt->canvas_->rectTransform() == rt) break;
    }
    *owner = nullptr;
    return nullptr;
}

// ------------------------------------------------------------------ input routing

void UiSystem::SetFocus(InputField* field) {
    InputField* old = focused_.get();
    if (old == field) return;
    // The new focus is stored before the old field is told, so focusedField() already gives the
    // new field during that call.
    focused_ = Ref<InputField>(field);
    if (old) old->DeactivateInputField();
}

void UiSystem::RouteInput() {
    auto& in = *input_;
    // Presses whose control went away, or whose touch is gone, are dropped.
    std::erase_if(presses_, [&](Press& p) {
        // The handler is a raw pointer that is usable only while its owner exists, so the owner is
        // checked before any call. A living owner whose touch vanished gets a cancel; a destroyed
        // owner, or a disabled one whose touch is still down, is dropped without a call.
        bool present = false;
        for (int i = 0; i < in.touchCount(); ++i) present |= in.GetTouch(i).fingerId == p.fingerId;
        Component* c = p.owner.get();
        if (c && !present) p.handler->OnPointerCancel();
        return !c || !c->isActiveAndEnabled() || !present;
    });
    for (int i = 0; i < in.touchCount(); ++i) {
        const input::Touch& t = in.GetTouch(i);
        auto press = std::find_if(presses_.begin(), presses_.end(), [&](const Press& p) { return p.fingerId == t.fingerId; });
        if (t.phase == input::TouchPhase::Began) {
            if (press != presses_.end()) {  // a stale press of the same finger
                if (press->owner) press->handler->OnPointerCancel();
                presses_.erase(press);
            }
            Component* owner = nullptr;
            PointerHandler* h = HandlerFor(Raycast(t.position), &owner);
            // A touch that begins anywhere but on the focused field ends its editing, also when it
            // hits nothing, so this has to stay above the exit for a missing handler.
            if (InputField* f = focused_.get(); f && owner != f) f->DeactivateInputField();
            if (!h) continue;
            Press p;
            p.fingerId = t.fingerId;
            p.owner = Ref<Component>(owner);
            p.handler = h;
            // Fixed for the whole press: a control that becomes interactable while the finger is
            // down gets no drag, up or click from it. The press is stored all the same.
            p.interactable = h->IsInteractable();
            p.pressPosition = p.lastPosition = t.position;
            presses_.push_back(p);
            if (p.interactable) h->OnPointerDown({t.fingerId, t.position, t.position, Vec2(0.0f)});
            continue;
        }
        // A touch that began on no control has no press and is ignored until it ends, even if it
        // slides over one.
        if (press == presses_.end()) continue;
        // pressPosition stays at the start while the delta is taken from the last event: pressed
        // at x 100, last seen at 110 and now at 115 gives a delta of 5.
        PointerEvent e{t.fingerId, t.position, press->pressPosition, t.position - press->lastPosition};
        press->lastPosition = t.position;
        const bool live = press->owner && press->interactable;
        switch (t.phase) {
            case input::TouchPhase::Moved:
            case input::TouchPhase::Stationary:
                if (live && e.delta != Vec2(0.0f)) press->handler->OnDrag(e);
                break;
            case input::TouchPhase::Ended: {
                // Copied because the erase invalidates press, and the calls below still need its
                // handler and owner.
                Press done = *press;
                presses_.erase(press);
                if (!live) break;
                done.handler->OnPointerUp(e);
                Component* owner = nullptr;
                // Up is sent wherever the finger lifts; a click also needs the same handler under
                // the release point. The owner is tested again because OnPointerUp may have
                // destroyed the control.
                PointerHandler* over = HandlerFor(Raycast(t.position), &owner);
                if (over == done.handler && done.owner) done.handler->OnPointerClick(e);
                break;
            }
            case input::TouchPhase::Canceled: {
                Press done = *press;
                presses_.erase(press);
                // Unlike drag and up, a cancel is sent even when the press was not interactable,
                // as in the two other cancel paths above.
                if (done.owner) done.handler->OnPointerCancel();
                break;
            }
            default: break;
        }
    }
    // Keys come after the touches, so a focus change made by this frame's touches already decides
    // which field reads them.
    if (InputField* f = focused_.get()) {
        if (f->isActiveAndEnabled()) f->ProcessKeys();
        else focused_.Reset();
    }
}

// ------------------------------------------------------------------ font

void UiSystem::SetFontPath(std::string path) {
    // Setting the same path again keeps the loaded font, or the remembered failure. A different
    // path clears both, and the next request for the font loads it.
    if (path == fontPathSetting_) return;
    fontPathSetting_ = std::move(path);
    font_.reset();
    fontTried_.clear();
    fontFailed_ = false;
}

std::string UiSystem::fontPath() const {
    if (!fontPathSetting_.empty()) return fontPathSetting_;
    // A variable that is set but empty counts as not set.
    if (const char* env = std::getenv(kFontEnvVar); env && *env) return env;
    return kDefaultFontPath;
}

bool UiSystem::LoadFont(std::string* error) {
    const std::string path = fontPath();
    if (font_ && font_->path() == path) return true;
    // Here font_ is the packaged font standing in for path, so the call succeeds yet still reports
    // why the chosen file was not used.
    if (font_ && fontTried_ == path) {  // already fell back from this path
        if (error) *error = fontError_;
        return true;
    }
    std::string why;
    font_ = Font::Load(path, &why);
    if (font_) return true;
    // A missing or damaged chosen font: draw with the packaged one.
    std::string packagedWhy;
    // When the chosen path is the packaged one there is no second attempt, and packagedWhy stays
    // empty.
    if (path != kDefaultFontPath) font_ = Font::Load(kDefaultFontPath, &packagedWhy);
    fontError_ = fmt::format(
        "ui: {}; {}. Set the font with UiSystem::SetFontPath or the environment variable {} to a TrueType (.ttf) "
        "file (default {})",
        why,
        font_ ? "drawing with the packaged font instead"
              : "labels are not drawn" + (packagedWhy.empty() ? "" : " (the packaged font: " + packagedWhy + ")"),
        kFontEnvVar, kDefaultFontPath);
    // A repeated failure of the same path is not logged again, though the load itself is tried
    // again when no font could be loaded.
    if (fontTried_ != path) Log::Error("{}", fontError_);
    fontTried_ = path;
    if (error) *error = fontError_;
    return font_ != nullptr;
}

Font* UiSystem::defaultFont() {
    // The path is resolved once per SetFontPath (the environment is read at the first use).
    if (font_) return font_.get();
    if (fontFailed_) return nullptr;  // logged when it failed
    if (LoadFont()) return font_.get();
    // Stops labels from retrying the files each frame. A direct LoadFont call still tries, and if
    // it succeeds the font_ test above comes before this flag.
    fontFailed_ = true;
    return nullptr;
}

// ------------------------------------------------------------------ drawing

const DrawList& UiSystem::BuildDrawList() {
    drawList_.Clear();
    for (auto& c : canvases_) {
        if (!c.canvas) continue;
        for (auto& r : c.order) {
            RectTransform* rt = r.get();
            if (!rt || !rt->laidOut_) continue;
            Graphic* g = rt->graphic_;
            if (g && g->isActiveAndEnabled()) g->Populate(drawList_);
        }
    }
    // The debug overlay's labels go over the screens.
    if (auto* dbg = world_.FindSystem<render::DebugDraw>(); dbg && dbg->enabled && !dbg->labels().empty()) {
        render::Camera* camera = render::Camera::Main(world_);
        // Without a main camera the font is not even requested. The label height is rounded to
        // whole pixels and has a floor: a 480-pixel-high screen gives 480 / 48 = 10, raised to 14.
        if (Font* f = camera ? defaultFont() : nullptr)
            AppendDebugLabels(drawList_, *f, *dbg, *camera, std::max(14.0f, std::round(screenSize().y / kDebugLabelLines)));
    }
    // Comes after the graphics and the debug labels have been added, since both may use the font.
    if (font_) font_->Flush();
    return drawList_;
}

void UiSystem::RunPhase(FramePhase phase, World&) {
    if (phase != FramePhase::PlatformEvents) return;
    // Layout goes first because RouteInput hit-tests against the matrices and order it leaves
    // behind.
    Layout();
    RouteInput();
}

}  // namespace engine::ui
