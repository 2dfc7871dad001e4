// The skin shop: buying, equipping, the change actions on close, page titles and buttons,
// slot pictures and the earning button without an advertisement.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "characters/CharacterManager.h"
#include "characters/CharacterTemplates.h"
#include "engine/audio/audio.h"
#include "engine/core/Transform.h"
#include "engine/render/Texture.h"
#include "engine/ui/ui.h"
#include "level/SkinDef.h"
#include "look/GameClips.h"
#include "profile/UserData.h"
#include "ui/CharacterPreview.h"
#include "ui/SelectionPageView.h"
#include "ui/ShopView.h"
#include "ui/ToastMessage.h"
#include "ui/UnlockBurst.h"

namespace {

// Drives the shop by calling its click handlers directly, on a first-launch profile and a roster
// of three hiders and five seekers, then reads the result from the profile, the slots and the
// preview. Selecting a locked slot only previews it, selecting an owned one equips it, and a
// purchase acts on the slot selected last. Callbacks set by the fixture record each reported
// balance and the equip changes, which are raised on closing. The parameterized suites for page
// slides and purchase effects reuse that fixture.
SkinDef Skin(const char* id, SkinKind kind) {
    SkinDef s;
    s.id = id;
    s.kind = kind;
    return s;
}

class ShopTest : public ::testing::Test {
protected:
    void SetUp() override {
        t.world.MakeCurrent();
        UserData::Load(true);  // first launch: owns hider_1 and seeker_rainbow_blue
        CharacterManager& roster = CharacterManager::Instance();
        // The order fixes the slot numbers used throughout: slot 1 is hider_2, slot 2 is hider_3.
        // The roster is filled before the shop is created from it.
        for (const char* id : {"hider_1", "hider_2", "hider_3"})
            roster.hiderTemplates.push_back(MakeCharacterTemplate(Skin(id, SkinKind::Hider)));
        for (const char* id : {"seeker_rainbow_blue", "seeker_red", "seeker_purple", "seeker_green", "seeker_gold"})
            roster.seekerTemplates.push_back(MakeCharacterTemplate(Skin(id, SkinKind::Seeker)));
        shop = &ShopView::Create(t.world);
        // Keeps the reported balances in order, so the newest is at the back.
        shop->OnCashUpdated = [this](int coin) { shown.push_back(coin); };
        shop->OnHiderIdChange = [this] { ++hiderChanges; };
        shop->OnSeekerIdChange = [this] { ++seekerChanges; };
        t.Step();
    }

    // Dereferences the current profile, so it relies on the load done in SetUp.
    UserData& profile() { return *UserData::current; }
    // Page 0 holds the hiders and page 1 the seekers.
    SelectionPageView& page(int i) { return *shop->pages[i]; }
    engine::ui::Image& slot(int pageIndex, int i) { return *page(pageIndex).selectionButtonImages[i]; }
    // The lock is the slot's first child; adding another child before it would break this helper.
    bool lockShown(int pageIndex, int i) { return slot(pageIndex, i).transform().GetChild(0).gameObject().activeSelf(); }
    // Two signs must agree: the button accepts clicks and its first child, the cover over it, is
    // hidden.
    bool buyUsable() {
        engine::SceneObject& b = *shop->button_Cash_UnlockSkin;
        return b.GetComponent<engine::ui::Button>()->interactable && !b.transform().GetChild(0).gameObject().activeSelf();
    }
    bool unlockButtonsShown() { return shop->unlockButtons->activeSelf(); }
    // The preview model shown for a kind (-1 when none).
    int shownModel(bool seeker) {
        // The avatar is checked before its children, because a child keeps its own active flag
        // while its parent is hidden. The index returned matches the slot number of the skin.
        engine::SceneObject& avatar = seeker ? *shop->characterPreview->seekerAvatar : *shop->characterPreview->hiderAvatar;
        if (!avatar.activeSelf()) return -1;
        for (int i = 0; i < avatar.transform().childCount(); ++i)
            if (avatar.transform().GetChild(i).gameObject().activeSelf()) return i;
        return -1;
    }

