/*
 * Writes the report line by line to the given stream, taking experience, difficulty and fighters
 * from FightHub::config() and the folder and coins from the game. main() runs InitData() and
 * EndFrame() before it calls this.
 */
#include "bridge/global_info.h"
#include "framework/fight_hub.h"
#include "status.h"

#include "framework/game.h"

namespace brawlnova {

void PrintStatus(Game& game, std::ostream& out) {
  GlobalInfo& config = FightHub::config();
  out << "Brawlnova\n";
  out << "Data folder: " << game.dataFolder.string() << "\n";
  out << "Experience: " << config.playerExperience.GetExp() << "\n";
  out << "Coins: " << game.storage->coins().GetCoins() << "\n";
  out << "Difficulty: " << ToString(config.expAndCoinConfigs.GetDifficulty()) << "\n";
  out << "Fighters:\n";
  for (const auto& character : config.characters) {
    // Empty slots are skipped. The number printed is the fighter's own index, not a count of the
    // lines.
    if (!character) continue;
    const bool unlocked = config.expAndCoinConfigs.IsCharacterUnlocked(character->characterIndex);
    out << "  " << character->characterIndex << ". " << character->characterName << "  "
        << (unlocked ? "unlocked" : "locked (" + std::to_string(character->expForUnlocking) + " exp or " +
                                        std::to_string(character->coinForUnlocking) + " coins)")
        << "\n";
  }
}

}  // namespace brawlnova
