/*
 * Creates fighter records and picks fighters and stages from the configuration. The mode lists all
 * go through FightersAt, which turns configured positions into record pointers.
 */
#include "framework/framework_config.h"

#include <algorithm>

#include "framework/services.h"

namespace brawlnova {

FighterInfo& FrameworkConfig::AddFighter() {
  // The list holds pointers, so its growth moves no record and the entries in `fighters` stay
  // valid.
  ownFighters_.push_back(std::make_unique<FighterInfo>());
  fighters.push_back(ownFighters_.back().get());
  return *ownFighters_.back();
}

std::vector<FighterInfo*> FrameworkConfig::FightersAt(const std::vector<int>& positions) const {
  std::vector<FighterInfo*> result;
  for (size_t i = 0; i < fighters.size(); ++i) {
    if (!fighters[i]) continue;
    // Walking `fighters` rather than the positions drops duplicates and ignores positions out of
    // range: {3, 1, 3} gives fighter 1, then fighter 3.
    if (std::find(positions.begin(), positions.end(), static_cast<int>(i)) != positions.end()) {
      result.push_back(fighters[i]);
    }
  }
  return result;
}

std::vector<FighterInfo*> FrameworkConfig::VersusModeFighters() const {
  return FightersAt(storyMode.selectableCharactersInVersusMode);
}

std::vector<FighterInfo*> FrameworkConfig::StoryModeFighters() const {
  return FightersAt(storyMode.selectableCharactersInStoryMode);
}

std::vector<FighterInfo*> FrameworkConfig::TrainingRoomFighters() const {
  std::vector<int> positions = storyMode.selectableCharactersInStoryMode;
  const auto& versus = storyMode.selectableCharactersInVersusMode;
  positions.insert(positions.end(), versus.begin(), versus.end());
  return FightersAt(positions);
}

std::vector<FighterInfo*> FrameworkConfig::SelectableFighters(GameMode mode) const {
  switch (mode) {
    case GameMode::StoryMode: return StoryModeFighters();
    case GameMode::TrainingRoom: return TrainingRoomFighters();
    default: return VersusModeFighters();
  }
}

const StageOptions* FrameworkConfig::GetRandomStage() {
  if (stages.empty()) return nullptr;
  // Points into `stages`, so the result lasts only while that vector is not resized.
  return &stages[RandomRange(static_cast<int>(stages.size()))];
}

}  // namespace brawlnova
