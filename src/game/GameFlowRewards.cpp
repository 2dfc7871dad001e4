// GameFlow's rewards: coins paid into the profile (pickups, catches, rescues), the win's
// sound and celebration, and the win screen's reward panel after its delay.
#include "game/GameFlow.h"

#include "characters/Character.h"
#include "engine/audio/AudioSource.h"
#include "game/Celebration.h"
#include "profile/UserData.h"
#include "ui/PlayView.h"
#include "ui/StartView.h"
#include "ui/WinView.h"

// Compares identity, so coins picked up by other characters pay nothing. collectedCoin holds
// pickups alone, which the win panel lists apart from catches and rescues.
void GameFlow::OnCoinCollected(Character& character, int coinValue) {
    if (&character != playerCharacter()) return;
    collectedCoin += coinValue;
    CreditCoins(coinValue);
}

// Pickups, catches and rescues are all paid through here, so matchCoins_ is the whole match's
// income. The profile is loaded on demand before the first payment.
void GameFlow::CreditCoins(int value) {
    if (!UserData::current) UserData::Load(false);
    UserData::current->AddCoins(value);
    matchCoins_ += value;
    ShowBalance();
    OnCoinsCredited.Invoke(value, UserData::current->coin);
}

void GameFlow::ShowBalance() {
    if (startView && UserData::current) startView->SetCoint_EffectScale(UserData::current->coin);
}

void GameFlow::PlayerWon() {
    if (playView) playView->OnGameEnd();
    Celebrate();
}

// OnTimeOut calls this directly for a Hide win, because it closes the play view itself.
void GameFlow::Celebrate() {
    if (audioSourceWin) audioSourceWin->Play();
    if (Celebration* party = celebration.get())
        if (Character* player = playerCharacter()) party->Play(player->gameObject(), cameraFollow(), gameCamera.get(), matchCoins_);
    StartSequence(OpenWinViewDelay(kWinViewDelay));
}

// The blocker is up during the wait. The panel only displays sums already credited: 5 coins
// collected and 3 catches at 10 each show a total of 35.
engine::Sequence GameFlow::OpenWinViewDelay(float delay) {
    if (blocker) blocker->SetActive(true);
    co_await engine::Wait(delay);
    if (blocker) blocker->SetActive(false);
    if (winView) {
        if (mode == GameMode::Seek)
            winView->SetRewardSeekMode(caughtHiderCount, rewardPerCatch, collectedCoin,
                                       collectedCoin + caughtHiderCount * rewardPerCatch);
        else
            winView->SetRewardHideMode(rescuedHiderCount, rewardPerRescue, collectedCoin,
                                       collectedCoin + rescuedHiderCount * rewardPerRescue);
        winView->Open();
    }
}
