#pragma once
// ToastMessage: a short message shown over the screens for a moment.
//
// What it does now: writes the message to the diagnostic log and keeps it as the latest
// message (tests and bots read it). Drawing comes with the small-dialogs work.
//
//   ToastMessage::Show("Rewarded video is not ready");
#include <string>

class ToastMessage {
public:
    static void Show(const std::string& text);
    // The latest message shown, and how many were shown in this process.
    static const std::string& lastMessage() { return last_; }
    static int count() { return count_; }

private:
    static inline std::string last_;
    static inline int count_ = 0;
};
