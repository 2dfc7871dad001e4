// GameFlow's match rules after the start: catches and releases (with the coins they pay),
// the end conditions in their order (the player's hider caught, all hiders caught, the
// clock run out; only the first decides) and the decided match's OnMatchEnd.
#include "game/GameFlow.h"

#include "characters/CameraFollowPlayer.h"
#include "characters/CharacterManager.h"
#include "characters/Hider.h"
#include "characters/Seeker.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "ui/LoseView.h"
#include "ui/PlayView.h"

// Pays for the catch and raises the count before testing for the end, since the last catch must be
// included. The player's own hider is tested first, so its capture is a loss even if it was also
// the last one free.
void GameFlow::OnHiderGetCaught(Hider& hider) {
    OnCatch.Invoke(IndexOf(hider));
    if (mode == GameMode::Seek) {
        hider.SetVisibleToSeeker(true);
        CreditCoins(rewardPerCatch);
    }
    caughtHiderCount += 1;
    if (playView) playView->SetCount(caughtHiderCount, true);
    if (hider.isPlayer) OnHiderPlayerCaught();
    else if (caughtHiderCount == CharacterManager::kHiderCount) OnAllHidersCaught();
}

void GameFlow::OnHiderGetReleased(Hider& subject, Hider& hider) {
    OnRelease.Invoke(IndexOf(hider), IndexOf(subject));
    if (mode == GameMode::Seek) hider.SetVisibleToSeeker(false);
    if (playView) playView->SetCount(caughtHiderCount, false);
    caughtHiderCount -= 1;
    // The subject is the one who did the freeing; a rescue counts and pays only when that is the
    // player.
    if (subject.isPlayer) {
        rescuedHiderCount += 1;
        CreditCoins(rewardPerRescue);
    }
}

// Decides a Hide match as lost. gameEnd is set first, so a later catch or the clock cannot decide
// it again.
void GameFlow::OnHiderPlayerCaught() {
    if (gameEnd) return;
    gameEnd = true;
    // The loss is final, so teammates still running must not free the player's hider.
    for (auto& h : *characterManager->hiders)
        if (h && h->isPlayer) h->canBeRescued = false;
    if (playView) playView->OnGameEnd();
    if (audioSourceLose) audioSourceLose->Play();
    // Moving on after a loss is offered only on level 1, and only once loseThisLevelTimeCount is
    // above zero.
    const bool canNext = loseThisLevelTimeCount > 0 && level() == 1;
    if (loseView) {
        loseView->SetMode(GameMode::Hide, canNext);
        loseView->Open();
    }
    DayZeroAndFinish("lose");
    EndMatch(false);
}

void GameFlow::OnAllHidersCaught() {
    // Done before the gameEnd test: in Hide the player's capture has already decided the match,
    // yet the seeker should still stop and celebrate when it catches the rest.
    if (Seeker* seeker = characterManager->seeker.get()) {
        seeker->StopGame();
        seeker->ToWinState();
    }
    if (gameEnd) return;
    gameEnd = true;
    for (auto& h : *characterManager->hiders)
        if (h) h->StopGame();
    PlayerWon();
    DayZeroAndFinish("win");
    EndMatch(true);
}

// Settles a match the clock ended. Seek is won with enough catches: with a minimum of 3, three win
// and two lose. In Hide, lasting until now is the win.
void GameFlow::OnTimeOut() {
    if (gameEnd) return;
    gameEnd = true;
    Seeker* seeker = characterManager->seeker.get();
    auto& hiders = *characterManager->hiders;
    bool won = true;
    if (mode == GameMode::Seek && caughtHiderCount >= minCaughtHiderCount) {
        if (seeker) {
            seeker->StopGame();
            seeker->ToWinState();
        }
        for (auto& h : hiders) {
            if (!h) continue;
            // Caught hiders keep their caught state; only the free ones go idle.
            if (h->state != Hider::State::Caught) h->ToIdleState();
            h->StopGame();
        }
        PlayerWon();
    } else {
        if (mode == GameMode::Seek) {
            won = false;
            if (audioSourceLose) audioSourceLose->Play();
            if (loseView) {
                loseView->SetMode(GameMode::Seek, loseThisLevelTimeCount > 0 && level() == 1);
                loseView->Open();
            }
        } else {
            // Not PlayerWon, because the play view is closed further down for both outcomes of
            // this branch.
            Celebrate();
        }
        // Here the hiders have beaten the seeker in either mode, so those still free show the win.
        for (auto& h : hiders) {
            if (!h) continue;
            h->StopGame();
            if (h->state != Hider::State::Caught) h->ToWinState();
        }
        if (playView) playView->OnGameEnd();
        if (seeker) {
            seeker->StopGame();
            seeker->ToLoseState();
        }
    }
    DayZeroAndFinish(won ? "win" : "lose");
    EndMatch(won);
}

// Sends the result at most once per match; OnGameStart rearms it. The seconds count from
// OnGameStart, so they include the countdown.
void GameFlow::EndMatch(bool won) {
    if (matchEndRaised_) return;
    matchEndRaised_ = true;
    MatchResult r;
    r.mode = mode;
    r.level = level();
    r.won = won;
    r.caught = caughtHiderCount;
    r.rescued = rescuedHiderCount;
    r.coins = matchCoins_;
    r.seconds = world().time().time - matchStartTime_;
    OnMatchEnd.Invoke(r);
}

// The rules above set gameEnd but leave isPlaying true; it drops here, when the player moves on
// from the result.
void GameFlow::OnGameEnd() {
    isPlaying = false;
    if (CameraFollowPlayer* follow = cameraFollow()) follow->SetEnabled(false);
}
