// Every text the player reads comes from the language files: the advert overlays,
// the round names of the championship and the lost fight's news, in each language.
#include "fight_outcome_flow/flow_fixture.h"
#include "bridge/global_info.h"
#include "framework/languages/language_options.h"
#include "framework/story_mode_info.h"
#include "screens/continue_screens.h"

namespace brawlnova::testing {
namespace {

class TextsInLanguageTest : public FlowTest, public ::testing::WithParamInterface<const char*> {
 protected:
  // The fatal check keeps the test body from running in another language. The expected texts are
  // read from the same selected language, so they would match there and prove nothing about the
  // one asked for.
  void SetUp() override {
    FightHub::SetLanguage(std::string(GetParam()));
    ASSERT_EQ(FightHub::config().selectedLanguage->languageName, GetParam());
  }
  const LanguageOptions& texts() { return *FightHub::config().selectedLanguage; }
};

TEST_P(TextsInLanguageTest, AdvertOverlaysRoundNamesAndTheLostFightSpeakTheLanguage) {
  // A rewarded video: title, countdown, reward and close control.
  FillAdverts();
  FightHub::gameMode() = GameMode::StoryMode;
  FightHub::storyMode().continueByWatchingVideo = false;
  // One round won puts a digit into the news, which the search for '1' below relies on.
  FightHub::player1RoundsWonLastBattle() = 1;
  FightHub::StartStoryModeContinueScreen(0);
  ASSERT_TRUE(WaitFor("StoryModeContinueScreen"));
  EXPECT_EQ(h.Label("StoryModeContinueScreen/LostBattle"), texts().lostBattle + "\n" + RoundsWonText(texts()));
  EXPECT_NE(RoundsWonText(texts()).find('1'), std::string::npos);
  ASSERT_TRUE(h.Click("StoryModeContinueScreen/AskVideoPanel/VideoButton"));
  for (int i = 0; i < 600 && !h.IsActive("Adverts/Rewarded"); ++i) h.Frame();
  ASSERT_TRUE(h.IsActive("Adverts/Rewarded"));
  h.Frames(2);
  EXPECT_EQ(h.Label("Adverts/Rewarded/Advert/Title"), texts().rewardedVideo);
  EXPECT_EQ(h.Label("Adverts/Rewarded/Close/Label"), texts().closeAdvert);
  const std::string countdown = h.Label("Adverts/Rewarded/Advert/Countdown");
  // The seconds shown depend on the frame, so only the text before the %seconds% placeholder is
  // compared. A countdown that starts with it and holds no '%' has had its placeholder filled in.
  const std::string waiting = texts().rewardIn.substr(0, texts().rewardIn.find("%seconds%"));
  EXPECT_EQ(countdown.rfind(waiting, 0), 0u) << countdown;
  EXPECT_EQ(countdown.find('%'), std::string::npos) << countdown;
  ASSERT_TRUE(h.AnswerRewardedVideo(true));

  // The championship's round names.
  GlobalInfo& config = FightHub::config();
  config.player1Character = FightHub::GetVersusModeSelectableCharacters().front();
  ASSERT_TRUE(config.championshipMode.InitPlayers());
  FightHub::gameMode() = GameMode::ChampionshipMode;
  FightHub::SetPlayer2(config.championshipMode.GetOpponentOfPlayerInEachRound());
  const std::string names[] = {texts().quarterFinal, texts().semiFinal, texts().final};
  for (int round = 0; round < 3; ++round) {
    // Setting the round directly reaches each name without a fight: 0 is the quarter-final, 1 the
    // semi-final and 2 the final.
    config.championshipMode.roundNo = round;
    FightHub::StartChampionshipBeforeConversationScreen();
    ASSERT_TRUE(WaitFor("ChampionshipConversationBeforeBattleScreen"));
    EXPECT_EQ(h.Label("ChampionshipConversationBeforeBattleScreen/Round"), names[round]);
  }
}

// GoogleTest accepts only ASCII letters, digits and underscores in these suffixes, so "Español"
// can't name its own test. Every index but 0 maps to "Spanish", so a third language needs its own
// name here, or two tests would share one.
INSTANTIATE_TEST_SUITE_P(Languages, TextsInLanguageTest, ::testing::Values("English", "Español"),
                         [](const auto& info) { return info.index == 0 ? std::string("English") : std::string("Spanish"); });

}  // namespace
}  // namespace brawlnova::testing
