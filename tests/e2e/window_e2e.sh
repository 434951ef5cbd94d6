#!/usr/bin/env bash
# The window front end played under a private X server (Xvfb) with xdotool:
# without a display it refuses and stores nothing; with one, clicks go through the
# first start to the main menu, past the league's tutorial page (whose tap must not
# press what comes under it), the versus character selection (the second fighter
# chosen by a second click on its portrait) and into a fight,
# a screenshot of each is taken, and Ctrl+Q quits; the next start goes into training. With BRAWLNOVA_README_SHOTS set
# the screenshots are copied there (the README's pictures).
set -uo pipefail
game=$1
work=$(mktemp -d)
xpid=""
gpid=""
cleanup() {
  [ -n "$gpid" ] && kill "$gpid" 2>/dev/null
  [ -n "$xpid" ] && kill "$xpid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  echo "--- stderr of the game ---" >&2
  cat "$work/err" >&2 2>/dev/null
  echo "--- log ---" >&2
  tail -20 "$work/data/brawlnova.log" >&2 2>/dev/null
  exit 1
}

# No display: one line, exit 1, no data folder made.
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$game" --window --data-dir "$work/none" 2>"$work/nodisplay"
rc=$?
[ "$rc" -eq 1 ] || fail "without a display --window exits with $rc"
grep -qxF "no display: run without --window to play in the terminal" "$work/nodisplay" || fail "no-display message: $(cat "$work/nodisplay")"
[ ! -e "$work/none" ] || fail "the data folder was touched without a display"

# The server picks a free display itself and names it once it is ready: two tests
# started at once must not share one.
Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xpid=$!
for _ in $(seq 300); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start"
display=":$(head -1 "$work/display")"
export DISPLAY=$display

# Without a sound device the window says so in one line of its own, not in the
# sound library's many (a device name that exists nowhere stands for a machine without one).
ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=alsa AUDIODEV=brawlnova-no-such-device \
  timeout -s INT 4 "$game" --window --data-dir "$work/nosound" --ads-fill 0 2>"$work/nosound.err"
grep -q "ALSA lib" "$work/nosound.err" && fail "the sound library's own errors reached the player: $(cat "$work/nosound.err")"
[ "$(grep -c "sound" "$work/nosound.err")" -eq 1 ] || fail "expected one line about the sound: $(cat "$work/nosound.err")"

# Starts the game in a window on the data folder and finds the window; $1 names it for a
# failure, the rest are the game's options.
open_window() {
  local what=$1
  shift
  # X and SDL keep some allocations to the end of the process: leak reports would be theirs.
  ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy BRAWLNOVA_SCREENSHOT_DIR="$work/shots" \
    "$game" --window --mute --data-dir "$work/data" "$@" 2>"$work/err" &
  gpid=$!
  window=""
  for _ in $(seq 100); do
    window=$(xdotool search --name '^Brawlnova$' 2>/dev/null | head -1)
    [ -n "$window" ] && break
    sleep 0.1
  done
  [ -n "$window" ] || fail "no window appeared for $what"
}
# Presses the key $1 that ends the game and checks it ended well; $2 names the window.
close_window() {
  xdotool key --window "$window" "$1"
  for _ in $(seq 50); do kill -0 "$gpid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$gpid" 2>/dev/null; then fail "$1 did not end $2"; fi
  wait "$gpid"
  local rc=$?
  gpid=""
  [ "$rc" -eq 0 ] || fail "$2 exited with $rc"
}

mkdir -p "$work/shots"
open_window "the first start" --ads-fill 0

log="$work/data/brawlnova.log"
click() {
  xdotool mousemove --window "$window" "$1" "$2" click 1
  sleep "${3:-0.8}"
}
shots=0
# Waits until the game's log holds the line (each line reaches the file as it is written).
wait_log() {
  for _ in $(seq 300); do grep -qF -- "$1" "$log" 2>/dev/null && return 0; sleep 0.1; done
  fail "the log never said \"$1\""
}
# A screenshot of the screen once it shows something: one taken while a screen
# fades in is nearly empty, so a busy machine takes a few.
screenshot() {
  local file tries=0
  while :; do
    shots=$((shots + 1))
    tries=$((tries + 1))
    file=$(printf '%s/brawlnova-%03d.png' "$work/shots" "$shots")
    xdotool key --window "$window" F12
    # The game names the file once it is written.
    for _ in $(seq 100); do grep -qF "screenshot $file" "$work/err" && break; sleep 0.1; done
    [ -s "$file" ] || fail "screenshot $1 was not written"
    [ "$(stat -c %s "$file")" -gt 20000 ] && break
    [ $tries -lt 20 ] || fail "screenshot $1 is nearly empty"
    sleep 0.5
  done
  cp "$file" "$work/$1.png"
}

