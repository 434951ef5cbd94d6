#include "progression/progression_data.h"

#include "framework/game.h"

namespace brawlnova {

// The running configuration is the game's, which derives from both parts.
ProgressionData& Progression() { return dynamic_cast<ProgressionData&>(*Game::Current().config); }
PlayerExperience& Experience() { return Progression().playerExperience; }

}  // namespace brawlnova
