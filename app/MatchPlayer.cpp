/*
 * Keeps matches running without a tap: the match-end handler records the result, and AfterFrame,
 * called after each frame, acts on it once the pause has passed.
 */
#include "MatchPlayer.h"

MatchPlayer::MatchPlayer(GameFlow* flow, int limit) : flow_(flow), limit_(limit) {
    if (!flow_) return;
    flow_->OnMatchEnd.Attach([this](const MatchResult& result) {
        ++played_;
        pending_ = true;
        lastWon_ = result.won;
        decidedAt_ = flow_->world().time().time;
    });
}

bool MatchPlayer::AfterFrame(engine::World& world) {
    if (!pending_ || world.time().time - decidedAt_ < kResultPause) return false;
    pending_ = false;
    // Tested before moving on, so no extra match starts; a limit of 0 plays on.
    if (limit_ > 0 && played_ >= limit_) return true;
    if (lastWon_)
        flow_->OnNext();
    else
        flow_->OnReplay();
    return false;
}
