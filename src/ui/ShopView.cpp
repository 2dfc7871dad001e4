/*
 * Builds the skin shop in code and runs its paging, previewing, buying and equipping. Create lays
 * out the screen, and the slots follow once the character roster has entries, from Start or at the
 * latest a later Open. Taps, page openings and purchases all reach OnSelect through each page's
 * OnSelectId; it compares the id with the profile's owned list and decides whether to equip,
 * preview or unlock. The profile in UserData::current is the shared state, read afresh by each
 * operation because it may be absent. Close compares the equipped ids with those noted by Open and
 * reports the changes.
 */
#include "ui/ShopView.h"

#include <algorithm>
#include <optional>

#include "characters/CharacterManager.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/render.h"
#include "engine/tween/Tween.h"
#include "engine/ui/ui.h"
#include "profile/UserData.h"
#include "services/AdManager.h"
#include "services/Tracker.h"
#include "ui/CharacterPreview.h"
#include "ui/ScreenKit.h"
#include "ui/SelectionPageView.h"
#include "ui/ToastMessage.h"
#include "ui/UnlockBurst.h"

using namespace engine::ui;
using engine::render::colors::Hex;
using engine::Vec2;

namespace {

constexpr int kSortOrder = 30;
constexpr int kPageCount = 2;
constexpr int kSlotsPerRow = 3;
constexpr float kCardSize = 230;
constexpr float kCardSpacingX = 262;
// Cards of 230 units at these steps leave gaps of 32 across and 28 down. Three columns take 2 *
// 262 + 230 = 754 of the page's 900 units, and two rows take 258 + 230 = 488 of its 520.
constexpr float kCardSpacingY = 258;
constexpr float kPreviewCard = 540;

bool Contains(const std::vector<std::string>& ids, const std::string& id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

RectTransform& RectOfButton(Button& b) { return *b.gameObject().GetComponent<RectTransform>(); }

// A vertical two-colour gradient, top to bottom.
std::shared_ptr<engine::render::Texture> Gradient(engine::render::Color top, engine::render::Color bottom) {
    // One pixel of width is enough because the colour changes only with height and the picture is
    // stretched over the screen.
    auto tex = std::make_shared<engine::render::Texture>(1, 64);
    for (int y = 0; y < 64; ++y) {
        // Dividing by 63 and not 64 makes the last row reach exactly 1, so both end colours appear
        // unmixed.
        const float t = y / 63.0f;  // row 0 is the bottom
        engine::Vec4 c = glm::mix(engine::Vec4(bottom), engine::Vec4(top), t);
        tex->pixels().SetPixel(0, y, glm::u8vec4(glm::clamp(c, 0.0f, 1.0f) * 255.0f));
    }
    // The pixels are written on the CPU side first; Apply comes after the loop so that the whole
    // gradient is handed over in one go.
    tex->Apply();
    return tex;
}

// A round icon button (arrows, back).
Button& RoundButton(RectTransform& parent, const char* name, const char* glyph, engine::render::Color color, Vec2 anchor,
                    Vec2 pos, float size) {
    Button& b = CreateButton(parent, name, glyph, color);
    RectTransform& rt = RectOfButton(b);
    rt.SetAnchor(anchor);
    rt.anchoredPosition = pos;
    rt.SetSize(Vec2(size));
    Image& img = *b.gameObject().GetComponent<Image>();
    img.shape = ImageShape::Circle;
    img.outlineWidth = 6;
    img.outlineColor = Hex(0xffffff);
    img.shadowOffset = {0, -8};
    // The glyph scales with the button: a size of 120 gives a font size of 57.6.
    if (Text* t = b.gameObject().GetComponentInChildren<Text>()) t->fontSize = size * 0.48f;
    return b;
}

// A big bottom button: a caption above a coin amount. When `disabledLook` is set the
// button's first child is a grey cover shown while the button cannot be used.
Button& OfferButton(RectTransform& parent, const char* name, engine::render::Color color, engine::render::Color rim,
                    const char* caption, const char* amount, const char* mark, float x, bool disabledLook) {
    Image& img = CreateImage(parent, name, color, ImageShape::RoundedRectangle);
    RectTransform& rt = img.rectTransform();
    rt.anchoredPosition = {x, 0};
    rt.SetSize({450, 180});
    img.cornerRadius = 48;
    img.outlineWidth = 7;
    img.outlineColor = rim;
    img.shadowOffset = {0, -12};
    Button& b = rt.gameObject().AddComponent<Button>();
    // The cover has to be created before the caption, coin and amount. That makes it child 0,
    // which is where SetBuyButtonUsable looks for it, and lets the texts draw on top of the grey.
    if (disabledLook) {
        // Covers the colour and its rim, so nothing of the usable look shows through.
        Image& cover = CreateImage(rt, "Disabled", Hex(0x8a8fa8), ImageShape::RoundedRectangle);
        cover.rectTransform().Stretch();
        cover.cornerRadius = 48;
        cover.outlineWidth = 7;
        cover.outlineColor = Hex(0x6b7088);
        cover.raycastTarget = false;
        cover.gameObject().SetActive(false);
    }
    Text& cap = CreateText(rt, "Caption", caption, 44, Hex(0xffffff));
    cap.rectTransform().anchoredPosition = {0, 42};
    cap.rectTransform().SetSize({400, 60});
    cap.outlineWidth = 3;
    cap.outlineColor = Hex(0x000000, 0.3f);
    Image& coin = CreateImage(rt, "Coin", Hex(0xffc83d), ImageShape::Coin);
    coin.rectTransform().anchoredPosition = {-72, -30};
    coin.rectTransform().SetSize({66, 66});
    coin.raycastTarget = false;
    Text& value = CreateText(rt, "Amount", amount, 66, Hex(0xffffff));
    value.rectTransform().anchoredPosition = {40, -30};
    value.rectTransform().SetSize({200, 80});
    value.outlineWidth = 4;
    value.outlineColor = Hex(0x000000, 0.3f);
    if (mark) {
        Image& badge = CreateImage(rt, "AdBadge", Hex(0xffffff), ImageShape::Circle);
        badge.rectTransform().SetAnchor({0, 1});
        badge.rectTransform().anchoredPosition = {26, -26};
        badge.rectTransform().SetSize({78, 78});
        badge.shadowOffset = {0, -5};
        badge.raycastTarget = false;
        Text& play = CreateText(badge.rectTransform(), "Play", mark, 40, color);
        play.rectTransform().Stretch(6, 0, 0, 0);
    }
    return b;
}

}  // namespace

ShopView& ShopView::Create(engine::World& world) {
    Canvas& canvas = CreateCanvas(world, "ShopView", kSortOrder);
    // Everything visible hangs under this one object, so the shop is shown and hidden by switching
    // it while the view on the canvas stays active.
    RectTransform& root = screenkit::FullScreen(canvas.rectTransform(), "Screen");

    RawImage& back = CreateElement(root, "Background").gameObject().AddComponent<RawImage>();
    back.rectTransform().Stretch();
    back.texture = Gradient(Hex(0x58a6ff), Hex(0x8a63f0));  // catches the pointer: nothing behind reacts

    // Top bar: back button and balance.
    Button& close = RoundButton(root, "BtnClose", "\u2715", Hex(0xff5a5f), {0, 1}, {110, -115}, 120);
    Image& cashBox = CreateImage(root, "CashBox", Hex(0x1d2045, 0.55f), ImageShape::RoundedRectangle);
    cashBox.rectTransform().SetAnchor({1, 1});
    // With anchor and pivot on the right, the box's right edge stays 40 units from the screen's
    // edge whatever the screen's width.
    cashBox.rectTransform().pivot = {1, 0.5f};
    cashBox.rectTransform().anchoredPosition = {-40, -115};
    cashBox.rectTransform().SetSize({330, 110});
    cashBox.cornerRadius = 55;
    cashBox.raycastTarget = false;
    Image& coin = CreateImage(cashBox.rectTransform(), "Coin", Hex(0xffc83d), ImageShape::Coin);
    coin.rectTransform().SetAnchor({0, 0.5f});
    coin.rectTransform().anchoredPosition = {58, 0};
    coin.rectTransform().SetSize({84, 84});
    coin.raycastTarget = false;
    Text& cash = screenkit::Label(cashBox.rectTransform(), "TextCash", "0", 62, {1, 0.5f}, {-30, 0}, {200, 90});
    cash.rectTransform().pivot = {1, 0.5f};
    cash.horizontalAlign = HorizontalAlign::Right;

    // Title with the page arrows.
    Text& page = screenkit::Label(root, "NamePage", "HIDER", 104, {0.5f, 1}, {0, -265}, {600, 140});
    page.outlineWidth = 7;
    page.outlineColor = Hex(0x2b2270, 0.85f);
    page.shadowOffset = {0, -8};
    // The arrows' inner edges lie at 400 - 60 = 340 units from the centre, 40 units clear of the
    // title, whose box reaches 300 to each side.
    Button& prev = RoundButton(root, "BtnPrevPage", "\u25C0", Hex(0xffb020), {0.5f, 1}, {-400, -265}, 120);
    Button& next = RoundButton(root, "BtnNextPage", "\u25B6", Hex(0xffb020), {0.5f, 1}, {400, -265}, 120);

    // The live preview on a white card.
    Image& card = CreateImage(root, "PreviewCard", Hex(0xffffff), ImageShape::RoundedRectangle);
    card.rectTransform().SetAnchor({0.5f, 1});
    card.rectTransform().anchoredPosition = {0, -635};
    card.rectTransform().SetSize(Vec2(kPreviewCard));
    card.cornerRadius = 60;
    card.shadowOffset = {0, -16};
    card.shadowColor = Hex(0x1d1450, 0.35f);
    card.raycastTarget = false;
    RawImage& picture = CreateElement(card.rectTransform(), "RawImage").gameObject().AddComponent<RawImage>();
    // The inset of 18 units on each side leaves a 504-unit square. It must stay square because the
    // preview texture is square too, or the model would look stretched.
    picture.rectTransform().Stretch(18, 18, 18, 18);
    picture.raycastTarget = false;
    // Behind the card: a glow round it and stars shooting out past its edges, the model in
    // front in full view while it spins.
    UnlockBurst& burst = UnlockBurst::Create(root, kPreviewCard + 260);
    RectTransform& burstRect = RectOf(burst.gameObject());
    burstRect.SetAnchor({0.5f, 1});
    burstRect.anchoredPosition = card.rectTransform().anchoredPosition;
    // Taking over the card's sibling index pushes the card one place later, so the card draws
    // directly over the effect.
    burst.transform().SetSiblingIndex(card.transform().GetSiblingIndex());

    // Page dots.
    RectTransform& dots = CreateElement(root, "Dots");
    dots.SetAnchor({0.5f, 1});
    dots.anchoredPosition = {0, -945};
    std::vector<engine::Ref<Image>> dotImages;
    for (int i = 0; i < kPageCount; ++i) {
        Image& dot = CreateImage(dots, "Dot" + std::to_string(i), Hex(0xffffff, 0.45f), ImageShape::Circle);
        // Centres the row of dots round 0 in steps of 60: with two pages they sit at -30 and 30.
        dot.rectTransform().anchoredPosition = {(i - (kPageCount - 1) * 0.5f) * 60.0f, 0};
        dot.rectTransform().SetSize({30, 30});
        dot.raycastTarget = false;
        dotImages.emplace_back(&dot);
    }
    Image& selectionDot = CreateImage(dots, "SelectionDot", Hex(0xffffff), ImageShape::Circle);
    selectionDot.rectTransform().SetSize({40, 40});
    selectionDot.outlineWidth = 4;
    selectionDot.outlineColor = Hex(0xffb020);
    selectionDot.raycastTarget = false;

    // The two pages of slots on a shelf; the slots themselves come with BuildSlots.
    Image& shelf = CreateImage(root, "Shelf", Hex(0xffffff, 0.16f), ImageShape::RoundedRectangle);
    shelf.rectTransform().SetAnchor({0.5f, 1});
    // The shelf spans 970 to 1510 units below the top. At the minimum height of 1770 the unlock
    // buttons begin at 1770 - 240 = 1530, so only 20 units are left between them; making either
    // taller needs space from elsewhere.
    shelf.rectTransform().anchoredPosition = {0, -1240};
    shelf.rectTransform().SetSize({940, 540});
    shelf.cornerRadius = 56;
    shelf.outlineWidth = 5;
    shelf.outlineColor = Hex(0xffffff, 0.3f);
    shelf.raycastTarget = false;
    RectTransform& pagesArea = CreateElement(root, "Pages");
    pagesArea.SetAnchor({0.5f, 1});
    pagesArea.anchoredPosition = {0, -1240};
    pagesArea.SetSize({900, 520});
    std::vector<engine::Ref<SelectionPageView>> pages;
    for (int i = 0; i < kPageCount; ++i) {
        // The name is more than a label: the page view compares it with "Page_0" to decide which
        // ownership list applies, so renaming these objects would change what counts as owned.
        RectTransform& p = CreateElement(pagesArea, "Page_" + std::to_string(i));
        p.Stretch();
        Image& frame = CreateImage(p, "SelectedImage", Hex(0xffd23d), ImageShape::RoundedRectangle);
        // The frame is 36 units larger than a card, so an 18-unit rim shows round the selected
        // one.
        frame.rectTransform().SetSize(Vec2(kCardSize + 36));
        frame.cornerRadius = 52;
        frame.outlineWidth = 6;
        frame.outlineColor = Hex(0xffffff);
        frame.shadowOffset = {0, -8};
        frame.raycastTarget = false;
        auto& view = p.gameObject().AddComponentWith<SelectionPageView>([&](SelectionPageView& v) {
            // Page 0 holds the hiders and page 1 the seekers. BuildSlots, ChangePage and OnSelect
            // rely on this order as well.
            v.isSeeker = i == 1;
            v.selectedImage = &frame;
        });
        // Pages start hidden; ChangePage activates the one being shown.
        p.gameObject().SetActive(false);
        pages.emplace_back(&view);
    }

    // Earning and buying, along the bottom: the whole shop fits 1770 units of height (a
    // 1080 x 1920 screen less a banner).
    RectTransform& unlock = CreateElement(root, "UnlockButtons");
    unlock.SetAnchor({0.5f, 0});
    unlock.anchoredPosition = {0, 150};
    unlock.SetSize({960, 180});
    // The amounts on both buttons are fixed texts. They must be changed together with kAdReward
    // and kSkinPrice, which decide what is really added or taken.
    Button& byAds = OfferButton(unlock, "BtnUnlockByAds", Hex(0xb05cff), Hex(0x7b2fd0), "FREE", "+100", "\u25B6", -245, false);
    Button& byCash = OfferButton(unlock, "Button_Cash_UnlockSkin", Hex(0x3ecf6e), Hex(0x22994a), "UNLOCK", "100", nullptr, 245, true);

    auto& preview = CharacterPreview::Create(world);
    // The references are set in the initializer because OnCreate connects the preview texture and
    // the page callbacks through them.
    ShopView& view = canvas.gameObject().AddComponentWith<ShopView>([&](ShopView& v) {
        v.characterPreview = &preview;
        v.textCash = &cash;
        v.rawImage = &picture;
        v.namePage = &page;
        v.buttonNextPage = &next.gameObject();
        v.buttonPrevPage = &prev.gameObject();
        v.unlockButtons = &unlock.gameObject();
        v.pages = pages;
        v.dotImages = dotImages;
        v.selectionDot = &selectionDot;
        v.button_Cash_UnlockSkin = &byCash.gameObject();
        v.unlockEffect = &burst;
        v.screen = &root.gameObject();
        v.buttonClose = &close;
    });
    engine::Ref<ShopView> self(&view);
    auto bind = [self](Button& b, void (ShopView::*op)()) {
        // The Ref is tested on each click, so a listener that outlives the shop does nothing.
        b.onClick.AddListener([self, op] {
            if (self) (self.get()->*op)();
        });
    };
    bind(close, &ShopView::Close);
    bind(prev, &ShopView::PrevPageClicked);
    bind(next, &ShopView::NextPageClicked);
    bind(byCash, &ShopView::ButtonUnlockByCashClicked);
    bind(byAds, &ShopView::ButtonUnlockByAdsClicked);
    root.gameObject().SetActive(false);
    return view;
}

void ShopView::OnCreate() {
    // One texture links the two sides of the preview: the preview camera draws into it and the
    // card's picture shows it.
    previewTargetTexture = std::make_shared<engine::render::RenderTexture>(kPreviewSize, kPreviewSize, kPreviewDepthBits);
    if (rawImage) rawImage->texture = previewTargetTexture;
    if (characterPreview && characterPreview->camera) characterPreview->camera->targetTexture = previewTargetTexture;
    engine::Ref<ShopView> self(this);
    for (int i = 0; i < static_cast<int>(pages.size()) && i < kPageCount; ++i) {
        if (!pages[i]) continue;
        // Each callback captures its page's index, because the id alone does not tell OnSelect
        // whether a hider or a seeker was chosen.
        pages[i]->OnSelectId = [self, i](bool unlock, const std::string& id, int index) {
            if (self) self->OnSelect(i, unlock, id, index);
        };
    }
}

// The roster may still be empty at this point, in which case nothing is built and Open tries
// again.
void ShopView::Start() { EnsureSlots(); }

void ShopView::OnDestroy() {
    // The picture and the camera were given this texture too, so it is released explicitly instead
    // of waiting for the last holder to let go.
    if (previewTargetTexture) previewTargetTexture->Release();
    previewTargetTexture.reset();
}

void ShopView::EnsureSlots() {
    if (slotsBuilt_) return;
    CharacterManager& roster = CharacterManager::Instance();
    // One filled list is enough to go ahead. After that slotsBuilt_ blocks another build through
    // this method, so both lists should be complete by the time either has an entry.
    if (roster.hiderTemplates.empty() && roster.seekerTemplates.empty()) return;  // not filled yet
    std::vector<std::string> hiders, seekers;
    for (const auto& t : roster.hiderTemplates) hiders.push_back(t.name());
    for (const auto& t : roster.seekerTemplates) seekers.push_back(t.name());
    BuildSlots(hiders, seekers, roster);
}

void ShopView::BuildSlots(const std::vector<std::string>& hiderIds, const std::vector<std::string>& seekerIds,
                          CharacterManager& roster) {
    // Comes first because the equipped ids copied onto the pages below are read from the loaded
    // profile.
    UserData::Load(false);
    const UserData* profile = UserData::current.get();
    // The picture paths per page, gathered in slot order for the portraits rendered at the end.
    std::vector<std::string> paths[kPageCount];
    for (int p = 0; p < kPageCount && p < static_cast<int>(pages.size()); ++p) {
        SelectionPageView* page = pages[p].get();
        if (!page) continue;
        const std::vector<std::string>& ids = p == 0 ? hiderIds : seekerIds;
        // Each slot sits on its card: the card goes with it.
        for (auto& old : page->selectionButtonImages)
            if (old) {
                RectTransform* card = RectOf(old->gameObject()).parentRect();
                // Falls back to the slot alone if it has no parent rectangle.
                world().Destroy(card ? card->gameObject() : old->gameObject());
            }
        page->selectionButtonImages.clear();
        RectTransform& area = *page->gameObject().GetComponent<RectTransform>();
        const int n = static_cast<int>(ids.size());
        // Rounds up, so a partly filled row counts: five ids give (5 + 2) / 3 = 2 rows.
        const int rows = (n + kSlotsPerRow - 1) / kSlotsPerRow;
        for (int i = 0; i < n; ++i) {
            const int row = i / kSlotsPerRow;
            // The last row may be short and is centred by its own count. For slot 4 of 5: row 1,
            // two cards in the row, x = (1 - 0.5) * 262 = 131 and y = (0.5 - 1) * 258 = -129.
            const int inRow = std::min(kSlotsPerRow, n - row * kSlotsPerRow);
            const float x = (i % kSlotsPerRow - (inRow - 1) * 0.5f) * kCardSpacingX;
            const float y = ((rows - 1) * 0.5f - row) * kCardSpacingY;
            Image& card = CreateImage(area, "Card" + std::to_string(i), Hex(0xffffff), ImageShape::RoundedRectangle);
            RectOf(card.gameObject()).anchoredPosition = {x, y};
            RectOf(card.gameObject()).SetSize(Vec2(kCardSize));
            card.cornerRadius = 40;
            card.outlineWidth = 6;
            card.outlineColor = Hex(0x5a4fcf, 0.55f);
            card.shadowOffset = {0, -8};
            card.shadowColor = Hex(0x1d1450, 0.3f);
            card.raycastTarget = false;
            // The object is named after the skin id because the page view takes the id from that
            // name.
            Image& slot = CreateImage(RectOf(card.gameObject()), ids[i], Hex(0xffffff));
            RectOf(slot.gameObject()).Stretch(16, 16, 16, 16);
            // Must remain the slot's first child, since the page view finds the lock icon by that
            // position.
            Image& lock = CreateImage(RectOf(slot.gameObject()), "Lock", Hex(0xffc83d), ImageShape::Lock);
            RectOf(lock.gameObject()).SetSize({90, 108});
            lock.outlineWidth = 5;
            lock.outlineColor = Hex(0x7a4a00, 0.8f);
            lock.shadowOffset = {0, -6};
            lock.raycastTarget = false;
            Button& b = slot.gameObject().AddComponent<Button>();
            b.pressedScale = 0.9f;
            engine::Ref<SelectionPageView> pageRef(page);
            // The listener keeps the slot's index, so the order of selectionButtonImages has to
            // match the order in which the listeners are made.
            b.onClick.AddListener([pageRef, i] {
                if (pageRef) pageRef->SelectId(i);
            });
            page->selectionButtonImages.emplace_back(&slot);
            // One path is added for each id even if it is empty, so position i in the paths and in
            // the ids is the same skin.
            paths[p].push_back(page->AvatarPath(i));
        }
        // The frame is meant to show as a rim round a card, so it goes behind all the cards of its
        // page.
        if (page->selectedImage) page->selectedImage->transform().SetAsFirstSibling();
        // With nothing equipped the page's id becomes an empty string; without a profile it keeps
        // its former value.
        if (profile) page->currentId = (p == 0 ? profile->currentHiderId : profile->currentSeekerId).value_or("");
    }
    if (characterPreview) {
        // The models come first, since the portraits are made from them. The slots later load
        // their pictures by the same paths when a page is drawn.
        characterPreview->BuildModels(hiderIds, seekerIds, roster);
        characterPreview->RenderPortraits(paths[0], paths[1]);
    }
    slotsBuilt_ = true;
}

void ShopView::Open() {
    // Runs before the profile pointer is taken, because a first build loads the profile.
    EnsureSlots();
    UserData* profile = UserData::current.get();
    if (screen) screen->SetActive(true);
    if (characterPreview) {
        characterPreview->gameObject().SetActive(true);
        characterPreview->ShowAvatarAwake();
    }
    // Noted so that Close can tell whether the visit changed the equipped skins. An unset id is
    // kept as an empty string, and Close converts in the same way before comparing.
    previousHiderId = profile ? profile->currentHiderId.value_or("") : "";
    previousSeekerId = profile ? profile->currentSeekerId.value_or("") : "";
    RefreshBalance();
    // A slide cut short by closing ends here: the pages open in their places.
    for (int i = 0; i < static_cast<int>(pages.size()); ++i)
        if (pages[i]) SlidePageIn(i, -1);
    ChangePage(0);
    screenkit::ReportScreen("ShopView");
}

void ShopView::Close() {
    if (characterPreview) characterPreview->gameObject().SetActive(false);
    // The shop is hidden before the change callbacks run, so their work happens with the screen
    // already gone.
    if (screen) screen->SetActive(false);
    UserData* profile = UserData::current.get();
    if (!profile) return;
    // Only the end result counts: equipping another skin and going back to the first raises
    // nothing. Hider and seeker are compared separately, so a visit can raise none, one or both.
    if (profile->currentHiderId.value_or("") != previousHiderId && OnHiderIdChange) OnHiderIdChange();
    if (profile->currentSeekerId.value_or("") != previousSeekerId && OnSeekerIdChange) OnSeekerIdChange();
}

bool ShopView::isOpen() const { return screen && screen->activeSelf(); }

void ShopView::NextPageClicked() { ChangePage(pageIndex + 1); }

void ShopView::PrevPageClicked() { ChangePage(pageIndex - 1); }

void ShopView::ChangePage(int n) {
    const int count = static_cast<int>(pages.size());
    // The arrows simply ask for the neighbouring page, and this is the one place where a page
    // number is checked. A bad number changes nothing but the log.
    if (n < 0 || n >= count || !pages[n]) {
        engine::Log::Warn("ShopView: there is no page {} (the shop has {}); the page stays {}", n, count, pageIndex);
        return;
    }
    // Asking for the page already shown is allowed: it skips the slide and the title but still
    // runs OnOpen, which refreshes the slots.
    const bool entering = n != pageIndex;
    if (entering) {
        if (pageIndex >= 0 && pageIndex < count && pages[pageIndex]) pages[pageIndex]->gameObject().SetActive(false);
        if (namePage) {
            // pageIndex still holds the page being left here, so leaving page 0 shows the seeker
            // title and leaving page 1 the hider title. These lines must stay above the assignment
            // of pageIndex.
            if (pageIndex == 0) namePage->SetText("SEEKER");
            else if (pageIndex == 1) namePage->SetText("HIDER");
        }
        SlidePageIn(n, pageIndex);
        pageIndex = n;
        if (selectionDot && n < static_cast<int>(dotImages.size()) && dotImages[n])
            RectOf(selectionDot->gameObject()).anchoredPosition = RectOf(dotImages[n]->gameObject()).anchoredPosition;
    }
    pages[n]->gameObject().SetActive(true);
    // Opening raises OnSelectId for the equipped skin, which comes back into OnSelect and updates
    // the preview and the buy button before this call returns.
    pages[n]->OnOpen();
    // Decided from the page's refreshed state: its full-unlock flag is brought up to date by
    // the opening just above, so a page whose skins are all owned shows no unlock buttons.
    if (entering && unlockButtons) unlockButtons->SetActive(!pages[n]->isFullUnlocked);
    // Hides the arrow that would lead past the first or last page.
    if (buttonPrevPage) buttonPrevPage->SetActive(pageIndex != 0);
    if (buttonNextPage) buttonNextPage->SetActive(pageIndex + 1 != count);
}

void ShopView::SlidePageIn(int n, int from) {
    // The caller must have checked that pages[n] exists; both Open and ChangePage do.
    RectTransform& rt = RectOf(pages[n]->gameObject());
    // A slide still running would go on writing the position after it is set below, so it is
    // stopped first.
    engine::tween::KillTweensOf(rt.gameObject());
    rt.anchoredPosition.x = 0.0f;
    // With no page to come from, the method only puts the page in its place, which is how Open
    // uses it by passing -1.
    if (from < 0 || from == n) return;
    // A later page comes in from the right and an earlier one from the left: going from 0 to 1
    // starts at +kPageSlideDistance and ends at 0.
    rt.anchoredPosition.x = (n > from ? 1.0f : -1.0f) * kPageSlideDistance;
    AnchorPosX(rt, 0.0f, kPageSlideSeconds).SetEase(engine::tween::Ease::OutCubic);
}

void ShopView::RefreshBalance() {
    // Without a profile the shop shows 0. Listeners are told on each refresh, even if the amount
    // has not changed.
    const int coin = UserData::current ? UserData::current->coin : 0;
    if (textCash) textCash->SetText(std::to_string(coin));
    if (OnCashUpdated) OnCashUpdated(coin);
}

void ShopView::ButtonUnlockByCashClicked() {
    UserData* profile = UserData::current.get();
    // A balance of exactly the price is enough. The check is made here because the buy button is
    // enabled for any locked skin, whatever the balance.
    if (!profile || profile->coin < kSkinPrice) {
        ShowMessage("!!! NO ENOUGH COIN !!!");
        return;
    }
    profile->AddCoins(-kSkinPrice);
    RefreshBalance();
    // The page marks its last tapped slot as owned and reports back with unlock set to true; it is
    // OnSelect that then adds the id to the profile.
    if (pageIndex >= 0 && pageIndex < static_cast<int>(pages.size()) && pages[pageIndex]) pages[pageIndex]->UnlockSkin();
}

void ShopView::ButtonUnlockByAdsClicked() {
    engine::Ref<ShopView> self(this);
    AdManager::Instance().ShowRewardedAd(
        [self] {
            // The reward goes to the profile whether or not the shop still exists; only the
            // refresh of the display depends on the view. The profile is looked up again because
            // it may have changed while the ad was running.
            if (UserData::current) UserData::current->AddCoins(kAdReward);
            if (self) self->RefreshBalance();
            AppEventTracker::PushEvent_Rewarded_Ads("+100", true);
        },
        [] {
            AppEventTracker::PushEvent_Rewarded_Ads("+100", false);
            ToastMessage::Show("Rewarded video is not ready");
        });
}

void ShopView::ShowMessage(const std::string& msg) { ToastMessage::Show(msg); }

void ShopView::SetBuyButtonUsable(bool usable) {
    engine::SceneObject* b = button_Cash_UnlockSkin.get();
    if (!b) return;
    // Child 0 is the grey cover that OfferButton creates first when asked for a disabled look. It
    // is shown exactly when the button is not usable.
    if (b->transform().childCount() > 0) b->transform().GetChild(0).gameObject().SetActive(!usable);
    if (auto* button = b->GetComponent<Button>()) button->interactable = usable;
}

// Handles three cases: an owned id is equipped and previewed, a locked id that was only tapped is
// previewed and offered for sale, and a purchase adds the id to the owned list. The ownership test
// comes first, so an id already owned is never added twice, even when unlock is true.
void ShopView::OnSelect(int page, bool unlock, const std::string& id, int index) {
    UserData* profile = UserData::current.get();
    SelectionPageView* view = page < static_cast<int>(pages.size()) ? pages[page].get() : nullptr;
    if (!profile || !view) return;
    const bool seeker = page == 1;
    // References into the profile, so the assignments below change the profile itself and not a
    // copy.
    std::optional<std::string>& equipped = seeker ? profile->currentSeekerId : profile->currentHiderId;
    std::vector<std::string>& owned = seeker ? profile->unlockSeekerIds : profile->unlockHiderIds;
    CharacterPreview* preview = characterPreview.get();
    if (Contains(owned, id)) {
        view->currentId = id;
        equipped = id;
        if (preview) preview->SpawnCharacter(id, index);
        SetBuyButtonUsable(false);
    } else if (!unlock) {
        // Previewing must not equip: the page keeps pointing at the equipped skin, so the next
        // opening returns the frame to it and not to the locked one.
        view->currentId = equipped.value_or("");
        if (preview) preview->SpawnCharacter(id, index);
        SetBuyButtonUsable(true);
    } else {
        // Buying does not equip either. This branch leaves the equipped id alone, and a later
        // selection of the same slot takes the owned branch and equips it.
        view->currentId = equipped.value_or("");
        // The hider is previewed before it is owned, the seeker after (so only a bought
        // seeker becomes the preview's current seeker avatar).
        if (!seeker && preview) preview->SpawnCharacter(id, index);
        owned.push_back(id);
        if (seeker && preview) preview->SpawnCharacter(id, index);
        if (view->isFullUnlocked && unlockButtons) unlockButtons->SetActive(false);
        SetBuyButtonUsable(false);
        if (UnlockBurst* burst = unlockEffect.get()) burst->Play();
        // Comes last, when the bought model is already the one on display, so the spin shows the
        // new skin.
        if (preview) preview->Spin();
    }
}
