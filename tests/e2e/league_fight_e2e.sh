#!/usr/bin/env bash
# Plays brawlnova in a detached tmux server from the first start through one
# league fight: language, debug mode on in the options (for the fight's Win
# button), league, new league, a fighter, the standings, the conversation, the
# difficulty, the fight, the after-fight conversation, the result, the standings.
set -euo pipefail
export LC_ALL=C.UTF-8
bin=$1
sock="brawlnova-league-e2e-$$-$RANDOM"
wait_tenths=300
source "$(dirname "$0")/tmux_session.sh"

start_game 100 30 xterm-256color --ads-fill 0

# The first start asks for the privacy consent; no advert is filled in this run.
pass_first_start
wait_for "League Mode"

# Options: debug mode on, so the fight offers its Win button.
tap "Options"
wait_for "OPTIONS"
wait_for "Debug"
debug_line=$(screen | grep -nF "Debug" | head -1 | cut -d: -f1)
line=$(screen | sed -n "${debug_line}p")
prefix=${line%%"[ ]"*}
x=$(( ${#prefix} + 2 ))
tmux send-keys -t game -l "$(printf '\033[<0;%d;%dM\033[<0;%d;%dm' "$x" "$debug_line" "$x" "$debug_line")"
# Ticked, in brackets or, while the tap keeps it highlighted, between the marks.
debug_on() { screen | sed -n "${debug_line}p" | grep -qE '\[x\]|▶x◀'; }
wait_until "debug mode did not switch on" debug_on
tmux send-keys -t game Escape
wait_for "League Mode"
wait_until "the highlight did not come back to the options button" highlighted "Options"

# The league: tutorial page, the league's main screen, a new league.
tap "League Mode"
wait_for "Start New League"
tmux send-keys -t game Enter
wait_for "Select Your Character"
tmux send-keys -t game Enter
wait_until "the selection offers no confirm button" confirm_shown
if screen | grep -qF "Select   "; then tap "Select   "; else tap " Ok "; fi
wait_for "PLAYER"
screen | grep -qF "TIAGO LUMARO" || fail "the standings miss the player's fighter"
tap "Continue"
# Before the fight: both fighters' lines (the standings gone: they name the fighter
# too), then the pre-battle screen asks the difficulty.
conversation() { screen | grep -qF "TIAGO LUMARO" && ! screen | grep -qF "PLAYER"; }
wait_until "no conversation before the fight" conversation
tap "Continue"
wait_for "Normal"
tap "Normal"
wait_until "the fight never began" fighting
tap "Win"
# The knock-out is called and the result stays on view for 2 s before the next
# screen (and the advert) comes; the winner is told once the fight slows down.
wait_for "K.O."
knocked=$(date +%s%N)
wait_for "You win!"
screen | grep -qF "Continue" && fail "the next screen came with the result"
# After the fight: the loser's line, then the result screen, then the standings.
wait_for "Continue"
held=$(( ($(date +%s%N) - knocked) / 1000000 ))
(( held >= 2000 )) || fail "the result was on view for only $held ms"
tap "Continue"
wait_for "UPGRADE"
# The fight again from the result screen: paused, one frame on, then back.
tap "Watch replay"
wait_for "Replay 1x"
tmux send-keys -t game Enter
wait_for "Replay paused"
tmux send-keys -t game Up Up
wait_for "Replay paused 4x"
tmux send-keys -t game Escape
wait_for "UPGRADE"
tap "Continue"
wait_for "PLAYER"
row=$(screen | grep -F "TIAGO LUMARO")
[[ "$row" =~ TIAGO\ LUMARO[[:space:]]+1[[:space:]]+1[[:space:]]+0 ]] || fail "the standings do not show the won round: $row"
[[ -f "$work/data/leagueModeProgress.prog" ]] || fail "no league file"
verify_replays
echo "ok"
