#!/usr/bin/env bash
# The command line as a player or a script uses it: the help names every option and
# autoplay mode, any 64-bit integer is a seed, and an autoplay leaves no scratch
# folder behind unless asked to keep it.
set -euo pipefail
bin=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

help=$("$bin" --help)
for word in --autoplay fight league championship --keep-data --seed --fps --data-dir --config --status; do
  grep -qF -- "$word" <<<"$help" || fail "--help does not mention $word"
done
# The help reads unwrapped in a terminal of 80 columns.
wide=$(awk 'length($0) > 80' <<<"$help")
[[ -z "$wide" ]] || fail "--help has lines wider than 80 columns: $wide"

# Options that ask for different runs are refused together with one line and status 2,
# never one of them silently dropped.
for run in "--status --autoplay fight" "--autoplay league --status" "--status --replay 1"; do
  set +e
  # shellcheck disable=SC2086
  "$bin" $run --data-dir "$work/both" >"$work/out" 2>"$work/err"
  rc=$?
  set -e
  [[ $rc -eq 2 ]] || fail "$run exited $rc: $(head -3 "$work/out")"
  grep -qF -- "does not go with" "$work/err" || fail "$run said: $(head -1 "$work/err")"
  [[ ! -e "$work/both" ]] || fail "$run touched the data folder"
done

# A negative seed is the same seed as its two's-complement bits; out of range is refused.
negative=$("$bin" --autoplay fight --seed -5 | tail -1)
bits=$("$bin" --autoplay fight --seed 18446744073709551611 | tail -1)
[[ "$negative" == "$bits" ]] || fail "--seed -5 played \"$negative\", its bits played \"$bits\""
"$bin" --autoplay fight --seed -9223372036854775808 >/dev/null || fail "the smallest 64-bit seed is refused"
if "$bin" --autoplay fight --seed 18446744073709551616 >/dev/null 2>&1; then fail "a seed past 64 bits is taken"; fi
if "$bin" --autoplay fight --seed 5x >/dev/null 2>&1; then fail "a seed with letters is taken"; fi

# The screens autoplay plays on a scratch data folder, removed at exit unless --keep-data.
mkdir "$work/tmp"
TMPDIR="$work/tmp" "$bin" --autoplay championship --seed 3 >/dev/null 2>"$work/err" || fail "the championship autoplay failed: $(cat "$work/err")"
[[ -z "$(ls -A "$work/tmp")" ]] || fail "the autoplay left $(ls "$work/tmp") behind"
TMPDIR="$work/tmp" "$bin" --autoplay championship --seed 3 --keep-data >/dev/null 2>"$work/err"
kept=$(ls "$work/tmp")
[[ "$kept" == brawlnova-autoplay-* ]] || fail "--keep-data kept \"$kept\""
grep -qF "$kept" "$work/err" || fail "the kept folder is not named to the player"
[[ -f "$work/tmp/$kept/prefs.db" ]] || fail "the kept folder holds no stored state: $(ls "$work/tmp/$kept")"
rm -rf "${work:?}/tmp/$kept"
# The one-fight autoplay and its sync test neither read nor write the player's own
# save: the default data folder is never made, and their scratch folder goes at exit.
for run in "--autoplay fight --seed 3" "--autoplay fight --sync-test --seed 3"; do
  # shellcheck disable=SC2086
  HOME="$work/home" XDG_DATA_HOME="$work/home/data" TMPDIR="$work/tmp" "$bin" $run >/dev/null 2>"$work/err" ||
    fail "$run failed: $(cat "$work/err")"
  [[ ! -e "$work/home" ]] || fail "$run wrote into the player's data folder: $(find "$work/home" | head -5)"
  [[ -z "$(ls -A "$work/tmp")" ]] || fail "$run left $(ls "$work/tmp") behind"
done
# Simulation rates outside 1..1000 are refused with one clear line; both ends of
# the range play a fight to its result.
for fps in inf -inf nan 1e38 1e-45 0 0.5 1001 -5 60x ""; do
  set +e
  err=$("$bin" --fps "$fps" --autoplay fight 2>&1 >/dev/null)
  code=$?
  set -e
  expected="brawlnova: --fps expects a number of steps per second from 1 to 1000, not \"$fps\""
  [[ $code -eq 2 && "$(head -1 <<<"$err")" == "$expected" ]] || fail "--fps '$fps': exit $code, said: $err"
done
for fps in 1 1000; do
  out=$(timeout 60 "$bin" --fps "$fps" --autoplay fight --seed 3 --data-dir "$work/data")
  [[ "$(tail -1 <<<"$out")" == Result:* ]] || fail "--fps $fps --autoplay fight said: $out"
done
echo ok
