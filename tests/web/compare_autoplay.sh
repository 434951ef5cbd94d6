#!/usr/bin/env bash
# Plays MODE with each seed in the native build and in the web build under node,
# each on a fresh data folder, and compares what they print line by line and the
# league file they leave byte for byte.
set -uo pipefail
native=$1 web=$2 mode=$3
shift 3
[ -x "$native" ] || { echo "native game not found: $native (build it first)"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
for seed in "$@"; do
  for build in native web; do
    mkdir -p "$work/$build-$seed"
    if [ $build = native ]; then
      "$native" --autoplay "$mode" --seed "$seed" --data-dir "$work/$build-$seed/data" >"$work/$build-$seed/out" 2>&1
    else
      node "$web" --autoplay "$mode" --seed "$seed" --data-dir "$work/$build-$seed/data" >"$work/$build-$seed/out" 2>&1
    fi
    echo "exit $?" >>"$work/$build-$seed/out"
  done
  if ! diff -u "$work/native-$seed/out" "$work/web-$seed/out"; then
    echo "$mode seed $seed: the web build printed other lines"
    failed=1
  fi
  lines=$(wc -l <"$work/native-$seed/out")
  [ "$lines" -ge 3 ] || { echo "$mode seed $seed: the native build printed almost nothing"; failed=1; }
  league="$work/native-$seed/data/leagueModeProgress.prog"
  if [ "$mode" = league ]; then
    if [ ! -s "$league" ]; then
      echo "league seed $seed: no league file"
      failed=1
    elif ! cmp "$league" "$work/web-$seed/data/leagueModeProgress.prog"; then
      echo "league seed $seed: the league files differ"
      failed=1
    fi
  fi
done
exit $failed
