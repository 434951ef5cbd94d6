#!/usr/bin/env bash
# Replays from the command line: the fights of a championship autoplay verify and
# pass the sync test; a replay of another configuration and damaged files are
# refused with one line and exit 1; a number picks a kept replay, skipping damage.
set -euo pipefail
bin=$1
assets=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$bin" --autoplay championship --seed 3 --data-dir "$work/data" >/dev/null
shopt -s nullglob
replays=("$work"/data/replays/replay-*.bnr)
(( ${#replays[@]} >= 3 )) || fail "the championship kept ${#replays[@]} replays"
for f in "${replays[@]}"; do
  "$bin" --replay "$f" --verify >/dev/null || fail "$f does not verify"
  "$bin" --replay "$f" --sync-test >/dev/null || fail "$f fails the sync test"
  (( $(stat -c %s "$f") < 2048 )) || fail "$f is $(stat -c %s "$f") bytes"
done
newest=${replays[-1]}

# Another configuration: the same asset with one number changed.
cp -r "$assets" "$work/other"
sed -i '0,/"roundTime": *[0-9.]*/s//"roundTime": 61/' "$work/other/game.json"
if "$bin" --config "$work/other" --replay "$newest" --verify 2>"$work/err"; then fail "another configuration verified"; fi
grep -qF "recorded with another configuration" "$work/err" || fail "no word of the configuration: $(cat "$work/err")"

# Damaged files: one line each, exit 1, never a crash.
head -c 20 "$newest" >"$work/cut.bnr"
{ printf 'BNRP\x09\x00'; tail -c +7 "$newest"; } >"$work/version.bnr"
{ head -c 14 "$newest"; printf '\xff\xff\xff\xff\x0f'; tail -c +16 "$newest"; } >"$work/huge.bnr"
printf '' >"$work/empty.bnr"
mkfifo "$work/pipe.bnr"
for f in cut version huge empty missing pipe; do
  rc=0
  timeout 20 "$bin" --replay "$work/$f.bnr" --verify 2>"$work/err" || rc=$?
  [[ $rc -eq 1 ]] || fail "$f.bnr: exit $rc"
  [[ $(wc -l <"$work/err") -eq 1 ]] || fail "$f.bnr: $(cat "$work/err")"
done
grep -qF "format version 9" <(  "$bin" --replay "$work/version.bnr" --verify 2>&1 || true) || fail "no version named"

# By number: 1 is the newest; a damaged newest is skipped with a log line.
"$bin" --data-dir "$work/data" --replay 1 --verify | grep -qF "$newest" || fail "1 is not the newest"
head -c 40 "$newest" >"$work/half" && mv "$work/half" "$newest"
"$bin" --data-dir "$work/data" --replay 1 --verify | grep -qF "${replays[-2]}" || fail "the damaged newest was not skipped"
grep -qF "replay skipped: $newest" "$work/data/brawlnova.log" || fail "no log line for the damaged replay"
echo "ok"
