// The headless autoplay: real computer-against-computer fights through the real
// screens, from the first start to the end of the mode.
#include <algorithm>
#include <cmath>
#include <regex>
#include <sstream>

#include "flow_fixture.h"
#include "bridge/global_info.h"
#include "progression/exp_and_coin_configs.h"
#include "screens/autoplay/screens_autoplay.h"

namespace brawlnova::testing {
namespace {

std::vector<std::string> LinesStarting(const std::string& output, const std::string& start) {
  std::vector<std::string> lines;
  std::istringstream in(output);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(start, 0) == 0) lines.push_back(line);
  }
  return lines;
}
std::vector<std::string> FightLines(const std::string& output) { return LinesStarting(output, "fight "); }

// Coins the shop visits paid for combos ("combo X (60 coins)").
int CoinsPaidInShops(const std::string& output) {
  int paid = 0;
  const std::regex coins(R"(\((\d+) coins\))");
  for (const std::string& line : LinesStarting(output, "shop: ")) {
    std::smatch m;
    if (std::regex_search(line, m, coins)) paid += std::stoi(m[1]);
  }
  return paid;
}

// Every won fight is followed by one shop visit, and only won fights are.
void ExpectOneShopVisitPerWin(const std::string& output) {
  std::istringstream in(output);
  bool wonLast = false;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("shop: ", 0) == 0) {
      EXPECT_TRUE(wonLast) << line;
      wonLast = false;
    } else if (line.rfind("fight ", 0) == 0) {
      EXPECT_FALSE(wonLast) << "no shop visit before " << line;
      wonLast = line.find(": won ") != std::string::npos;
    }
  }
}

// The second run raises the advert network's events inline in the frame, as the
// browser's build does: the same seed still prints the same lines.
TEST(ScreensAutoplayTest, ChampionshipFightsRealFightsPaysEachRetryAndPrintsTheSameForTheSameSeed) {
  std::string first;
  for (int run = 0; run < 2; ++run) {
    GameOptions options;
    options.inlineAdverts = run == 1;
    GameHarness h{options};
    const int start = Coins().GetCoins();
    std::ostringstream out;
    ASSERT_EQ(RunScreensAutoplay(h.game(), "championship", 7, out), 0) << out.str();
    const std::vector<std::string> fights = FightLines(out.str());
    const std::regex pattern(R"(fight \d+: .+ vs .+: (won|lost) \d-\d)");
    int lost = 0, won = 0, paid = 0;
    for (const std::string& line : fights) {
      EXPECT_TRUE(std::regex_match(line, pattern)) << line;
      if (line.find(": lost ") != std::string::npos) paid += 10 * ++lost;
      if (line.find(": won ") != std::string::npos) ++won;
    }
    paid += CoinsPaidInShops(out.str());
    ExpectOneShopVisitPerWin(out.str());
    // Either champion after three won fights, or out of coins for the next retry.
    const ExpAndCoinConfigs& economy = FightHub::config().expAndCoinConfigs;
    if (won == 3) {
      EXPECT_NE(out.str().find("champion: " + FightHub::config().player1Character->characterName), std::string::npos);
      EXPECT_EQ(Coins().GetCoins(), start - paid + economy.coinForWinningChampionshipMode);
    } else {
      // The retry refused was the lost-th, priced before the main menu reset the price.
      EXPECT_LT(Coins().GetCoins(), economy.coinForContinue * lost) << out.str();
    }
    EXPECT_EQ(h.ScreenName(), "MainMenuScreen");
    if (run == 0) first = out.str();
    else EXPECT_EQ(out.str(), first);
  }
}

TEST(ScreensAutoplayTest, LeagueSeasonEndsWithTheLeagueFileFinishedAndRewarded) {
  GameHarness h;
  std::ostringstream out;
  ASSERT_EQ(RunScreensAutoplay(h.game(), "league", 3, out), 0) << out.str();
  EXPECT_EQ(FightLines(out.str()).size(), 9u);
  EXPECT_NE(out.str().find("standings after 9 rounds"), std::string::npos);
  EXPECT_NE(out.str().find("(you)"), std::string::npos);
  h.Restart();
  FightHub::config().InitData();
  const LeagueMode& league = FightHub::config().leagueMode;
  ASSERT_TRUE(league.hasProgress);
  EXPECT_TRUE(league.IsLeagueFinished());
  EXPECT_TRUE(league.progress->recievedReward);
}

