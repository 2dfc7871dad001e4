#pragma once
// MatchPlayer: the match runner of --matches and --autoplay runs. After a decided match it
// waits as a player would look at the result, then takes the next level after a win or
// replays after a loss, until the asked number of matches has been played. A rating dialog
// that opens on the way is closed once after a moment, as a player who does not rate would
// (its close may wait for an interstitial; the runner never asks twice).
//
// Normal play has no runner: the result screens wait for the player's tap.
//
//   MatchPlayer runner(flow, 20);
//   app.Run({.afterFrame = [&](World& w) { if (runner.AfterFrame(w)) w.RequestQuit(); }});
#include "engine/core/World.h"
#include "game/GameFlow.h"

class MatchPlayer {
public:
    // limit 0: play on without a limit and never ask to stop. Without a flow (another scene)
    // it does nothing.
    MatchPlayer(GameFlow* flow, int limit);
    // Call after every frame; true once the asked number of matches has been played.
    bool AfterFrame(engine::World& world);
    int played() const { return played_; }

    // Game seconds between a decided match and the next choice (the win screen opens 3 s
    // after a win).
    static constexpr double kResultPause = 3.5;
    // Game seconds a rating dialog stays open before it is closed.
    static constexpr double kDialogPause = 1.0;

private:
    GameFlow* flow_;
    int limit_;
    int played_ = 0;
    bool pending_ = false;
    bool lastWon_ = false;
    double decidedAt_ = 0.0;
    double dialogSeenAt_ = -1.0;
    bool dialogCloseAsked_ = false;  // for the dialog's current opening

    void CloseRatingDialog(engine::World& world);
};
