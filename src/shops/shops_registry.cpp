// The shops' screen classes and the components their templates place.
#include "platform/ui/component_binder.h"

#include "shops/cloth_shop_page_scroll_view.h"
#include "shops/combo_page_scroll_view.h"
#include "shops/model_preview_caption.h"
#include "shops/combo_shop_screen.h"

namespace brawlnova {

namespace {

// Registers the component types that the screen fields below refer to by name, such as
// UpgradeStatGUI and ComboPageScrollView, so a name changed here must change in
// RegisterShopScreens too.
void RegisterShopComponents(TemplateRegistry& registry) {
  using S = UpgradeStatGUI;
  // An empty path leaves its reference unset, so a row may lack a bar, button or label;
  // UpgradeShopScreen tests them for null before use.
  ComponentBinder<S>(registry, "UpgradeStatGUI")
      .NodeRef("currentBar", &S::currentBar, EmptyPath::Unset)
      .NodeRef("upgradeBar", &S::upgradeBar, EmptyPath::Unset)
      .NodeRef("maxBar", &S::maxBar, EmptyPath::Unset)
      .NodeRef("increaseButton", &S::increaseButton, EmptyPath::Unset)
      .NodeRef("decreaseButton", &S::decreaseButton, EmptyPath::Unset)
      .NodeRef("priceText", &S::priceText, EmptyPath::Unset);
  using P = UpgradeConfirmationPanel;
  // The panel reference has no setting of its own: the Created hook points it at the component's
  // own node, which is what ShowUpgradeConfirmationPanel shows. The callback is not set here
  // either; it arrives with each request.
  ComponentBinder<P>(registry, "UpgradeConfirmationPanel")
      .NodeRef("message", &P::message, EmptyPath::Unset)
      .NodeRef("expIcon", &P::expIcon, EmptyPath::Unset)
      .NodeRef("coinIcon", &P::coinIcon, EmptyPath::Unset)
      .NodeRef("price", &P::price, EmptyPath::Unset)
      .Created([](P& panel, TemplateBuild&) { panel.panel = &panel.node(); });
  RegisterComboPageScrollView(registry);
  RegisterClothShopPageScrollView(registry);
  RegisterModelPreviewCaption(registry);
}

}  // namespace

void RegisterShopScreens(TemplateRegistry& registry) {
  RegisterShopComponents(registry);
  using U = UpgradeShopScreen;
  // Two handler names differ only in the case of their first letter. UpgradeButtonCallback commits
  // the queued stat steps, while upgradeButtonCallback runs the callback stored in the
  // confirmation panel, so a template that swaps them triggers the other action.
  registry.AddScreenClass<U>("UpgradeShopScreen", "GameScreen")
      .NodeField("unlockPanel", &U::unlockPanel)
      .NodeField("allPanel", &U::allPanel)
      .NodeField("upgradePanel", &U::upgradePanel)
      .NodeField("notEnoughExpPanel", &U::notEnoughExpPanel)
      .NodeField("notEnoughCoinPanel", &U::notEnoughCoinPanel)
      .ComponentField("expPriceText", "Text", &U::expPriceText)
      .ComponentField("coinPriceText", "Text", &U::coinPriceText)
      .ComponentField("characterNameText", "Text", &U::characterNameText)
      .ComponentListField("stars", "Image", &U::stars)
      .ComponentField("starsText", "Text", &U::starsText)
      .ComponentField("upgradeConfirmationPanel", "UpgradeConfirmationPanel", &U::upgradeConfirmationPanel)
      .ComponentListField("upgradeStatGUI", "UpgradeStatGUI", &U::upgradeStatGUI)
      .ComponentField("totalSpendingExpText", "Text", &U::totalSpendingExpText)
      .ComponentField("upgradeButton", "Button", &U::upgradeButton)
      .Setting("characterSelectionCamara", &U::characterSelectionCamara)
      .Handler("IncreaseStatButtonCallback", &U::IncreaseStatButtonCallback)
      .Handler("DecreaseStatButtonCallback", &U::DecreaseStatButtonCallback)
      .Handler("UpgradeButtonCallback", &U::UpgradeButtonCallback)
      .Handler("UnlockButtonCallback", &U::UnlockButtonCallback)
      .Handler("TrySelectCharacter", &U::TrySelectCharacter)
      .Handler("backButtonCallback", &U::backButtonCallback)
      .Handler("GoToMainMenuScreen", &U::GoToMainMenuScreen)
      .Handler("GoToStoryModeContinueScreen", &U::GoToStoryModeContinueScreen)
      .Handler("upgradeButtonCallback", &U::upgradeButtonCallback);
  // This screen and ClothShop name UpgradeShopScreen as their base, and each adds one field for
  // its own paged list.
  registry.AddScreenClass<SpecialMoveShopScreen>("SpecialMoveShopScreen", "UpgradeShopScreen")
      .ComponentField("comboPageScrollView", "ComboPageScrollView", &SpecialMoveShopScreen::comboPageScrollView);
  registry.AddScreenClass<ClothShop>("ClothShop", "UpgradeShopScreen")
      .ComponentField("clothShopPageScrollView", "ClothShopPageScrollView", &ClothShop::clothShopPageScrollView);
  // Based on GameScreen, not on the upgrade shop: it binds no fields, only handlers that lead to
  // other screens.
  registry.AddScreenClass<ShopOptionScreen>("ShopOptionScreen", "GameScreen")
      .Handler("GoToUpgradeShopScreen", &ShopOptionScreen::GoToUpgradeShopScreen)
      .Handler("GoToSpecialMoveShopScreen", &ShopOptionScreen::GoToSpecialMoveShopScreen)
      .Handler("GoToClothShopScreen", &ShopOptionScreen::GoToClothShopScreen)
      .Handler("GoToMainMenuScreen", &ShopOptionScreen::GoToMainMenuScreen);
}

}  // namespace brawlnova
