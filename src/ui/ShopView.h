#pragma once
// ShopView: the skin shop. Two pages of skin slots (page 0 the hiders, page 1 the seekers)
// browsed with arrows and page dots, a live 3D preview of the selected skin on a 256 x 256
// render target, the balance, and the two earning and buying buttons.
//
// What it does
//   - Tapping an owned slot equips it (the profile's currentHiderId / currentSeekerId) and
//     disables the buy button; tapping a locked slot previews it and enables the buy button.
//   - Buy (ButtonUnlockByCashClicked): with at least 100 coins, pays 100 and unlocks the
//     selected slot (owned, not equipped: a second tap equips it); with fewer, the toast
//     "!!! NO ENOUGH COIN !!!" and nothing changes.
//   - Earn (ButtonUnlockByAdsClicked): a rewarded advertisement pays 100 coins; with none
//     ready, the toast "Rewarded video is not ready". Both send the "+100" rewarded event.
//   - Every balance change updates textCash and runs OnCashUpdated(coin) (the start screen).
//   - Close runs OnHiderIdChange / OnSeekerIdChange when the equipped ids differ from those at
//     Open (the match driver re-dresses the characters).
//   - The page title follows the page being left: "SEEKER" when leaving page 0, "HIDER" when
//     leaving page 1; the first opening keeps the scene's title. The unlock buttons are shown
//     when the page opened with a locked slot and stay after the last purchase until the page
//     is opened again.
//   - A page entered from the other page slides in from that side; a bought skin plays a
//     burst with a sound over the preview, and the preview model spins.
// The slots and preview models come from the roster's templates (template name = skin id,
// in slot order), built at the shop's first frame or first Open, whichever comes first;
// their pictures are rendered from the models into the ResourceStore (SelectionPageView.h).
//
//   ShopView& shop = ShopView::Create(world);
//   shop.OnHiderIdChange = [&] { flow.OnHiderIdChange(); };
//   startView.buttonShop->onClick.AddListener([&] { shop.Open(); });
//   shop.pages[0]->SelectId(1); shop.ButtonUnlockByCashClicked(); shop.Close();
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"

namespace engine { class SceneObject; class World; }
namespace engine::render { class RenderTexture; }
namespace engine::ui { class Button; class Image; class RawImage; class RectTransform; class Text; }
class CharacterPreview;
class CharacterManager;
class SelectionPageView;
class UnlockBurst;

class ShopView : public engine::Component {
public:
    static constexpr int kSkinPrice = 100;
    static constexpr int kAdReward = 100;
    static constexpr int kPreviewSize = 256;   // pixels of the preview target
    static constexpr int kPreviewDepthBits = 16;
    // A page entered from its neighbour slides in from that side.
    static constexpr float kPageSlideDistance = 1000.0f;  // canvas units
    static constexpr float kPageSlideSeconds = 0.28f;

    engine::Ref<CharacterPreview> characterPreview;
    // The balance as a decimal number.
    engine::Ref<engine::ui::Text> textCash;
    // Shows the preview target.
    engine::Ref<engine::ui::RawImage> rawImage;
    // No operation uses it.
    engine::Ref<engine::SceneObject> blocker;
    // The page title.
    engine::Ref<engine::ui::Text> namePage;
    engine::Ref<engine::SceneObject> buttonNextPage;
    engine::Ref<engine::SceneObject> buttonPrevPage;
    // Groups the earning and buying buttons.
    engine::Ref<engine::SceneObject> unlockButtons;
    // Run with the new balance whenever the shop shows it.
    std::function<void(int)> OnCashUpdated;
    // A straight line from (0, 0) to (1, 1); no operation reads it.
    engine::tween::Curve unlockRandomTimeCurve = engine::tween::Curve::Linear({{0.0f, 0.0f}, {1.0f, 1.0f}});
    // Index 0 the hider page, index 1 the seeker page.
    std::vector<engine::Ref<SelectionPageView>> pages;
    // One dot per page; selectionDot sits on the current page's dot.
    std::vector<engine::Ref<engine::ui::Image>> dotImages;
    engine::Ref<engine::ui::Image> selectionDot;
    std::function<void()> OnHiderIdChange;
    std::function<void()> OnSeekerIdChange;
    // The buy-for-coins button; its first child is the look shown while it cannot be used.
    engine::Ref<engine::SceneObject> button_Cash_UnlockSkin;
    // Played over the preview when a skin is bought (with a spin of the preview model).
    engine::Ref<UnlockBurst> unlockEffect;
    // The shop's content, shown while open, and its back button.
    engine::Ref<engine::SceneObject> screen;
    engine::Ref<engine::ui::Button> buttonClose;

    // Builds the shop (hidden) on its own canvas, sort order 30, with its preview rig.
    static ShopView& Create(engine::World& world);

    // Shows the shop on page 0 with the equipped hider, remembering the equipped ids.
    void Open();
    // Hides it; runs the change actions for the kinds whose equipped id changed since Open.
    void Close();
    bool isOpen() const;
    void NextPageClicked();
    void PrevPageClicked();
    void ButtonUnlockByCashClicked();
    void ButtonUnlockByAdsClicked();
    // A short toast (ToastMessage).
    void ShowMessage(const std::string& msg);

    // Builds the slots and preview models from these skin ids (slot order), replacing any
    // built before. Open and the first frame build them from the roster when not yet built.
    void BuildSlots(const std::vector<std::string>& hiderIds, const std::vector<std::string>& seekerIds,
                    CharacterManager& roster);
    bool slotsBuilt() const { return slotsBuilt_; }
    int currentPage() const { return pageIndex; }
    // The preview's render target (made when the shop is created).
    const std::shared_ptr<engine::render::RenderTexture>& previewTexture() const { return previewTargetTexture; }

    void OnCreate() override;
    void Start() override;
    void OnDestroy() override;

private:
    void EnsureSlots();
    void ChangePage(int n);
    void SlidePageIn(int n, int from);
    void RefreshBalance();
    void OnSelect(int page, bool unlock, const std::string& id, int index);
    void SetBuyButtonUsable(bool usable);

    int pageIndex = -1;
    std::shared_ptr<engine::render::RenderTexture> previewTargetTexture;
    std::string previousHiderId;
    std::string previousSeekerId;
    bool slotsBuilt_ = false;
};