    TestWorld t;
    ShopView* shop = nullptr;
    std::vector<int> shown;
    int hiderChanges = 0;
    int seekerChanges = 0;
};

// The price is 100, so this is the lowest balance that can pay. Buying changes the ownership list,
// the balance and the slot's look, but leaves the equipped id alone; equipping takes another tap.
TEST_F(ShopTest, BuyingWithExactlyTheirPriceLeavesZeroCoinsAndUnlocksTheSelectedSlotWithoutEquippingIt) {
    profile().coin = 100;
    shop->Open();
    page(0).SelectId(1);
    EXPECT_TRUE(lockShown(0, 1));
    EXPECT_TRUE(buyUsable()) << "a locked slot can be bought";
    EXPECT_EQ(shownModel(false), 1) << "the tapped skin is previewed";

    shop->ButtonUnlockByCashClicked();
    EXPECT_EQ(profile().coin, 0);
    EXPECT_EQ(shop->textCash->text, "0");
    EXPECT_EQ(shown.back(), 0) << "the start screen hears of the new balance";
    EXPECT_EQ(profile().unlockHiderIds, (std::vector<std::string>{"hider_1", "hider_2"}));
    EXPECT_EQ(profile().currentHiderId.value_or(""), "hider_1") << "bought, not equipped";
    EXPECT_FALSE(lockShown(0, 1));
    EXPECT_FLOAT_EQ(slot(0, 1).color.a, 1.0f);
    EXPECT_FALSE(buyUsable()) << "an owned skin cannot be bought again";
}

// 99 is one coin short. The buy button stays usable all the same, since it depends on the slot
// being locked and not on the balance; the refusal comes from the click.
TEST_F(ShopTest, WithTooFewCoinsTheShopSaysSoAndChangesNothing) {
    profile().coin = 99;
    shop->Open();
    page(0).SelectId(2);
    const int toasts = ToastMessage::count();
    shop->ButtonUnlockByCashClicked();
    EXPECT_EQ(ToastMessage::count(), toasts + 1);
    EXPECT_EQ(ToastMessage::lastMessage(), "!!! NO ENOUGH COIN !!!");
    EXPECT_EQ(profile().coin, 99);
    EXPECT_EQ(profile().unlockHiderIds, (std::vector<std::string>{"hider_1"}));
    EXPECT_TRUE(lockShown(0, 2));
    EXPECT_TRUE(buyUsable());
}

TEST_F(ShopTest, TappingABoughtSkinEquipsItAndClosingReportsTheHiderChangeOnly) {
    profile().coin = 100;
    shop->Open();
    page(0).SelectId(1);
    shop->ButtonUnlockByCashClicked();
    // The same call as before the purchase, but the slot is owned now, so it equips instead of
    // only previewing.
    page(0).SelectId(1);
    EXPECT_EQ(profile().currentHiderId.value_or(""), "hider_2");
    EXPECT_EQ(page(0).currentId, "hider_2");
    shop->Close();
    EXPECT_EQ(hiderChanges, 1);
    EXPECT_EQ(seekerChanges, 0);
    EXPECT_FALSE(shop->isOpen());
    EXPECT_FALSE(shop->characterPreview->gameObject().activeSelf());
}

// What counts is the equipped skin at closing against the one at opening, not the number of taps:
// going to hider_2 and back to hider_1 reports nothing.
TEST_F(ShopTest, ClosingRaisesTheChangeActionsOnlyForKindsWhoseEquippedSkinChanged) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> taps;  // (page, slot) in order
        int hiderChanges, seekerChanges;
    };
    const std::vector<Case> cases = {
        {"nothing tapped", {}, 0, 0},
        {"a locked slot only previewed", {{0, 2}}, 0, 0},
        {"another seeker equipped", {{1, 1}}, 0, 1},
        {"a hider equipped, then the previous one again", {{0, 1}, {0, 0}}, 0, 0},
        {"both kinds changed", {{0, 1}, {1, 2}}, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One shop serves all the cases, so ownership, equipped ids and counters are put back
        // before each opening.
        profile().unlockHiderIds = {"hider_1", "hider_2"};
        profile().unlockSeekerIds = {"seeker_rainbow_blue", "seeker_red", "seeker_purple"};
        profile().currentHiderId = "hider_1";
        profile().currentSeekerId = "seeker_rainbow_blue";
        hiderChanges = seekerChanges = 0;
        shop->Open();
        // Opening lands on page 0, so the walk starts there.
        int at = 0;
        for (auto [p, s] : c.taps) {
            // With two pages a single click reaches the other one; no click is made when the tap
            // is on the page already shown.
            if (p != at) p > at ? shop->NextPageClicked() : shop->PrevPageClicked();
            at = p;
            page(p).SelectId(s);
        }
        shop->Close();
        EXPECT_EQ(hiderChanges, c.hiderChanges);
        EXPECT_EQ(seekerChanges, c.seekerChanges);
    }
}

