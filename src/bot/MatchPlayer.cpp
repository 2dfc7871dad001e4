/*
 * Runs match after match without taps. The match-end handler only records the result and its time;
 * AfterFrame, called each frame, later turns that record into one choice.
 */
#include "bot/MatchPlayer.h"

#include "ui/RateView.h"

MatchPlayer::MatchPlayer(GameFlow* flow, int limit) : flow_(flow), limit_(limit) {
    if (!flow_) return;
    flow_->OnMatchEnd.Attach([this](const MatchResult& result) {
        ++played_;
        pending_ = true;
        lastWon_ = result.won;
        decidedAt_ = flow_->world().time().time;
    });
}

void MatchPlayer::CloseRatingDialog(engine::World& world) {
    RateView* rate = flow_ ? flow_->rateView.get() : nullptr;
    if (!rate || !rate->isOpen()) {
        // Resetting both here gives the next opening its own full pause and its own single close.
        dialogSeenAt_ = -1.0;
        dialogCloseAsked_ = false;
        return;
    }
    if (dialogCloseAsked_) return;  // closing: its interstitial or its fade is still running
    double now = world.time().time;
    if (dialogSeenAt_ < 0.0) dialogSeenAt_ = now;
    if (now - dialogSeenAt_ >= kDialogPause) {
        dialogCloseAsked_ = true;
        rate->Close();
    }
}

bool MatchPlayer::AfterFrame(engine::World& world) {
    CloseRatingDialog(world);
    if (!pending_ || world.time().time - decidedAt_ < kResultPause) return false;
    // Cleared before acting, so one result leads to one choice. A match decided at 100.0 s is
    // acted on in the first frame at 103.5 s or later.
    pending_ = false;
    if (limit_ > 0 && played_ >= limit_) return true;
    if (lastWon_)
        flow_->OnNext();
    else
        flow_->OnReplay();
    return false;
}
