#!/usr/bin/env bash
# Plays a story fight in tmux with the keyboard only and lands every kind of move:
# jab, cross, kick, header, slide tackle and a special combo, each named in the
# arena as player 1's hit. Also clicks as a hand does (press, then the release a
# moment later, in the encoding terminals inside tmux use): the frame loop must go on.
set -euo pipefail
export LC_ALL=C.UTF-8
bin=$1
sock="brawlnova-fight-e2e-$$-$RANDOM"
wait_tenths=300
source "$(dirname "$0")/tmux_session.sh"
# A mouse report in the X10 encoding: button code, column and row, each offset by 32.
x10() { printf '\033[M%b%b%b' "\\$(printf %o $(( 32 + $1 )))" "\\$(printf %o $(( 32 + $2 )))" "\\$(printf %o $(( 32 + $3 )))"; }

start_game 80 24 tmux-256color --seed 7 --ads-fill 0
# The first start asks for the privacy consent; no advert is filled in this run.
pass_first_start
wait_for "Credits"

# A click on Credits, released 120 ms later; no key follows, yet the credits fade in.
row=$(screen | grep -nF "Credits" | head -1 | cut -d: -f1)
line=$(screen | grep -F "Credits" | head -1)
prefix=${line%%Credits*}
col=$(( ${#prefix} + 2 ))
tmux send-keys -t game -l "$(x10 0 "$col" "$row")"
sleep 0.12
tmux send-keys -t game -l "$(x10 3 "$col" "$row")"
wait_for "CREDITS"
tmux send-keys -t game Escape
wait_for "League Mode"

start_story_fight

# On a busy machine the fight runs slower than the clock: the strikes go on up to a
# generous deadline, and a lost fight is paid for and fought again (Left to Yes, as a
# player would).
deadline=$((SECONDS + 420))
since_fight=$SECONDS
keep_fighting() {
  if screen | grep -qF "continue by using"; then
    tmux send-keys -t game Left Enter
    wait_until "the paid-for fight never began" fighting
  fi
  # A fight won before every move landed goes on to the story's next fight; the keys
  # sent meanwhile may have moved the highlight, so Continue is tapped.
  if screen | grep -qF "WON THE BATTLE"; then
    tap "Continue"
    wait_until "the next story fight never began" next_fight_begun
  fi
  if screen | grep -qF "U jab"; then since_fight=$SECONDS; fi
  (( SECONDS - since_fight < 60 )) || fail "the fight screen went away (landed: ${landed[*]})"
  (( SECONDS < deadline ))
}

# Passes any conversation on the way into a fight; true once the fight is on.
next_fight_begun() {
  if screen | grep -qF "Tap to continue"; then tmux send-keys -t game Enter; fi
  fighting
}

# Walk in, then strike with one key over and over until the arena names the hit.
declare -A keys=([Jab]=u [Cross]=i [Kick]=j [Header]=o [Slide]=k)
landed=()
for move in Jab Cross Kick Header Slide; do
  seen=0
  while keep_fighting; do
    tmux send-keys -t game Right Right
    sleep 0.05
    tmux send-keys -t game "${keys[$move]}"
    for _ in 1 2 3 4; do
      sleep 0.07
      if screen | grep -qF "P1 $move"; then seen=1; break; fi
    done
    [[ $seen -eq 1 ]] && break
  done
  [[ $seen -eq 1 ]] || fail "player 1's $move never landed (landed: ${landed[*]})"
  landed+=("$move")
done
# Hits given and taken fill the gauge; a special combo then lands by name.
seen=0
while keep_fighting; do
  tmux send-keys -t game Right Right u
  sleep 0.05
  tmux send-keys -t game l
  sleep 0.07
  if screen | grep -qF "★ P1 "; then seen=1; break; fi
done
[[ $seen -eq 1 ]] || fail "player 1's special combo never landed (landed: ${landed[*]})"
[[ ! -s "$work/err" ]] || fail "the game wrote errors"
echo "ok: ${landed[*]} and a special combo"