// Only the page buttons write the title, using the name of the page they lead to. Opening leaves
// the text as it was, which the marker texts "SKINS" and "KEPT" make visible.
TEST_F(ShopTest, ThePageTitleNamesThePageLeftAndTheFirstOpeningKeepsTheScenesTitle) {
    shop->namePage->SetText("SKINS");
    shop->Open();
    EXPECT_EQ(shop->currentPage(), 0);
    EXPECT_EQ(shop->namePage->text, "SKINS");
    EXPECT_FALSE(shop->buttonPrevPage->activeSelf());
    EXPECT_TRUE(shop->buttonNextPage->activeSelf());

    shop->NextPageClicked();
    EXPECT_EQ(shop->namePage->text, "SEEKER");
    EXPECT_TRUE(page(1).gameObject().activeSelf());
    EXPECT_FALSE(page(0).gameObject().activeSelf());
    EXPECT_TRUE(shop->buttonPrevPage->activeSelf());
    EXPECT_FALSE(shop->buttonNextPage->activeSelf());
    // The marker dot is moved onto the dot of the current page, so their positions must be equal.
    EXPECT_EQ(shop->selectionDot->rectTransform().anchoredPosition, shop->dotImages[1]->rectTransform().anchoredPosition);
    EXPECT_EQ(shownModel(true), 0) << "the equipped seeker is previewed";

    shop->PrevPageClicked();
    EXPECT_EQ(shop->namePage->text, "HIDER");

    // Opening again on page 0 re-runs the page but does not re-title it.
    shop->Close();
    shop->namePage->SetText("KEPT");
    shop->Open();
    EXPECT_EQ(shop->namePage->text, "KEPT");
    EXPECT_TRUE(page(0).gameObject().activeSelf());
}

// The full-unlock flag is worked out when a page is shown, and a purchase does not refresh it. The
// buttons therefore remain after the last hider is bought and go away once the player leaves the
// page and returns.
TEST_F(ShopTest, BuyingTheLastLockedSkinHidesTheUnlockButtonsOnlyWhenThePageIsShownAgain) {
    profile().coin = 300;
    profile().unlockHiderIds = {"hider_1", "hider_2"};
    shop->Open();
    EXPECT_TRUE(unlockButtonsShown());
    page(0).SelectId(2);
    shop->ButtonUnlockByCashClicked();
    EXPECT_EQ(profile().unlockHiderIds.back(), "hider_3");
    EXPECT_TRUE(unlockButtonsShown()) << "the page's full-unlock flag is as of its opening";

    shop->NextPageClicked();
    EXPECT_TRUE(unlockButtonsShown()) << "the seeker page still has locked skins";
    shop->PrevPageClicked();
    EXPECT_FALSE(unlockButtonsShown());
    EXPECT_TRUE(page(0).isFullUnlocked);
}