# The steps wait out each screen's fade; where a screen announces itself in the log,
# they wait for that too.
wait_log "GDPR: 0"
sleep 1.5
xdotool key --window "$window" Return  # the first start's privacy consent: Accept
sleep 1
click 640 505 2.5      # the intro's tap to continue
click 470 394 2.5      # English: the first start's language choice
wait_log "main menu"
screenshot main_menu
# The cloth shop, its model in the chosen clothes beside the list, then back to the menu.
menus=$(grep -cxF "main menu" "$log")
click 896 362 2.5      # Shop
click 640 375 3        # Cloth Shop
screenshot cloth_shop
click 140 702 2.5      # Back, to the shop menu
click 640 495 2.5      # Main Menu
for _ in $(seq 50); do [ "$(grep -cxF "main menu" "$log")" -gt "$menus" ] && break; sleep 0.1; done
[ "$(grep -cxF "main menu" "$log")" -gt "$menus" ] || fail "the shop menu's Main Menu did not return to the menu"
# League Mode, then its tutorial page's "Tap to continue": the tap must not reach the
# league screen's Back button that comes up under the same spot.
menus=$(grep -cxF "main menu" "$log")
click 384 190 2.5      # League Mode
click 640 634 4        # the tutorial's tap to continue, over where Back comes next
[ "$(grep -cxF "main menu" "$log")" -eq "$menus" ] || fail "the tutorial's tap went on to the league screen's Back button"
click 640 612 2.5      # now Back, on purpose
for _ in $(seq 50); do [ "$(grep -cxF "main menu" "$log")" -gt "$menus" ] && break; sleep 0.1; done
[ "$(grep -cxF "main menu" "$log")" -gt "$menus" ] || fail "Back on the league screen did not return to the menu"
click 384 276 2.5      # Versus
click 640 400 2.5      # past the tutorial page
wait_log "play music: selection_theme"
screenshot character_selection
click 155 120          # player 1's fighter
click 333 626          # select
click 396 120          # player 2's fighter
click 396 120 2.5      # a second click on the offered portrait chooses it
click 921 576 2.5      # the stage: Ok
click 640 390 6        # normal difficulty, then the pre-battle screen's wait
wait_log "play music: stage_harbour"
xdotool keydown --window "$window" Right
sleep 0.6
xdotool key --window "$window" Return
sleep 0.15
xdotool key --window "$window" Return
sleep 0.1
screenshot fight
xdotool keyup --window "$window" Right

close_window ctrl+q "the first start"
for line in "main menu" "play music: selection_theme" "set stage: Harbour Pitch" "select difficulty: Normal" \
            "p1 apply stats" "play music: stage_harbour"; do
  grep -qF -- "$line" "$log" || fail "the log never said \"$line\""
done

# Training in the window, on the next start: both fighters chosen, a stage and a level,
# then T sets the dummy to guard all, and the frame meter and input history are drawn.
count() { grep -cxF -- "$1" "$log"; }
wait_more() {  # until the line is in the log more often than $2 times
  for _ in $(seq 300); do [ "$(count "$1")" -gt "$2" ] && return 0; sleep 0.1; done
  fail "the log never said \"$1\" again"
}
rm -f "$work/shots"/*
shots=0
menus=$(count "main menu")
stages=$(count "play music: stage_harbour")
starts=$(count "GDPR: 1")
open_window training --ads-fill 0
wait_more "GDPR: 1" "$starts"  # the consent given at the first start is read back
# The intro's tap to continue, again until the menu comes: the intro takes taps only
# once it is on view, which a busy machine delays.
for _ in $(seq 15); do
  [ "$(count "main menu")" -gt "$menus" ] && break
  click 640 505 1
done
wait_more "main menu" "$menus"
sleep 1.5
click 384 362 2.5      # Training
click 155 120          # player 1's fighter
click 333 626          # select
click 396 120          # player 2's fighter
click 396 120 2.5      # chosen by a second click
click 921 576 2.5      # the stage: Ok
click 640 390 6        # normal difficulty, then the pre-battle screen's wait
wait_more "play music: stage_harbour" "$stages"
xdotool key --window "$window" t
wait_log "training: Dummy (T): guard all"
xdotool keydown --window "$window" Right
sleep 0.6
xdotool keyup --window "$window" Right
xdotool key --window "$window" u
sleep 0.5
screenshot training
close_window ctrl+q training

# A kept replay watched in the window: paused, one frame on, faster, and Esc ends it.
# The replays of a championship played by the bot are verified and sync-tested too.
"$game" --autoplay championship --seed 3 --data-dir "$work/replays" >/dev/null 2>&1 || fail "the championship autoplay failed"
replay=$(ls "$work/replays/replays/"replay-*.bnr 2>/dev/null | tail -1)
[ -n "$replay" ] || fail "the championship kept no replay"
for f in "$work/replays/replays/"replay-*.bnr; do
  "$game" --replay "$f" --verify >/dev/null 2>&1 || fail "$f does not verify"
  "$game" --replay "$f" --sync-test >/dev/null 2>&1 || fail "$f fails the sync test"
done
rm -f "$work/shots"/*
shots=0  # the new game numbers its screenshots from 1 again
open_window "the replay" --replay "$replay"
sleep 2
xdotool key --window "$window" Return  # pause
sleep 0.3
xdotool key --window "$window" Right   # one frame
sleep 0.3
xdotool key --window "$window" Up      # 2x
sleep 0.3
screenshot replay
close_window Escape "the replay"

if [ -n "${BRAWLNOVA_README_SHOTS:-}" ]; then
  mkdir -p "$BRAWLNOVA_README_SHOTS"
  cp "$work/main_menu.png" "$work/cloth_shop.png" "$work/character_selection.png" "$work/fight.png" "$work/replay.png" "$BRAWLNOVA_README_SHOTS/"
fi
echo "window e2e: ok"
