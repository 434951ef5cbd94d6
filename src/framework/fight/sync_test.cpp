/*
 * Checks that a fight rolled back and stepped again reaches the same states. Each new state and
 * its hash go into a ring; once the ring is full, the oldest state is restored and the steps since
 * are run again. The fight carries on from the re-run state, and the first difference ends the
 * test.
 */
#include "framework/fight/sync_test.h"

#include <array>

#include "framework/fight/fight.h"

namespace brawlnova {

SyncReport RunRollbackSyncTest(Fight& fight, const std::function<void(Fight&, std::int64_t)>& feed,
                               bool& resimulating, std::int64_t maxSteps) {
  SyncReport report;
  // The snapshots of the last kRollbackSteps + 1 steps, by step modulo the ring's size.
  constexpr int kRing = kRollbackSteps + 1;
  // After step 12 the ring holds steps 4 to 12, whose remainders by 9 all differ, so the state to
  // restore is not yet overwritten.
  std::array<FightSnapshot, kRing> saved{};
  std::array<std::uint64_t, kRing> hashes{};
  const auto slot = [](std::int64_t step) { return static_cast<size_t>(step % kRing); };
  const auto fail = [&](std::int64_t step, std::vector<std::string> fields, const std::string& why) {
    report.ok = false;
    report.badStep = step;
    report.fields = std::move(fields);
    std::string list;
    for (const std::string& f : report.fields) list += (list.empty() ? "" : ", ") + f;
    report.message = "step " + std::to_string(step) + " differs after a rollback: " + why +
                     (list.empty() ? "" : " (" + list + ")");
  };
  while (!fight.IsOver() && fight.State().step < maxSteps) {
    const std::int64_t before = fight.State().step;
    if (feed) feed(fight, before);
    fight.Step();
    const std::int64_t now = fight.State().step;
    saved[slot(now)] = fight.Save();
    hashes[slot(now)] = saved[slot(now)].Hash();
    // Step 0 is never saved, so the first rollback comes at step 9, back to step 1.
    if (now <= kRollbackSteps) continue;  // the first steps begin the fight: nothing to roll back to
    // Back kRollbackSteps steps, then the same steps again.
    const std::int64_t from = now - kRollbackSteps;
    if (!fight.Restore(saved[slot(from)])) {
      fail(from, {}, "the snapshot could not be restored");
      break;
    }
    ++report.rollbacks;
    resimulating = true;
    for (std::int64_t step = from; step < now; ++step) {
      if (feed) feed(fight, step);
      fight.Step();
      const FightSnapshot again = fight.Save();
      // The re-run leaves the ring untouched, so the comparison is with the first run's state.
      if (again.Hash() != hashes[slot(step + 1)]) {
        fail(step + 1, saved[slot(step + 1)].Differences(again), "the hash is not the first run's");
        break;
      }
    }
    // Reached after a mismatch too, so the caller's flag does not stay set.
    resimulating = false;
    if (!report.ok) break;
  }
  report.steps = fight.State().step;
  if (report.ok) {
    report.message = std::to_string(report.steps) + " steps, each rolled back " + std::to_string(kRollbackSteps) +
                     " steps and fought again: every hash agrees";
  }
  return report;
}

}  // namespace brawlnova
