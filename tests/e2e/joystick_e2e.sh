#!/usr/bin/env bash
# Steers a fight in tmux with the mouse alone: a press on the arena and a drag to
# the right walk player 1 towards the opponent, a drag up guards, and the release
# puts the joystick's knob back in the middle and stands the fighter still. The
# drags are the terminal's own reports (button-motion, SGR form).
set -euo pipefail
export LC_ALL=C.UTF-8
bin=$1
sock="brawlnova-joystick-e2e-$$-$RANDOM"
wait_tenths=300
source "$(dirname "$0")/tmux_session.sh"
sgr() { tmux send-keys -t game -l "$(printf '\033[<%d;%d;%d%s' "$1" "$2" "$3" "$4")"; }
# Where player 1's mark is on the ground line, under its feet (a larger number further right),
# empty while it is not shown.
p1_column() { screen | awk '/▔/ && /1/ { print index($0, "1"); exit }'; }
# The knob's row and column in the ring.
knob() { screen | awk '{ i = index($0, "●"); if (i) { print NR, i; exit } }'; }

start_game 80 24 xterm-256color --seed 3 --ads-fill 0
pass_first_start
wait_for "Credits"
start_story_fight
wait_for "╭─────╮"
centre=$(knob)
[[ -n "$centre" ]] || fail "no joystick knob"
start=$(p1_column)
[[ -n "$start" ]] || fail "player 1's mark is not on the screen"

# Pressed over the arena, dragged three columns right and held there.
sgr 0 40 9 M
sleep 0.2
sgr 32 41 9 M
sgr 32 43 9 M
walked_right() { walked=$(p1_column); [[ -n "$walked" && $walked -gt $start ]]; }
wait_until "player 1 did not walk right from column $start" walked_right
walked=$(p1_column)
[[ -n "$walked" && $walked -gt $start ]] || fail "player 1 did not walk right (from column $start to ${walked:-none})"
read -r row col <<< "$(knob)"
[[ $row -eq ${centre% *} && $col -gt ${centre#* } ]] || fail "the knob is not right of the middle ($centre, now $row $col)"

# Up: the guard's raised arms.
sgr 32 41 7 M
guarding() { screen | grep -qE 'o\]|\[o'; }
wait_until "a drag up did not guard" guarding

# Let go: the knob goes back and the fighter stands.
sgr 0 41 7 m
knob_centred() { [[ "$(knob)" == "$centre" ]]; }
wait_until "the knob did not go back to the middle ($centre)" knob_centred
still=0
for _ in $(seq 30); do
  a=$(p1_column)
  sleep 0.4
  b=$(p1_column)
  if [[ -n "$a" && "$a" == "$b" ]]; then still=1; break; fi
done
[[ $still -eq 1 ]] || fail "player 1 kept moving after the release"
[[ ! -s "$work/err" ]] || fail "the game wrote errors"
echo "ok: walked from column $start to $walked, guarded, stopped"
