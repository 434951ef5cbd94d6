#pragma once
#include <filesystem>
#include <optional>

namespace brawlnova {

// Where the game keeps its stored state: the explicit folder if given, else
// $XDG_DATA_HOME/brawlnova, else ~/.local/share/brawlnova.
std::filesystem::path ResolveDataFolder(const std::optional<std::filesystem::path>& explicitFolder);

// Moves a file that cannot be read out of the way as NAME.damaged (NAME.damaged.1,
// … when that exists), so that nothing is ever overwritten. Returns the new path,
// or an empty path when the move failed.
std::filesystem::path MoveAsideDamaged(const std::filesystem::path& file);

}  // namespace brawlnova