// Picture paths count from 1 while slots count from 0, so slot 2 uses the path starting with "3_".
// Seeker paths consist of the number alone.
TEST_F(ShopTest, SlotsShowTheirPicturesFromTheResourcePathsFadedWhileLocked) {
    shop->Open();
    ResourceStore& store = ResourceStore::Of(t.world);
    for (const char* path : {"AvatarHider/1_Character_Hider_1(Clone)", "AvatarHider/3_Character_Hider_3(Clone)",
                             "AvatarSeeker/1", "AvatarSeeker/5"})
        EXPECT_TRUE(store.Has(path)) << path;
    // Compares the texture objects themselves: the slot shares the stored picture and does not
    // hold a copy.
    EXPECT_EQ(slot(0, 2).sprite.texture, store.Load("AvatarHider/3_Character_Hider_3(Clone)"));
    EXPECT_EQ(slot(0, 0).gameObject().name(), "hider_1");
    EXPECT_FLOAT_EQ(slot(0, 0).color.a, 1.0f);
    EXPECT_FALSE(lockShown(0, 0));
    // Locked slots are drawn at about a fifth of full opacity, 50 / 255.
    EXPECT_FLOAT_EQ(slot(0, 1).color.a, 50.0f / 255.0f);
    EXPECT_TRUE(lockShown(0, 1));
    EXPECT_EQ(shop->previewTexture()->width(), 256);
    EXPECT_EQ(shop->previewTexture()->depthBits(), 16);
    EXPECT_EQ(shop->rawImage->texture, shop->previewTexture());
}

// A page derives its kind from the name of its scene object, so renaming that object switches the
// list it consults. After the rename even hider_1 counts as locked.
TEST_F(ShopTest, OwnershipIsReadFromTheHiderListOnlyOnThePageNamedPage0) {
    EXPECT_EQ(page(0).kind(), "hider");
    EXPECT_EQ(page(1).kind(), "seeker");
    page(0).gameObject().SetName("HiderPage");
    EXPECT_EQ(page(0).kind(), "seeker");
    // The lock marks change only when the buttons are updated, so the new name needs this call to
    // show.
    page(0).UpdateSelectButtons();
    EXPECT_TRUE(lockShown(0, 0)) << "hider_1 is not in the seeker list";
    EXPECT_FALSE(page(0).isFullUnlocked);
}

// This fixture starts no ad service, so the click finds nothing to play and must leave the 40
// coins untouched.
TEST_F(ShopTest, EarningWithoutAReadyAdvertisementShowsTheToastAndPaysNothing) {
    profile().coin = 40;
    shop->Open();
    shop->ButtonUnlockByAdsClicked();
    EXPECT_EQ(ToastMessage::lastMessage(), "Rewarded video is not ready");
    EXPECT_EQ(profile().coin, 40);
}

}  // namespace

