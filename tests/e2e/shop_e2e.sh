#!/usr/bin/env bash
# Plays the upgrade shop in a detached tmux server at 80 x 24, with 1000
# experience stored before the start: main menu, Shop, Upgrade Shop, one plus
# step on strength, Upgrade, the price row moves on, Back, Back.
set -euo pipefail
export LC_ALL=C.UTF-8
bin=$1
sock="brawlnova-shop-e2e-$$-$RANDOM"
wait_tenths=300
source "$(dirname "$0")/tmux_session.sh"
line_with() { screen | grep -F -- "$1" | head -1; }
# Waits until the line holding $1 also holds $2.
wait_line() {
  for _ in $(seq "$wait_tenths"); do
    [[ "$(line_with "$1")" == *"$2"* ]] && return 0
    sleep 0.1
  done
  fail "the line with \"$1\" never showed \"$2\""
}

mkdir -p "$work/data"
sqlite3 "$work/data/prefs.db" \
  "CREATE TABLE prefs (key TEXT PRIMARY KEY, kind INTEGER NOT NULL, value); INSERT INTO prefs VALUES ('total_exp', 0, 1000);"

start_game 80 24 xterm-256color --ads-fill 0

# The first start asks for the privacy consent; no advert is filled in this run.
pass_first_start
wait_for "League Mode"
wait_line "EXP" "1000"

tap "Shop"
wait_for "Upgrade Shop"
wait_for "Cloth Shop"
tap "Upgrade Shop"
wait_for "UPGRADE SHOP"
wait_line "Strength" "100"
wait_line "Combo Power" "200"
# The shop opens on its main action: the first plus step, Enter takes it.
tmux send-keys -t game Enter
wait_line "Total" "100"
wait_line "Strength" "200"
tap "Upgrade" "Total"
wait_line "Total" "0"
wait_line "UPGRADE SHOP" "900"
wait_line "Strength" "200"
[[ "$(line_with "Speed")" == *"100"* ]] || fail "the speed row moved too"

tap "Back"
wait_for "Cloth Shop"
tap "Main Menu"
wait_for "League Mode"
wait_line "EXP" "900"
tmux send-keys -t game C-c
wait_until "the game did not end" test -s "$work/exit"
[[ "$(cat "$work/exit" 2>/dev/null)" == 0 ]] || fail "the game did not end cleanly (exit $(cat "$work/exit" 2>/dev/null))"
echo "ok"
