#pragma once
#include <filesystem>
#include <string>
#include <string_view>

#include "modes/league_records.h"

namespace brawlnova {

// The league progress file: an MS-NRBF object graph rooted at the progress
// record, readable by .NET's BinaryFormatter and written like it.
namespace league_file {

// The library named for the game's classes.
inline constexpr const char* kLibraryName = "Brawlnova, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
// Larger files are not leagues; they are rejected before reading.
inline constexpr size_t kMaxFileSize = 4u << 20;

std::string Encode(const league::LeagueModeProgress& progress);
void EncodeInto(const league::LeagueModeProgress& progress, std::string& out);

// Reads a stream strictly: only the league's classes and members (matched by
// name, whatever library the stream names), every reference resolved to an
// object of the expected class, and a consistent league. False with a reason.
bool Decode(std::string_view bytes, league::LeagueModeProgress& progress, std::string& error);

// The league as text, one line per member and per match (support and tests).
std::string Dump(const league::LeagueModeProgress& progress);

// Reads a whole file of at most kMaxFileSize bytes.
bool ReadFile(const std::filesystem::path& path, std::string& bytes, std::string& error);

}  // namespace league_file
}  // namespace brawlnova
