#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace brawlnova {

class Fight;

struct SyncReport {
  bool ok = true;
  std::int64_t steps = 0;          // steps the fight ran
  std::int64_t rollbacks = 0;      // rollbacks re-simulated
  std::int64_t badStep = -1;       // the first step whose hash differed after a rollback
  std::vector<std::string> fields;  // the snapshot's fields that differed there
  std::string message;              // one line for the report
};

// Runs the fight to its end (at most maxSteps) and after every step saves it,
// rolls it back kRollbackSteps steps and fights them again, comparing each
// re-simulated step's hash with the first run's. `feed(fight, step)` queues the
// inputs due before the step after `step` steps, on the first run and again on
// each re-simulation; `resimulating` is true while the steps run again, so the
// caller's event listeners can keep quiet.
inline constexpr int kRollbackSteps = 8;
SyncReport RunRollbackSyncTest(Fight& fight, const std::function<void(Fight&, std::int64_t)>& feed,
                               bool& resimulating, std::int64_t maxSteps);

}  // namespace brawlnova