// With every advert filled (videos watched, interstitials closed), the advert
// network's thread and its inline mode give the same run line for line.
TEST(ScreensAutoplayTest, TheLeagueWithAdvertsPrintsTheSameLinesThreadedAndInline) {
  std::string lines[2];
  int interstitials[2] = {0, 0};
  for (int run = 0; run < 2; ++run) {
    GameOptions options;
    options.adsFill = 1;
    options.inlineAdverts = run == 1;
    GameHarness h{options};
    std::ostringstream out;
    ASSERT_EQ(RunScreensAutoplay(h.game(), "league", 5, out), 0) << out.str();
    lines[run] = out.str();
    interstitials[run] = h.CountLogged("interstitial shown");
  }
  EXPECT_EQ(FightLines(lines[0]).size(), 9u);
  EXPECT_GE(interstitials[0], 9) << "an interstitial after every fight";
  EXPECT_EQ(interstitials[1], interstitials[0]);
  EXPECT_EQ(lines[1], lines[0]);
}

TEST(ScreensAutoplayTest, AModeThatOutlastsTheFrameLimitIsStoppedWithAMessage) {
  GameHarness h;
  std::ostringstream out;
  EXPECT_EQ(RunScreensAutoplay(h.game(), "league", 3, out, 3000), 1);
  EXPECT_TRUE(std::regex_search(out.str(), std::regex("autoplay stopped after 3000 frames on [^\n]+\n$"))) << out.str();
}

// The bot's waits are game time: at any rate it leaves each screen after the
// screen has led on, and a new league reaches its standings.
TEST(ScreensAutoplayTest, TheBotWaitsInGameTimeSoEveryRateReachesTheStandings) {
  for (float fps : {1.0f, 1000.0f}) {
    SCOPED_TRACE(fps);
    GameOptions options;
    options.fps = fps;
    GameHarness h(options);
    ScreensBot bot(h.game(), GameMode::LeagueMode, nullptr);
    const long frames = std::lround(60 * fps);  // a minute of game time
    const auto& seen = bot.screensSeen();
    for (long i = 0; i < frames && !bot.finished(); ++i) {
      if (std::find(seen.begin(), seen.end(), "LeaderBoardScreen") != seen.end()) break;
      bot.Act();
      h.Frame();
    }
    EXPECT_FALSE(bot.finished()) << "the bot gave up on the main menu";
    EXPECT_NE(std::find(seen.begin(), seen.end(), "LeaderBoardScreen"), seen.end());
  }
}

TEST(ScreensAutoplayTest, AnUnknownModeIsRefused) {
  GameHarness h;
  std::ostringstream out;
  EXPECT_EQ(RunScreensAutoplay(h.game(), "versus", 1, out), 2);
  EXPECT_NE(out.str().find("unknown autoplay mode: versus"), std::string::npos);
}

}  // namespace
}  // namespace brawlnova::testing

namespace brawlnova::testing {
namespace {

// The story to its end, with experience to spend from the start: the bot buys the
// cheapest steps after each win, and what it reports is what is stored.
TEST(ScreensAutoplayTest, StoryIsPlayedToItsEndAndTheShopVisitsBuyWhatTheyReport) {
  std::string first;
  for (int run = 0; run < 2; ++run) {
    GameHarness h;
    FightHub::config().playerExperience.IncreaseExp(1000);
    std::ostringstream out;
    ASSERT_EQ(RunScreensAutoplay(h.game(), "story", 3, out), 0) << out.str();
    const std::string text = out.str();
    ASSERT_EQ(LinesStarting(text, "story: ").size(), 1u) << text;
    ExpectOneShopVisitPerWin(text);
    const std::vector<std::string> visits = LinesStarting(text, "shop: ");
    ASSERT_FALSE(visits.empty()) << text;
    EXPECT_NE(visits[0].find(" +"), std::string::npos) << "the first visit spends the gift: " << visits[0];
    // The levels bought are the fighter's stored levels.
    int steps = 0;
    const std::regex bought(R"((strength|speed|technique|combo power) \+(\d+))");
    for (const std::string& visit : visits) {
      for (auto it = std::sregex_iterator(visit.begin(), visit.end(), bought); it != std::sregex_iterator(); ++it) {
        steps += std::stoi((*it)[2]) * ((*it)[1] == "combo power" ? 2 : 1);
      }
    }
    CharacterInfo& fighter = *FightHub::config().characters[0];
    int levels = 0;
    for (UpgradingStat* s : {&fighter.upgradingStrength, &fighter.upgradingSpeed, &fighter.upgradingTechnique,
                             &fighter.upgradingPowerCombo1, &fighter.upgradingPowerCombo2}) {
      levels += s->GetLevel();
    }
    EXPECT_EQ(levels, steps) << text;
    EXPECT_EQ(h.ScreenName(), "MainMenuScreen");
    if (run == 0) first = text;
    else EXPECT_EQ(text, first);
  }
}

}  // namespace
}  // namespace brawlnova::testing
