#pragma once
// engine/input: touches, the pointer and keys, read once per frame.
//
// What it does: the Input system keeps the state of the mouse pointer (which also acts as
// touch 0), its buttons and the keyboard for the current frame. Feeding calls (PointerDown,
// KeyDown, ...) may come at any time; they are queued and take effect at the start of the
// next frame's PlatformEvents phase, right after the previous frame's "went down / went up"
// flags were cleared. So a key pressed between two frames reads GetKeyDown true for exactly
// one frame, and a press and release that arrive together are spread over two frames (the
// release waits one frame) so neither is lost.
// Input sources (the SDL platform, ScriptedInput, a bot) are polled in the same phase, after
// the roll-over and before the queue is applied, so what they feed counts this frame.
// Scripted feeding for tests and bots: ScriptedInput (engine/input/ScriptedInput.h) queues
// events for given frame numbers.
// What it does not: no multi-touch beyond the pointer, no text entry, no key repeat, no
// gamepads. It opens no window: the platform (engine/platform) feeds it from SDL.
//
// Coordinates: pixels of the drawable, origin at the bottom-left, y up.
//
//   auto& input = engine::input::Input::Of(world);
//   input.KeyDown(engine::input::Key::Space);          // e.g. from a test
//   world.Tick(1.0f / 60);                              // GetKeyDown(Space) is true now
//   if (input.touchCount() > 0 && input.GetTouch(0).phase == TouchPhase::Moved) Drag(input.GetTouch(0).deltaPosition);
//   world.Tick(1.0f / 60);                              // GetKeyDown false, GetKey still true
#include <cstdint>
#include <vector>

#include "engine/core/MathUtil.h"
#include "engine/core/World.h"

namespace engine::input {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position{0.0f};       // drawable pixels, bottom-left origin
    Vec2 deltaPosition{0.0f};  // pixels moved since the previous frame (0 in the Began frame)
    TouchPhase phase = TouchPhase::Began;
};

enum class Key {
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    Space, Escape, Enter, Tab, Backspace, Left, Right, Up, Down,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
};
inline constexpr int kKeyCount = static_cast<int>(Key::F12) + 1;
// Pointer buttons: 0 left (the touch), 1 right, 2 middle.
inline constexpr int kPointerButtonCount = 3;

class Input;

// Something that feeds events every frame (the SDL platform, scripted input, a bot).
// PollInput runs in the PlatformEvents phase after the roll-over; what it feeds counts this frame.
class InputSource {
public:
    virtual ~InputSource() = default;
    virtual void PollInput(Input& input, World& world) = 0;
};

class Input : public WorldSystem {
public:
    explicit Input(World& world);
    static Input& Of(World& w) { return w.GetSystem<Input>(); }

    // Touches of this frame: the held (or just released) primary pointer button is touch 0.
    // A touch reads Ended for one frame after its release, then it is gone.
    int touchCount() const { return touchActive_ ? 1 : 0; }
    // i in [0, touchCount()); anything else logs once and returns an empty Ended touch.
    const Touch& GetTouch(int i) const;

    // Last known pointer position (also while no button is held).
    Vec2 pointerPosition() const { return pointer_; }
    // b in [0, kPointerButtonCount); other numbers read false.
    bool GetPointerButton(int b) const;
    bool GetPointerButtonDown(int b) const;  // pressed this frame
    bool GetPointerButtonUp(int b) const;    // released this frame

    bool GetKey(Key k) const;
    bool GetKeyDown(Key k) const;  // this frame only
    bool GetKeyUp(Key k) const;    // this frame only

    // Size of the drawable in pixels (540 x 960 until the platform sets it).
    Vec2 screenSize() const { return screenSize_; }
    void SetScreenSize(Vec2 size);

    // Feeding: queued, applied at the start of the next PlatformEvents phase (see the top).
    void PointerDown(Vec2 pos, int button = 0);
    void PointerMove(Vec2 pos);
    void PointerUp(Vec2 pos, int button = 0);
    void KeyDown(Key k);
    void KeyUp(Key k);
    // Releases every held key and button; the touch reads Canceled (e.g. the window lost
    // focus mid-drag and will never see the release).
    void CancelAll();

    // Sources are polled every frame until removed; the input does not own them.
    void AddSource(InputSource& source);
    void RemoveSource(InputSource& source);

    // Events fed but not applied yet.
    size_t pendingEvents() const { return queue_.size(); }

    void RunPhase(FramePhase phase, World& world) override;
    void AppendStateHash(StateHasher& hasher) const override;

private:
    enum class EventType : uint8_t { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp, CancelAll };
    struct Event {
        EventType type;
        int code;  // button or key
        Vec2 pos;
    };

    void Roll();
    void ApplyQueue();
    // Applies one event; false when it must wait for the next frame (a release of something
    // pressed this frame, or a press of something released this frame).
    bool Apply(const Event& e);
    void MovePointer(Vec2 pos);
    static bool ValidButton(int b);

    std::vector<Event> queue_;
    std::vector<InputSource*> sources_;

    bool keyHeld_[kKeyCount] = {};
    bool keyDown_[kKeyCount] = {};
    bool keyUp_[kKeyCount] = {};
    bool buttonHeld_[kPointerButtonCount] = {};
    bool buttonDown_[kPointerButtonCount] = {};
    bool buttonUp_[kPointerButtonCount] = {};

    Vec2 pointer_{0.0f};
    Vec2 screenSize_{540.0f, 960.0f};
    bool touchActive_ = false;
    Touch touch_;
};

}  // namespace engine::input
