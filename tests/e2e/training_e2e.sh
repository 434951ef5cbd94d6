#!/usr/bin/env bash
# Training in a detached tmux server at 80 x 24: the fighter and stage choices
# lead to a fight against the dummy; T changes the dummy, a jab that lands shows
# on the frame meters with the frame advantage, the input history fills, and the
# life refills after the exchange. Then the same in Spanish at 100 x 30.
set -euo pipefail
export LC_ALL=C.UTF-8
bin=$1
sock="brawlnova-training-e2e-$$-$RANDOM"
wait_tenths=300
source "$(dirname "$0")/tmux_session.sh"

into_training() {
  tap "$1"
  wait_for "$2"
  # Enter offers a fighter, Enter again chooses it: the first, then the one beside it.
  tmux send-keys -t game Enter
  sleep 0.5
  tmux send-keys -t game Enter
  sleep 1
  tmux send-keys -t game Right
  sleep 0.3
  tmux send-keys -t game Enter
  sleep 0.5
  tmux send-keys -t game Enter
  wait_for "Harbour"
  tmux send-keys -t game Enter
}
in_training() { screen | grep -qF "(T)" && screen | grep -qF "∞"; }
# Walks in and jabs until the dummy's frame meter shows the hit, then backs off.
land_a_jab() {
  for _ in $(seq 60); do
    if screen | grep -E '^ *P1 [0-9.]+:' | grep -qF "U●"; then
      tmux send-keys -t game s u
      sleep 1
      if screen | grep -E '^ *P2 ' | grep -qF "█"; then return 0; fi
    else
      tmux send-keys -t game d
      sleep 0.2
    fi
  done
  fail "no hit showed on the dummy's frame meter"
}

start_game 80 24 xterm-256color --ads-fill 0
pass_first_start
wait_for "Training"
into_training "Training" "Select Your Character"
wait_for "Normal"
tmux send-keys -t game Enter
wait_until "the training fight never began" in_training
screen | grep -qF "Dummy (T): stand" || fail "the dummy does not start standing"
screen | grep -qF "U jab" && fail "the fight's key legend shows over the training tools"
tmux send-keys -t game t
wait_for "Dummy (T): guard all"
tmux send-keys -t game t
wait_for "Dummy (T): guard after a hit"
land_a_jab
wait_until "no frame advantage after the exchange" bash -c "tmux -L '$sock' -f /dev/null capture-pane -p -t game | grep -qE '[+-]?[0-9]+ fr'"
screen | grep -E "Inputs: .*→" >/dev/null || fail "the input history misses the walk"
screen | grep -E "^ *P1 [0-9.]+:" >/dev/null || fail "no reach line"
# After the exchange both life bars are full again.
full() { screen | sed -n 2p | grep -qvF "░"; }
wait_until "the life did not refill after the exchange" full
tmux send-keys -t game Escape
wait_for "PAUSE"
tap "Yes"
wait_for "League Mode"

# Spanish, larger: the options' language, then training again.
tmux send-keys -t game C-c
sleep 1
tmux kill-server 2>/dev/null || true
sleep 1
start_game 100 30 xterm-256color --ads-fill 0
wait_for "Tap to continue"
tmux send-keys -t game Enter
wait_for "League Mode"
tap "Options"
wait_for "English"
tap "English"
wait_for "Español"
tap "Español"
sleep 1
tmux send-keys -t game Escape
wait_for "Entrenamiento"
into_training "Entrenamiento" "Elige"
wait_until "the Spanish training fight never began" in_training
screen | grep -qF "Muñeco (T): quieto" || fail "the dummy's setting is not in Spanish"
screen | grep -qF "recuperación" || fail "the meter's legend is not in Spanish"
echo "ok"
