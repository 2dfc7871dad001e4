#pragma once
// ToastMessage: a short message shown over every screen for a moment, like a phone's toast:
// a dark pill near the bottom that fades in, stays for the short toast duration, then
// fades out. It never catches the pointer. A new message replaces the one on screen.
//
// ToastMessage::Show needs no instance: it draws in the current world (World::Current),
// creating the toast's canvas there on first use (ToastView). Without a current world it
// only logs. Every message is also written to the diagnostic log and kept as the latest
// message (tests and bots read it). Times are real time (unscaled), so a paused game still
// shows its toasts.
//
//   ToastMessage::Show("Rewarded video is not ready");
//   ToastView* toast = ToastView::Find(world);   // toast->isShowing(), toast->alpha()
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine { class World; }
namespace engine::ui { class CanvasGroup; class RectTransform; class Text; }

class ToastMessage {
public:
    // Seconds: fading in, fully shown (the short toast duration), fading out.
    static constexpr float kFadeInSeconds = 0.15f;
    static constexpr float kShortDurationSeconds = 2.0f;
    static constexpr float kFadeOutSeconds = 0.35f;

    static void Show(const std::string& text);
    // The latest message shown, and how many were shown in this process.
    static const std::string& lastMessage() { return last_; }
    static int count() { return count_; }

private:
    static inline std::string last_;
    static inline int count_ = 0;
};

// The drawn toast of one world (its own canvas, sort order 100: above every screen).
class ToastView : public engine::Component {
public:
    static constexpr int kSortOrder = 100;

    engine::Ref<engine::ui::CanvasGroup> group;
    engine::Ref<engine::ui::RectTransform> pill;
    engine::Ref<engine::ui::Text> label;

    // The world's toast, created hidden when it has none.
    static ToastView& Of(engine::World& world);
    // The world's toast, or nullptr when nothing was shown there yet.
    static ToastView* Find(engine::World& world);

    // Shows text now (restarting the fade when a message is already up).
    void Show(const std::string& text);
    // The pill is on screen (fading in, shown or fading out).
    bool isShowing() const;
    // Current opacity, 0..1.
    float alpha() const;
};