namespace {

// Switching pages: the page entered slides in from the side it comes from and always comes
// to rest where the page normally sits, however quickly the player switches.
struct SlideCase {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    std::vector<int> switches;  // +1 next, -1 previous, each half a slide after the last
    int restingPage;
};

// Uses WithParamInterface because ShopTest already derives from the test base class; TestWithParam
// would bring in a second one.
class ShopPageSlide : public ShopTest, public ::testing::WithParamInterface<SlideCase> {};

TEST_P(ShopPageSlide, TheEnteredPageComesToRestAtItsNormalPlace) {
    const SlideCase& c = GetParam();
    shop->Open();
    t.Step();
    // Taken while page 0 is at rest. Both pages share this place, so it also serves as the
    // reference when page 1 is the last one entered.
    const engine::ui::Rect home = engine::ui::RectOf(page(0).gameObject()).ScreenBounds();
    for (int step : c.switches) {
        // Read before the click, because the side of entry follows from comparing the old and new
        // page numbers.
        const int from = shop->currentPage();
        step > 0 ? shop->NextPageClicked() : shop->PrevPageClicked();
        t.Step();
        // It starts off to the side it comes from.
        const float x = engine::ui::RectOf(page(shop->currentPage()).gameObject()).anchoredPosition.x;
        // A higher page enters from the right with x above 0, a lower one from the left with x
        // below 0.
        EXPECT_EQ(x > 0.0f, shop->currentPage() > from) << "page " << shop->currentPage() << " at " << x;
        EXPECT_NE(x, 0.0f);
        // Half a slide only, so that the next switch interrupts one still in motion.
        t.RunFor(ShopView::kPageSlideSeconds * 0.5);
    }
    t.RunFor(ShopView::kPageSlideSeconds + 0.1);
    ASSERT_EQ(shop->currentPage(), c.restingPage);
    engine::ui::RectTransform& rt = engine::ui::RectOf(page(c.restingPage).gameObject());
    EXPECT_EQ(rt.anchoredPosition, engine::Vec2(0.0f));
    const engine::ui::Rect now = rt.ScreenBounds();
    EXPECT_NEAR(now.min.x, home.min.x, 1e-3f);
    EXPECT_NEAR(now.min.y, home.min.y, 1e-3f);
    EXPECT_NEAR(now.size.x, home.size.x, 1e-3f);
    // With two pages, 1 - index is the other page.
    EXPECT_FALSE(page(1 - c.restingPage).gameObject().activeSelf()) << "the page left is hidden";

    // Closing mid-slide and opening again shows page 0 in place at once.
    shop->NextPageClicked();
    shop->PrevPageClicked();
    shop->Close();
    // No frame runs between this and the check, so opening itself must put the page in place
    // instead of leaving it to a slide.
    shop->Open();
    EXPECT_EQ(engine::ui::RectOf(page(0).gameObject()).anchoredPosition, engine::Vec2(0.0f));
}

INSTANTIATE_TEST_SUITE_P(Switches, ShopPageSlide,
                         ::testing::Values(SlideCase{"to_the_seekers", {+1}, 1},
                                           SlideCase{"there_and_back", {+1, -1}, 0},
                                           SlideCase{"back_and_forth_mid_slide", {+1, -1, +1}, 1}),
                         [](const auto& test) { return std::string(test.param.name); });

// Buying a skin plays its reward: the burst with its sound and a spin of the preview model;
// a purchase that does not happen plays nothing.
struct UnlockCase {
    const char* name;
    int coins;
    // Expected outcome; each effect check compares against it, so one test body covers both a
    // purchase and a refusal.
    bool bought;
};

class ShopUnlockEffect : public ShopTest, public ::testing::WithParamInterface<UnlockCase> {};

TEST_P(ShopUnlockEffect, PlaysOnlyForASkinBought) {
    const UnlockCase& c = GetParam();
    auto& audio = engine::audio::AudioSystem::Of(t.world);
    // Sounds are compared as a difference, so only those caused by this test count.
    const int soundsBefore = audio.PlayCount(look::clips::kUnlock);
    profile().coin = c.coins;
    shop->Open();
    page(0).SelectId(2);  // a locked hider: previewed, no effect yet
    EXPECT_FALSE(shop->unlockEffect->isPlaying());
    EXPECT_FALSE(shop->characterPreview->isSpinning());

    shop->ButtonUnlockByCashClicked();
    EXPECT_EQ(shop->unlockEffect->isPlaying(), c.bought);
    EXPECT_EQ(shop->characterPreview->isSpinning(), c.bought);
    EXPECT_EQ(audio.PlayCount(look::clips::kUnlock) - soundsBefore, c.bought ? 1 : 0);
    // A refused purchase starts no spin, so there is nothing left to measure.
    if (!c.bought) return;

    // The model makes one whole extra turn besides its slow one, then the burst is gone.
    engine::SceneObject& avatar = *shop->characterPreview->hiderAvatar;
    const engine::Vec3 before = avatar.transform().localEulerAngles();
    // One frame beyond the spin, so that it has certainly ended when checked.
    const double spinFor = CharacterPreview::kSpinSeconds + t.frameTime;
    t.RunFor(spinFor);
    EXPECT_FALSE(shop->characterPreview->isSpinning());
    const float slow = shop->characterPreview->turnSpeed * static_cast<float>(spinFor);
    // The whole extra turn drops out modulo 360, leaving the slow rotation to compare. Adding 720
    // keeps the value positive: from 350 to 10 degrees the difference is -340, which becomes 380
    // and then 20.
    const float turned = std::fmod(avatar.transform().localEulerAngles().y - before.y + 720.0f, 360.0f);
    EXPECT_NEAR(turned, std::fmod(slow, 360.0f), 4.0f);
    // The burst may last slightly longer than the spin, so it gets a little more time.
    t.RunFor(0.2);
    EXPECT_FALSE(shop->unlockEffect->isPlaying());
}

INSTANTIATE_TEST_SUITE_P(Purchases, ShopUnlockEffect,
                         ::testing::Values(UnlockCase{"bought", 100, true}, UnlockCase{"too_few_coins", 99, false}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
