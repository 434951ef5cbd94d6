/*
 * Changes the options screen's controls, checks that each new value reaches the preferences store,
 * then restarts the harness and checks that a freshly opened screen shows the stored values.
 */
#include "../bridge/bridge_support.h"
#include "framework/game.h"

namespace brawlnova::testing {
namespace {

using OptionsTest = BridgeTest;

TEST_F(OptionsTest, ControlsStoreTheFrameworkSettingsAndShowThemAgainNextTime) {
  FightHub::StartOptionsScreen(0);
  h.Frame();
  auto* options = dynamic_cast<OptionsScreen*>(h.screen());
  ASSERT_NE(options, nullptr);
  EXPECT_TRUE(options->visible);
  EXPECT_TRUE(options->musicToggle->isOn) << "music is on until switched off";
  options->musicToggle->SetIsOn(false);
  options->soundSlider->SetValue(0.25f);
  options->qualitySlider->SetValue(1);
  options->debugModeToggle->SetIsOn(false);
  // This is a reference into the live config, so it shows the difficulty that the slider sets on
  // the next line.
  const AIOptions& ai = config().aiOptions;
  options->difficultySlider->SetValue(3);
  EXPECT_EQ(ai.selectedDifficulty, &ai.difficultySettings[3]);
  EXPECT_EQ(h.Label("OptionsScreen/MainOptionPanel/DifficultyName"), ToString(ai.difficultySettings[3].difficultyLevel));

  // The toggles are stored as integers, 0 for off, while the volume keeps its fraction as a float.
  PreferencesStore& prefs = game().storage->prefs();
  EXPECT_EQ(prefs.GetInt("MusicEnabled"), 0);
  EXPECT_FLOAT_EQ(prefs.GetFloat("SoundsVolume"), 0.25f);
  EXPECT_EQ(prefs.GetInt("QualityLevel"), 1);
  EXPECT_EQ(prefs.GetInt("DebugMode"), 0);
  EXPECT_EQ(prefs.GetInt("DifficultyLevel"), 3);

  h.Restart();
  FightHub::StartOptionsScreen(0);
  h.Frame();
  // The screen is looked up again because the earlier pointer belongs to the screen from before
  // the restart.
  options = dynamic_cast<OptionsScreen*>(h.screen());
  ASSERT_NE(options, nullptr);
  EXPECT_FALSE(options->musicToggle->isOn);
  EXPECT_FLOAT_EQ(options->soundSlider->value, 0.25f);
  EXPECT_FLOAT_EQ(options->qualitySlider->value, 1);
  EXPECT_FLOAT_EQ(options->difficultySlider->value, 3);
  EXPECT_TRUE(h.Logged("Set graphic quality: 1"));

  options->BackButtonCallback();
  // The extra 0.05 s carries the clock past the end of the fade.
  h.RunFor(config().gameGUI.defaultFadeDuration + 0.05);
  EXPECT_EQ(h.ScreenName(), "MainMenuScreen");
}

}  // namespace
}  // namespace brawlnova::testing
