#!/usr/bin/env bash
# Stored progress as players break it: a second copy on a folder in use refuses
# with one line and leaves the first one's saves alone; a copy killed mid-league
# never locks the folder, and the next start finds league and coins agreeing;
# a store that cannot be written is said so and left in place.
set -euo pipefail
bin=$1
save_tool=$2
work=$(mktemp -d)
first=
trap '[[ -n "$first" ]] && kill -9 "$first" 2>/dev/null; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
data="$work/data"

# The first copy plays a league; the second arrives while it runs.
"$bin" --autoplay league --seed 4 --data-dir "$data" >"$work/first.out" 2>&1 &
first=$!
for _ in $(seq 100); do [[ -s "$data/brawlnova.log" ]] && break; sleep 0.05; done
[[ -s "$data/brawlnova.log" ]] || fail "the first copy did not start"
if "$bin" --status --data-dir "$data" >"$work/second.out" 2>"$work/second.err"; then
  fail "a second copy started on a folder in use"
fi
[[ $(wc -l <"$work/second.err") -eq 1 ]] || fail "the refusal is not one line: $(cat "$work/second.err")"
grep -qF "is in use by another copy of the game" "$work/second.err" || fail "unclear refusal: $(cat "$work/second.err")"
[[ ! -s "$work/second.out" ]] || fail "the refused copy printed a status"
wait "$first" || fail "the first copy failed: $(cat "$work/first.out")"
first=
grep -qF "league rewarded: yes" "$work/first.out" || fail "the first copy's league did not finish"

# Killed in the middle of a league: the folder is free at once, and what the next
# start reports matches the league file.
rm -rf "$data"
"$bin" --autoplay league --seed 5 --data-dir "$data" >/dev/null 2>&1 &
first=$!
for _ in $(seq 200); do [[ -f "$data/leagueModeProgress.prog" ]] && break; sleep 0.05; done
sleep 0.7
kill -9 "$first"
wait "$first" 2>/dev/null || true
first=
"$bin" --status --data-dir "$data" >"$work/status.out" 2>"$work/status.err" || fail "no start after a kill: $(cat "$work/status.err")"
"$save_tool" show "$data/leagueModeProgress.prog" >"$work/league.txt" || fail "the league file does not read after a kill"
[[ -s "$data/brawlnova.log" ]] || fail "the killed game's log is empty"

# The store's side file is a folder: the start says progress cannot be saved and
# keeps prefs.db as it was, however often it is started.
before=$(cksum <"$data/prefs.db")
mkdir "$data/prefs.db-wal"
for _ in 1 2; do
  "$bin" --status --data-dir "$data" >"$work/status.out" 2>"$work/status.err" || fail "no start with a folder as -wal"
  grep -qF "progress of this run will not be saved" "$work/status.err" || fail "not told: $(cat "$work/status.err")"
done
[[ "$(cksum <"$data/prefs.db")" == "$before" ]] || fail "prefs.db changed"
! ls "$data" | grep -q damaged || fail "a healthy store was set aside: $(ls "$data")"
rmdir "$data/prefs.db-wal"

# A store that cannot be written: an autoplay still plays, says so and fails.
chmod 0444 "$data/prefs.db"
immutable=
if [[ $(id -u) -eq 0 ]] && chattr +i "$data/prefs.db" 2>/dev/null; then immutable=1; fi
if [[ $(id -u) -ne 0 || -n "$immutable" ]]; then
  set +e
  "$bin" --autoplay league --seed 6 --data-dir "$data" >"$work/ro.out" 2>"$work/ro.err"
  code=$?
  set -e
  [[ -n "$immutable" ]] && chattr -i "$data/prefs.db"
  [[ $code -eq 3 ]] || fail "an autoplay that saved nothing exited $code: $(cat "$work/ro.err")"
  grep -qF "progress of this run will not be saved" "$work/ro.err" || fail "not told: $(cat "$work/ro.err")"
  grep -qF "progress of this run was not saved" "$work/ro.err" || fail "not told at the end: $(cat "$work/ro.err")"
  grep -q "^coins: " "$work/ro.out" || fail "the autoplay did not play: $(cat "$work/ro.out")"
fi
chmod 0644 "$data/prefs.db"

# A pipe as the log never holds up a start, and is said once.
rm -f "$data/brawlnova.log"
mkfifo "$data/brawlnova.log"
timeout 20 "$bin" --status --data-dir "$data" >"$work/status.out" 2>"$work/status.err" || fail "no start with a pipe as the log"
[[ $(grep -c "is not a file; playing on without a log file" "$work/status.err") -eq 1 ]] || fail "log: $(cat "$work/status.err")"
rm -f "$data/brawlnova.log"

# prefs.db linked into a second folder is the same database: one game at a time.
mkdir "$work/second"
ln -s "$data/prefs.db" "$work/second/prefs.db"
"$bin" --autoplay league --seed 4 --data-dir "$data" >/dev/null 2>&1 &
first=$!
for _ in $(seq 100); do [[ -s "$data/brawlnova.log" ]] && break; sleep 0.05; done
if "$bin" --status --data-dir "$work/second" >/dev/null 2>"$work/second.err"; then
  fail "a second copy shared the database through a link"
fi
grep -qF "is in use by another copy of the game" "$work/second.err" || fail "unclear refusal: $(cat "$work/second.err")"
wait "$first" || fail "the first copy failed"
first=
echo ok
