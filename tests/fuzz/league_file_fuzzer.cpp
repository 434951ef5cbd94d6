// libFuzzer target for the league file reader: any input must either be
// rejected with a reason or give a consistent league that survives a save and
// a load unchanged.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "modes/league_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  using namespace brawlnova;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  league::LeagueModeProgress progress;
  std::string error;
  if (!league_file::Decode(bytes, progress, error)) {
    if (error.empty()) std::abort();  // every refusal carries a reason
    return 0;
  }
  auto listed = [&](const league::PlayerPtr& p) {
    return std::find(progress.players.begin(), progress.players.end(), p) != progress.players.end();
  };
  for (const auto& round : progress.historyList) {
    for (const auto& match : round) {
      if (!listed(match->p1) || !listed(match->p2)) std::abort();  // every match member is in the standings
    }
  }
  const std::string dump = league_file::Dump(progress);
  league::LeagueModeProgress again;
  if (!league_file::Decode(league_file::Encode(progress), again, error)) std::abort();
  if (league_file::Dump(again) != dump) std::abort();
  return 0;
}
