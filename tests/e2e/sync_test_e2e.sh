#!/usr/bin/env bash
# The rollback sync test over 20 seeds: every autoplay fight, saved after each
# step, rolled back 8 steps and fought again, agrees with itself hash for hash.
set -euo pipefail
bin=$1
for seed in $(seq 1 20); do
  out=$("$bin" --autoplay fight --sync-test --seed "$seed") || { echo "FAIL: seed $seed"; echo "$out"; exit 1; }
  grep -qF "sync test, seed $seed: " <<<"$out" || { echo "FAIL: seed $seed printed no verdict"; echo "$out"; exit 1; }
done
echo "ok"
