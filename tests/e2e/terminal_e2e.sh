#!/usr/bin/env bash
# Plays brawlnova in a detached tmux server: sends keys and a mouse click, reads
# the screen back with capture-pane. The asset is the shipped one with Spanish as
# the start-up language, so accented texts must come through.
set -euo pipefail
export LC_ALL=C.UTF-8  # character counts below are in characters, not bytes
bin=$1
assets=$2
sock="brawlnova-e2e-$$-$RANDOM"
wait_tenths=300
source "$(dirname "$0")/tmux_session.sh"
# The line of the screen that holds the text.
line_with() { screen | grep -F -- "$1" | head -1; }

cp -r "$assets" "$work/config"
cat > "$work/config/languages/languages.json" <<'JSON'
{"languages": [{"file": "english.json"}, {"file": "spanish.json", "defaultSelection": true}]}
JSON

tmux new-session -d -s game -x 100 -y 30 \
  "env LANG=C.UTF-8 LC_ALL=C.UTF-8 TERM=xterm-256color '$bin' --data-dir '$work/data' --config '$work/config' --ads-fill 0 2>'$work/err'; echo \$? > '$work/exit'; sleep 30"

# The first start asks for the privacy consent; no advert is filled in this run.
wait_for "Tu privacidad"
tmux send-keys -t game Enter
wait_for "Toca para continuar"
wait_for "BRAWLNOVA"
tmux send-keys -t game Enter
# The first start asks for the language: the second button is Spanish.
wait_for "Español"
tmux send-keys -t game Right Enter
wait_for "Créditos"
wait_for "Eliminatorias"
wait_for "Entrenamiento"
wait_until "the first button is not highlighted" highlighted "Modo liga"

# Arrows move the highlight: down three rows, then right to the credits.
tmux send-keys -t game Down Down Down Right
credits_highlighted() { [[ "$(line_with "Créditos")" == *"▶"*"Créditos"* ]]; }
wait_until "the highlight did not reach the credits button" credits_highlighted
[[ "$(line_with "Modo liga")" != *"▶"* ]] || fail "the old highlight stayed"

# Enter confirms: the credits fade in (2 s), with their capitalised title.
tmux send-keys -t game Enter
wait_for "CRÉDITOS"
wait_for "Atrás"

# Esc goes back to the menu, whose highlight is back on the button that opened the credits.
tmux send-keys -t game Escape
wait_for "Modo liga"
wait_until "the highlight did not come back to the credits button" credits_highlighted

# The window can be resized: the layout follows the new size.
tmux resize-window -t game -x 72 -y 24
frame_width() { local first; first=$(screen | head -1 | sed 's/[[:space:]]*$//'); [[ ${#first} -eq $1 ]]; }
wait_until "the frame is not 72 columns wide after the resize" frame_width 72
wait_for "Créditos"

# A mouse click taps: press and release on the credits button.
row=$(screen | grep -nF "Créditos" | head -1 | cut -d: -f1)
line=$(line_with "Créditos")
prefix=${line%%Créditos*}
x=$(( ${#prefix} + 1 ))
# SGR mouse reports, as xterm sends them: button 0 pressed, then released a
# moment later as a hand does. No key follows: the click alone must open the
# credits and let their fade run, and a stray release must not hold it up.
press=$(printf '\033[<0;%d;%dM' "$x" "$row")
release=$(printf '\033[<0;%d;%dm' "$x" "$row")
tmux send-keys -t game -l "$press"
sleep 0.12
tmux send-keys -t game -l "$release"
sleep 0.3
tmux send-keys -t game -l "$release"
wait_for "CRÉDITOS"
tmux send-keys -t game Escape
wait_for "Modo liga"

# Quitting from the menu ends the program and gives the terminal back: the tapped
# credits button keeps the highlight, and the exit button is the one below it.
wait_until "the tapped credits button does not keep the highlight" credits_highlighted
tmux send-keys -t game Down
wait_until "the highlight did not reach the exit button" highlighted "Salir"
tmux send-keys -t game Enter
wait_until "the game did not quit from the exit button" test -s "$work/exit"
[[ "$(cat "$work/exit")" == "0" ]] || fail "the game exited with $(cat "$work/exit")"
menu_gone() { ! screen | grep -qF "Modo liga"; }
wait_until "the terminal still shows the game after quitting" menu_gone
[[ ! -s "$work/err" ]] || fail "the game wrote errors"
grep -qF "main menu" "$work/data/brawlnova.log" || fail "the log misses the main menu"
echo "ok"
