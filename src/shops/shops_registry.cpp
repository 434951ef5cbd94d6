// The shops' screen classes and the components their templates place.
#include "platform/ui/templates.h"

#include <nlohmann/json.hpp>

#include "shops/cloth_shop_page_scroll_view.h"
#include "shops/combo_page_scroll_view.h"
#include "shops/model_preview_caption.h"
#include "shops/special_move_shop_screen.h"

namespace brawlnova {

namespace {

// A component whose settings name nodes of the screen by path; `bind` receives
// each named node once every node exists.
template <class C>
ComponentType PathsComponentType(const std::string& name, std::vector<std::string> keys,
                                 std::function<void(C&, const std::string& key, Node& node)> bind) {
  ComponentType type;
  type.name = name;
  type.validate = [keys](const ConfigNode& p, const TemplateCheck& check) {
    for (const std::string& key : keys) {
      if (p.Has(key)) check.RequireNode(p[key]);
    }
  };
  type.create = [keys, bind](Node& n, const nlohmann::json& p, TemplateBuild& build) {
    auto* c = n.AddComponent<C>();
    for (const std::string& key : keys) {
      const std::string path = p.value(key, "");
      if (path.empty()) continue;
      build.Later([c, key, path, bind, &build] {
        if (Node* found = build.FindNode(path)) bind(*c, key, *found);
      });
    }
  };
  type.find = [](Node& n) -> Component* { return n.GetComponent<C>(); };
  return type;
}

void RegisterShopComponents(TemplateRegistry& registry) {
  registry.AddComponentType(PathsComponentType<UpgradeStatGUI>(
      "UpgradeStatGUI", {"currentBar", "upgradeBar", "maxBar", "increaseButton", "decreaseButton", "priceText"},
      [](UpgradeStatGUI& row, const std::string& key, Node& node) {
        if (key == "currentBar") row.currentBar = node.GetComponent<Image>();
        if (key == "upgradeBar") row.upgradeBar = node.GetComponent<Image>();
        if (key == "maxBar") row.maxBar = node.GetComponent<Image>();
        if (key == "increaseButton") row.increaseButton = node.GetComponent<Button>();
        if (key == "decreaseButton") row.decreaseButton = node.GetComponent<Button>();
        if (key == "priceText") row.priceText = node.GetComponent<Text>();
      }));
  ComponentType panel = PathsComponentType<UpgradeConfirmationPanel>(
      "UpgradeConfirmationPanel", {"message", "expIcon", "coinIcon", "price"},
      [](UpgradeConfirmationPanel& p, const std::string& key, Node& node) {
        if (key == "message") p.message = node.GetComponent<Text>();
        if (key == "expIcon") p.expIcon = node.GetComponent<Image>();
        if (key == "coinIcon") p.coinIcon = node.GetComponent<Image>();
        if (key == "price") p.price = node.GetComponent<Text>();
      });
  auto create = panel.create;
  panel.create = [create](Node& n, const nlohmann::json& p, TemplateBuild& build) {
    create(n, p, build);
    n.GetComponent<UpgradeConfirmationPanel>()->panel = &n;
  };
  registry.AddComponentType(std::move(panel));
  RegisterComboPageScrollView(registry);
  RegisterClothShopPageScrollView(registry);
  RegisterModelPreviewCaption(registry);
}

}  // namespace

void RegisterShopScreens(TemplateRegistry& registry) {
  RegisterShopComponents(registry);
  using U = UpgradeShopScreen;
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
  registry.AddScreenClass<SpecialMoveShopScreen>("SpecialMoveShopScreen", "UpgradeShopScreen")
      .ComponentField("comboPageScrollView", "ComboPageScrollView", &SpecialMoveShopScreen::comboPageScrollView);
  registry.AddScreenClass<ClothShop>("ClothShop", "UpgradeShopScreen")
      .ComponentField("clothShopPageScrollView", "ClothShopPageScrollView", &ClothShop::clothShopPageScrollView);
  registry.AddScreenClass<ShopOptionScreen>("ShopOptionScreen", "GameScreen")
      .Handler("GoToUpgradeShopScreen", &ShopOptionScreen::GoToUpgradeShopScreen)
      .Handler("GoToSpecialMoveShopScreen", &ShopOptionScreen::GoToSpecialMoveShopScreen)
      .Handler("GoToClothShopScreen", &ShopOptionScreen::GoToClothShopScreen)
      .Handler("GoToMainMenuScreen", &ShopOptionScreen::GoToMainMenuScreen);
}

}  // namespace brawlnova
