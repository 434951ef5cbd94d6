#!/usr/bin/env bash
# Plays brawlnova in a detached tmux server from the first start through one
# league fight: language, debug mode on in the options (for the fight's Win
# button), league, new league, a fighter, the standings, the conversation, the
# difficulty, the fight, the after-fight conversation, the result, the standings.
set -euo pipefail
export LC_ALL=C.UTF-8
bin=$1
sock="brawlnova-league-e2e-$$-$RANDOM"
wait_tenths=200
source "$(dirname "$0")/tmux_session.sh"

start_game 100 30 xterm-256color --ads-fill 0

# The first start asks for the privacy consent; no advert is filled in this run.
pass_first_start
wait_for "League Mode"

# Options: debug mode on, so the fight offers its Win button.
tap "Options"
wait_for "OPTIONS"
sleep 0.5
debug_line=$(screen | grep -nF "Debug" | head -1 | cut -d: -f1)
line=$(screen | sed -n "${debug_line}p")
prefix=${line%%"[ ]"*}
x=$(( ${#prefix} + 2 ))
tmux send-keys -t game -l "$(printf '\033[<0;%d;%dM\033[<0;%d;%dm' "$x" "$debug_line" "$x" "$debug_line")"
for _ in $(seq 50); do
  screen | sed -n "${debug_line}p" | grep -qF "[x]" && break
  sleep 0.1
done
screen | sed -n "${debug_line}p" | grep -qF "[x]" || fail "debug mode did not switch on"
tmux send-keys -t game Escape
wait_for "League Mode"
sleep 2.5

# The league: tutorial page, the league's main screen, a new league.
tmux send-keys -t game Enter
wait_for "Start New League"
sleep 0.5
tmux send-keys -t game Enter
wait_for "Select Your Character"
sleep 2.5
tmux send-keys -t game Enter
# The selection's confirm button.
for _ in $(seq 100); do
  screen | grep -qE "Select {3}| Ok " && break
  sleep 0.1
done
if screen | grep -qF "Select   "; then tap "Select   "; else tap " Ok "; fi
wait_for "PLAYER"
screen | grep -qF "TIAGO LUMARO" || fail "the standings miss the player's fighter"
tap "Continue"
# Before the fight: both fighters' lines, then the pre-battle screen asks the difficulty.
wait_for "TIAGO LUMARO"
sleep 2.5
tap "Continue"
wait_for "Normal"
sleep 0.5
tap "Normal"
wait_for "Win"
sleep 1
tap "Win"
# After the fight: the loser's line, then the result screen, then the standings.
wait_for "Continue"
sleep 2.5
tap "Continue"
wait_for "UPGRADE"
sleep 2.5
tap "Continue"
wait_for "PLAYER"
row=$(screen | grep -F "TIAGO LUMARO")
[[ "$row" =~ TIAGO\ LUMARO[[:space:]]+1[[:space:]]+1[[:space:]]+0 ]] || fail "the standings do not show the won round: $row"
[[ -f "$work/data/leagueModeProgress.prog" ]] || fail "no league file"
echo "ok"
