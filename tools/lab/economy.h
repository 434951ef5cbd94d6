#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "lab/lab.h"

namespace brawlnova::lab {

// A player who wins what the mixed bot wins and saves everything it earns. It
// plays the story from Start (again after a lost run, up to storyRuns runs),
// then a league season, then a championship, over and over.
struct PersonaOptions {
  bool watchesVideos = true;  // watches the rewarded video whenever one is offered
  GameDifficulty difficulty = GameDifficulty::Normal;
  int upgradeLevel = 0;       // the mixed bot's stat level throughout
  int maxFights = 400;
  std::uint64_t seed = 1;
  double secondsBetweenFights = 20;  // selection, conversations, pre-battle and result screens around a fight
  double videoSeconds = 30;          // one rewarded video
  int videoRetries = 3;              // championship retries by video of one fight before it gives up
  int storyRuns = 3;                 // story runs from Start in a row while it has not finished the story
};

// Something to buy, and when the persona could first afford it.
struct Milestone {
  std::string item;
  std::string kind;  // "upgrade", "combo" or "fighter"
  int exp = 0;       // its price in experience (levels below it included, for an upgrade level)
  int coins = 0;     // its price in coins; 0 when coins do not buy it
  std::optional<int> fights;
  double minutes = 0;
};

struct PersonaFight {
  int number = 0;
  std::string mode;
  std::string opponent;
  std::string computer;  // the computer's skill
  bool won = false;
  int exp = 0;    // the pool after it
  int coins = 0;  // the balance after it
  double minutes = 0;
};

struct PersonaRun {
  PersonaOptions options;
  std::string fighter;
  std::vector<Milestone> milestones;
  std::vector<PersonaFight> fights;
  std::optional<int> firstUpgrade;  // fights until the cheapest upgrade is affordable
  int wins = 0;
};

// Plays the persona through the game's own modes and economy: the league and
// championship classes, the experience of each fight, the story bonus, the
// video and placing rewards, on a fresh pool and balance.
PersonaRun RunPersona(Lab& lab, const PersonaOptions& options);

// The milestones (and the first `fights` fights) as a table.
void PrintPersona(std::ostream& out, const PersonaRun& run, size_t fights = 10);
// economy.csv (milestones) and economy_fights.csv, prefixed.
bool WritePersonaCsv(const std::filesystem::path& folder, const std::string& prefix, const PersonaRun& run,
                     std::string& error);

}  // namespace brawlnova::lab
