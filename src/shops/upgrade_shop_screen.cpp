/*
 * Runs the experience shop for one selected fighter. Selecting a fighter drops any queued steps,
 * then redraws the panels, bars, stars and buttons. The plus and minus handlers change the queued
 * steps held in the fighter's own stat objects and keep one running total across the rows, which
 * is compared with the player's experience to enable Upgrade. Applying calls Upgrade on the five
 * stats and then resets the total. Handlers get their fighter through the selection manager, so
 * the screen's components must be taken before a selection is made.
 */
#include "shops/upgrade_shop_screen.h"

#include "progression/character_info.h"
#include "framework/fight_hub.h"
#include "bridge/global_info.h"
#include "framework/services.h"
#include "progression/exp_and_coin_configs.h"
#include "progression/player_experience.h"
#include "shops/character_selection_control.h"
#include "framework/screens/screen_navigation.h"
#include "shops/shop_top_bar.h"
#include "shops/shop_view_support.h"
#include "ui/number_counting_animation.h"

namespace brawlnova {

namespace {

constexpr Color kRed{1, 0, 0, 1};
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kLockedName{1, 0.35f, 0.35f, 1};
// 100 / 255 is about 0.39, so a disabled button's text stays readable but faded.
constexpr float kDisabledTextAlpha = 100 / 255.0f;

void Show(Node* node, bool shown) {
  if (node) node->SetActive(shown);
}

bool Visible(const Button* button) { return button && button->node().activeSelf(); }

void SetFill(Image* image, double fraction) {
  if (image) image->SetFill(static_cast<float>(fraction));
}

}  // namespace

// The pointers lead into the fighter itself, so a step made through them changes that fighter's
// queue. Callers read element 0 without checking for an empty list, so a new stat row needs its
// own case here.
std::vector<UpgradingStat*> UpgradeShopScreen::RowStats(CharacterInfo& f, StatNumber row) {
  switch (row) {
    case StatNumber::Strength: return {&f.upgradingStrength};
    case StatNumber::Speed: return {&f.upgradingSpeed};
    case StatNumber::Technique: return {&f.upgradingTechnique};
    case StatNumber::ComboPower: return {&f.upgradingPowerCombo1, &f.upgradingPowerCombo2};
  }
  return {};
}

// Null without a selection manager. The handlers that begin with this check can therefore use the
// manager afterwards without testing it again.
CharacterInfo* UpgradeShopScreen::CurrentFighter() const {
  return characterSelectionManager ? characterSelectionManager->GetCurrentCharacterInfo() : nullptr;
}

void UpgradeShopScreen::TakeOwnComponents() {
  characterSelectionManager = node().GetComponent<CharacterSelectionManager>();
  numberCountingAnimation = node().GetComponent<NumberCountingAnimation>();
  shopTopBar = node().GetComponent<ShopTopBar>();
}

void UpgradeShopScreen::SetUpCanvas() {
  if (!canvas) return;
  canvas->renderMode = Canvas::RenderMode::Camera;
  canvas->useScaler = true;  // our scaler always matches the height
}

// The order matters: TrySelectCharacter needs the selection manager from TakeOwnComponents, and
// the bars it draws are scaled by statMaxValue.
void UpgradeShopScreen::OnShow() {
  GameScreen::OnShow();
  TakeOwnComponents();
  SetUpCanvas();
  statMaxValue = FightHub::config().maxStatValue;
  UpdateAllText();
  int index = 0;
  if (lockSelection) {
    if (const CharacterInfo* p1 = FightHub::GetPlayer1()) index = p1->characterIndex;
  }
  TrySelectCharacter(index);
  if (characterSelectionManager) characterSelectionManager->UpdateCharacterPortraits();
  NamePortraits();
  // The shop opens ready for its main action: the first plus step, where there is one.
  Selectable* first = nullptr;
  // Checked after the selection, because selecting a fighter decides whether this plus button is
  // shown and enabled. If it can't be used, the highlight falls back to the first selectable
  // element of the screen.
  if (UpgradeStatGUI* row = Row(0); row && row->increaseButton && row->increaseButton->IsSelectable()) {
    first = row->increaseButton;
  }
  ScreenNavigation::HighlightOption(this, first ? first : ScreenNavigation::FindFirstSelectable(this));
}

void UpgradeShopScreen::NamePortraits() {
  if (!characterSelectionManager) return;
  const std::vector<CharacterInfo*> fighters = FightHub::GetSelectableCharacters();
  const std::vector<Image*>& portraits = characterSelectionManager->characters;
  for (size_t i = 0; i < portraits.size(); ++i) {
    if (!portraits[i]) continue;
    Node& portrait = portraits[i]->node();
    // A layout may have more portrait slots than there are fighters. With 8 slots and 6 fighters,
    // slots 6 and 7 are hidden.
    if (i >= fighters.size()) {
      portrait.SetActive(false);
      continue;
    }
    if (Text* label = portrait.Find("Label") ? portrait.Find("Label")->GetComponent<Text>() : nullptr) {
      label->text = fighters[i]->characterName;
      // Locked fighters' names in red, for displays that draw no lock picture.
      label->color = playerVariable->IsCharacterUnlocked(static_cast<int>(i)) ? kWhite : kLockedName;
    }
  }
}

void UpgradeShopScreen::DoFixedUpdate() {
  ScreenNavigation::DefaultNavigationSystem(this, "", "", [this] { backButtonCallback(); });
}

// Switches the fighter first and then reads it back, so everything below works on the fighter the
// manager now reports.
void UpgradeShopScreen::TrySelectCharacter(int characterIndex) {
  if (characterSelectionManager) characterSelectionManager->TrySelectCharacter(characterIndex, 1);
  CharacterInfo* fighter = CurrentFighter();
  if (!fighter) return;
  // Queued steps were never paid for: dropping them costs nothing.
  for (UpgradingStat* stat : {&fighter->upgradingStrength, &fighter->upgradingSpeed, &fighter->upgradingTechnique,
                              &fighter->upgradingPowerCombo1, &fighter->upgradingPowerCombo2}) {
    // 1 is the resting value: DecreaseStatButtonCallback takes 1 to mean that nothing is queued.
    stat->upgradeTemp = 1;
  }
  ResetTotalSpendingExp();
  // With the queue empty there is nothing to apply; the next plus step the player can afford
  // enables it again.
  DisableButton(upgradeButton);
  SetLabel(characterNameText, fighter->characterName);
  UpdateUnlockingCharacter();
  UpdateStatBars();
  UpdateUpgradeButtons();
}

void UpgradeShopScreen::GoToMainMenuScreen() { FightHub::StartMainMenuScreen(); }

void UpgradeShopScreen::backButtonCallback() {
  if (backButtonActionCallback) backButtonActionCallback();
}

void UpgradeShopScreen::GoToStoryModeContinueScreen() {
  GlobalInfo& config = FightHub::config();
  // The result screen is the default. It is replaced only when the current story battle names a
  // conversation that has a slot in the GUI settings.
  const ScreenTemplate* after = config.gameGUI.resultScreen;
  if (const StoryModeBattle* battle = FightHub::storyMode().currentBattleInformation) {
    if (const ScreenTemplate** slot = config.gameGUI.Slot(battle->conversationAfterBattle)) after = *slot;
  }
  FightHub::StartStoryModeConversationAfterBattleScreen(after, config.gameGUI.defaultFadeDuration);
}

// Differs from UpgradeButtonCallback only in its first letter: this one runs the action stored by
// ShowUpgradeConfirmationPanel, the other applies the queued stat steps.
void UpgradeShopScreen::upgradeButtonCallback() {
  if (upgradeConfirmationPanel && upgradeConfirmationPanel->upgradeCallback) upgradeConfirmationPanel->upgradeCallback();
}

UpgradeStatGUI* UpgradeShopScreen::Row(int statNumber) const {
  return statNumber >= 0 && statNumber < static_cast<int>(upgradeStatGUI.size())
             ? upgradeStatGUI[static_cast<size_t>(statNumber)]
             : nullptr;
}

// ---- locked fighters ----

void UpgradeShopScreen::UpdateUnlockingCharacter() {
  CharacterInfo* fighter = CurrentFighter();
  if (!fighter || !characterSelectionManager) return;
  if (playerVariable->IsCharacterUnlocked(characterSelectionManager->GetCurrentCharacterIndex())) {
    Show(unlockPanel, false);
    Show(upgradePanel, true);
  } else {
    Show(unlockPanel, true);
    Show(upgradePanel, false);
    // The prices are written only for a locked fighter, since the unlock panel that holds them is
    // hidden otherwise.
    SetLabel(expPriceText, std::to_string(fighter->expForUnlocking));
    SetLabel(coinPriceText, std::to_string(fighter->coinForUnlocking));
  }
}

void UpgradeShopScreen::UnlockButtonCallback(const std::string& upgradeMethod) {
  CharacterInfo* fighter = CurrentFighter();
  if (!fighter) return;
  if (upgradeMethod == "exp") {
    // An exact balance is enough: with 500 experience and a price of 500, 500 < 500 is false and
    // the purchase goes on.
    if (playerExperience->GetExp() < fighter->expForUnlocking) {
      ShowNotEnoughExpPanel();
      return;
    }
    playerExperience->DecreaseExp(fighter->expForUnlocking);
  } else if (upgradeMethod == "coin") {
    // The coin store takes the price only when the balance covers it.
    if (!Coins().TryPay(fighter->coinForUnlocking)) {
      ShowNotEnoughCoinPanel();
      return;
    }
  } else {
    // An unknown method leaves before the unlock below, so no fighter is unlocked without a
    // payment branch having run.
    return;
  }
  playerVariable->UnlockCharacter(characterSelectionManager->GetCurrentCharacterIndex());
  // Runs after the unlock so that it finds the fighter unlocked and swaps the unlock panel for the
  // upgrade panel.
  UpdateUnlockingCharacter();
  UpdateAllText();
  characterSelectionManager->UpdateCharacterPortraits();
  NamePortraits();
}

void UpgradeShopScreen::UpdateAllText() {
  if (shopTopBar) shopTopBar->RefreshNumber();
}

void UpgradeShopScreen::ShowNotEnoughExpPanel() {
  Show(allPanel, false);
  Show(notEnoughExpPanel, true);
}

void UpgradeShopScreen::ShowNotEnoughCoinPanel() {
  Show(allPanel, false);
  Show(notEnoughCoinPanel, true);
}

int UpgradeShopScreen::GetCoin() const { return Coins().GetCoins(); }

// ---- stat rows ----

void UpgradeShopScreen::UpdateUpgradeButtons() {
  CharacterInfo* fighter = CurrentFighter();
  if (!fighter) return;
  for (int k = 0; k < kStatRows; ++k) {
    if (!Row(k)) continue;
    UpgradeStatGUI& row = *Row(k);
    const std::vector<UpgradingStat*> stats = RowStats(*fighter, static_cast<StatNumber>(k));
    const UpgradingStat& first = *stats[0];
    // Levels count from 0, so with 5 entries the last level is 4, and 4 + 1 == 5 shows MAX. On the
    // combo-power row the first combo stat decides for both.
    if (first.currentLevel + 1 == static_cast<int>(first.expForEachLevel.size())) {
      ShowButton(row.increaseButton, false);
      ShowButton(row.decreaseButton, false);
      SetLabel(row.priceText, "MAX");
      continue;
    }
    ShowButton(row.decreaseButton, true);
    // Called when nothing is queued, so there is no step to take back yet.
    DisableButton(row.decreaseButton);
    ShowButton(row.increaseButton, true);
    EnableButton(row.increaseButton);
    int price = 0;
    // The combo-power row raises both combo stats in one step, so its price is the sum: 30 and 40
    // show as 70.
    for (const UpgradingStat* stat : stats) price += stat->GetExpOfNextLevel();
    SetLabel(row.priceText, std::to_string(price));
  }
}

void UpgradeShopScreen::IncreaseStatButtonCallback(int statNumber) {
  CharacterInfo* fighter = CurrentFighter();
  if (!fighter || statNumber < 0 || statNumber >= kStatRows) return;
  UpgradeStatGUI* gui = Row(statNumber);
  if (!gui) return;
  UpgradeStatGUI& row = *gui;
  EnableButton(row.decreaseButton);
  const std::vector<UpgradingStat*> stats = RowStats(*fighter, static_cast<StatNumber>(statNumber));
  int next = 0, spend = 0;
  for (UpgradingStat* stat : stats) {
    // Takes the step first and then asks what it cost. The first result is the price of the
    // following step, shown on the row; the second is added to the total.
    next += stat->GetIncreaseExpTemp();
    spend += stat->GetActualSpendingExp();
  }
  totalSpendingExp += spend;
  SetLabel(totalSpendingExpText, std::to_string(totalSpendingExp));
  UpdateTempUpgradeBar(statNumber, stats);
  SetLabel(row.priceText, std::to_string(next));
  // Plus stays usable beyond the balance; only Upgrade is blocked. With 100 experience and 60
  // queued, a step of 50 makes 110, so the total turns red and Upgrade is disabled.
  if (playerExperience->GetExp() < totalSpendingExp) {
    DisableButton(upgradeButton);
    if (totalSpendingExpText) totalSpendingExpText->color = kRed;
  } else {
    EnableButton(upgradeButton);
  }
  // A negative sum means there is no further step, so MAX replaces the number just written to the
  // label.
  if (next < 0) {
    SetLabel(row.priceText, "MAX");
    DisableButton(row.increaseButton);
  }
}

void UpgradeShopScreen::DecreaseStatButtonCallback(int statNumber) {
  CharacterInfo* fighter = CurrentFighter();
  if (!fighter || statNumber < 0 || statNumber >= kStatRows) return;
  UpgradeStatGUI* gui = Row(statNumber);
  if (!gui) return;
  UpgradeStatGUI& row = *gui;
  EnableButton(row.increaseButton);
  const std::vector<UpgradingStat*> stats = RowStats(*fighter, static_cast<StatNumber>(statNumber));
  int refund = 0;
  for (UpgradingStat* stat : stats) refund += stat->GetDecreaseExpTemp();
  // Read after the step has been taken back, so it tells whether that was the row's last one.
  const bool nothingQueued = stats[0]->upgradeTemp == 1;
  totalSpendingExp -= refund;
  SetLabel(totalSpendingExpText, std::to_string(totalSpendingExp));
  UpdateTempUpgradeBar(statNumber, stats);
  // The step just removed is the one plus would buy next, so its refund is also the row's new
  // price.
  SetLabel(row.priceText, std::to_string(refund));
  // Undoes the red state once the total fits again: with 100 experience, going from 110 back to 60
  // restores white and Upgrade. This may enable Upgrade with an empty queue, so the check below
  // has to follow it.
  if (playerExperience->GetExp() >= totalSpendingExp) {
    if (totalSpendingExpText) totalSpendingExpText->color = kWhite;
    EnableButton(upgradeButton);
  }
  if (nothingQueued) {
    // Must come before the loop, or this row would count itself as still having queued steps.
    DisableButton(row.decreaseButton);
    bool anyQueued = false;
    for (const UpgradeStatGUI* other : upgradeStatGUI) {
      // A usable minus button marks a row with queued steps. Visibility is tested too, because
      // UpdateUpgradeButtons hides the minus of a row at its last level without disabling it.
      anyQueued = anyQueued || (other && Visible(other->decreaseButton) && other->decreaseButton->interactable);
    }
    if (!anyQueued) DisableButton(upgradeButton);
  }
}

// Technique needs the stat object itself besides its value; the other rows are computed from x and
// y alone, where y is the second combo stat's value.
double UpgradeShopScreen::ShownFraction(StatNumber row, const std::vector<UpgradingStat*>& stats, double x,
                                        double y) const {
  if (row == StatNumber::Technique) return ShownTechniqueFraction(*stats[0], x, statMaxValue.maxTechnique);
  return RowFraction(row, x, y, statMaxValue);
}

void UpgradeShopScreen::UpdateTempUpgradeBar(int statNumber, const std::vector<UpgradingStat*>& stats) {
  const StatNumber row = static_cast<StatNumber>(statNumber);
  const double y = stats.size() > 1 ? stats[1]->GetValueByUpgradeTemp() : 0;
  // Only the pending bar moves, so the part beyond the current bar shows what the queued steps
  // would add.
  if (UpgradeStatGUI* gui = Row(statNumber)) SetFill(gui->upgradeBar, ShownFraction(row, stats, stats[0]->GetValueByUpgradeTemp(), y));
}

void UpgradeShopScreen::UpdateStatBars() {
  CharacterInfo* fighter = CurrentFighter();
  if (!fighter) return;
  for (int k = 0; k < kStatRows; ++k) {
    const StatNumber row = static_cast<StatNumber>(k);
    const std::vector<UpgradingStat*> stats = RowStats(*fighter, row);
    const double current = ShownFraction(row, stats, stats[0]->GetStatValueOfCurrentLevel(),
                                         stats.size() > 1 ? stats[1]->GetStatValueOfCurrentLevel() : 0);
    const double last = ShownFraction(row, stats, stats[0]->GetMaxStatValue(), stats.size() > 1 ? stats[1]->GetMaxStatValue() : 0);
    if (UpgradeStatGUI* gui = Row(k)) {
      SetFill(gui->currentBar, current);
      // The pending bar starts level with the current one, which clears any preview left from an
      // earlier queue.
      SetFill(gui->upgradeBar, current);
      SetFill(gui->maxBar, last);
    }
  }
  // Outside the row loop, so the stars are updated even when the layout lacks some rows.
  UpdateStars(CurrentAverage(*fighter, statMaxValue), MaxAverage(*fighter, statMaxValue));
}

void UpgradeShopScreen::UpdateStars(double currentUpgradePercentage, double maxUpgradePercentage) {
  const CharacterInfo* fighter = CurrentFighter();
  if (!fighter) return;
  ShowStars(StarFraction(currentUpgradePercentage, maxUpgradePercentage, StarBase(*fighter, statMaxValue)));
}

void UpgradeShopScreen::ShowStars(double starFraction) {
  const std::array<Color, 3> colors = StarColors(starFraction);
  for (size_t i = 0; i < stars.size() && i < colors.size(); ++i) {
    if (stars[i]) stars[i]->color = colors[i];
  }
  if (starsText) {
    const int lit = LitStars(starFraction);
    std::string text;
    // Appends whole strings because each star takes several bytes in UTF-8. Three are written
    // whatever the rating: with 2 lit, two filled stars and one outline.
    for (int i = 0; i < 3; ++i) text += i < lit ? "★" : "☆";
    starsText->text = text;
  }
}

void UpgradeShopScreen::ResetTotalSpendingExp() {
  if (!totalSpendingExpText) return;
  totalSpendingExp = 0;
  totalSpendingExpText->text = "0";
  // The previous total may have turned red for being beyond the balance.
  totalSpendingExpText->color = kWhite;
}

// ---- applying ----

void UpgradeShopScreen::UpgradeButtonCallback() {
  CharacterInfo* fighter = CurrentFighter();
  if (!fighter) return;
  // One frame: the payment and the new levels are committed together.
  for (UpgradingStat* stat : {&fighter->upgradingStrength, &fighter->upgradingSpeed, &fighter->upgradingTechnique,
                              &fighter->upgradingPowerCombo1, &fighter->upgradingPowerCombo2}) {
    // Runs on all five stats, so steps queued on different rows are applied by one press.
    stat->Upgrade();
  }
  // The redraws come after the loop because prices, bars and stars are computed from the levels it
  // has just set.
  UpdateUpgradeButtons();
  UpdateAllText();
  UpdateStatBars();
  ResetTotalSpendingExp();
  DisableButton(upgradeButton);
}

// ---- button looks and the confirmation panel ----

namespace {

// Expects a button that isn't null, which both callers check first. A button without a "Text"
// child is left as it is.
void SetLabelAlpha(Button* button, float alpha) {
  if (Node* label = button->node().Find("Text")) {
    if (auto* text = label->GetComponent<Text>()) text->color.a = alpha;
  }
}

}  // namespace

void UpgradeShopScreen::DisableButton(Button* button) {
  if (!button) return;
  // The flag is more than a look: DecreaseStatButtonCallback reads it from the minus buttons to
  // find rows with queued steps.
  button->interactable = false;
  SetLabelAlpha(button, kDisabledTextAlpha);
}

void UpgradeShopScreen::EnableButton(Button* button) {
  if (!button) return;
  button->interactable = true;
  SetLabelAlpha(button, 1);
}

void UpgradeShopScreen::ShowUpgradeConfirmationPanel(const std::string& statName, int fromLevel, int toLevel,
                                                     const std::string& upgradeMethod, int price,
                                                     std::function<void()> callback) {
  if (!upgradeConfirmationPanel) return;
  UpgradeConfirmationPanel& p = *upgradeConfirmationPanel;
  // Levels are passed counting from 0 and shown counting from 1: 0 and 1 read as "from level 1 to
  // 2".
  SetLabel(p.message, "Do you want to upgrade " + statName + " from level " + std::to_string(fromLevel + 1) + " to " +
                          std::to_string(toLevel + 1) + "?");
  SetLabel(p.price, std::to_string(price));
  // Only stored here; it runs when upgradeButtonCallback is called. Each opening replaces the
  // action of the one before.
  p.upgradeCallback = std::move(callback);
  // Exactly one icon is shown for "exp" or "coin"; any other method leaves both icons as they
  // were.
  if (upgradeMethod == "exp") {
    if (p.expIcon) p.expIcon->node().SetActive(true);
    if (p.coinIcon) p.coinIcon->node().SetActive(false);
  } else if (upgradeMethod == "coin") {
    if (p.expIcon) p.expIcon->node().SetActive(false);
    if (p.coinIcon) p.coinIcon->node().SetActive(true);
  }
  Show(allPanel, false);
  Show(p.panel, true);
}

}  // namespace brawlnova
