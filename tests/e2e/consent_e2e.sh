#!/usr/bin/env bash
# The first start in a terminal: the privacy consent panel, Accept, the intro, the
# start-up interstitial closed with Enter, the banner at the bottom. A second start
# on the same data folder shows no panel: the game waits for the interstitial. A
# first start on a Spanish system asks in Spanish and offers Spanish first; signing
# in there shows the name and the profile picture.
set -euo pipefail
export LC_ALL=C.UTF-8
bin=$1
sock="brawlnova-consent-e2e-$$-$RANDOM"
wait_tenths=300
source "$(dirname "$0")/tmux_session.sh"

# The locale variables the game starts with, and its extra arguments.
locale_env="LANG=C.UTF-8 LC_ALL=C.UTF-8"
start() {
  rm -f "$work/exit"
  tmux new-session -d -s game -x 80 -y 24 \
    "env -u LC_ALL -u LC_MESSAGES -u LANG $locale_env TERM=xterm-256color '$bin' --data-dir '$work/data' $* 2>'$work/err'; echo \$? > '$work/exit'; sleep 30"
}
stop() {
  tmux send-keys -t game C-c
  wait_until "the game did not stop" test -s "$work/exit"
  tmux kill-session -t game
}

start
wait_for "Your privacy"
wait_for "Privacy policy"
if screen | grep -qF "BRAWLNOVA"; then fail "the intro shows before the consent"; fi
tmux send-keys -t game Enter
# The start-up interstitial, loaded while the panel waited, covers the intro at once
# (a busy machine may never draw the intro before it) until it is closed.
wait_for "Test advert"
wait_for "Close"
tmux send-keys -t game Enter
closed() { ! screen | grep -qF "Close ✕"; }
wait_until "the interstitial did not close" closed
wait_for "BRAWLNOVA"
wait_for "banner"
[[ "$(screen | tail -2)" == *"banner"* ]] || fail "the banner is not at the bottom"
stop

start
wait_for "Test advert"
if screen | grep -qF "Your privacy"; then fail "the consent panel showed again"; fi
tmux send-keys -t game Enter
wait_for "BRAWLNOVA"
stop
[[ ! -s "$work/err" ]] || fail "the game wrote errors"
grep -qF "GDPR: 1" "$work/data/brawlnova.log" || fail "the log misses the stored consent"

rm -rf "$work/data"
locale_env="LANG=es_ES.UTF-8"
start --ads-fill 0
wait_for "Tu privacidad"
wait_for "Aceptar"
if screen | grep -qF "Your privacy"; then fail "the consent panel is not in the system's language"; fi
tmux send-keys -t game Enter
wait_for "BRAWLNOVA"
tmux send-keys -t game Enter
wait_for "Elige idioma"
[[ "$(screen | grep -F "Español")" == *"▶"* ]] || fail "Spanish is not the language offered first"
tmux send-keys -t game Enter
wait_for "Modo liga"
# Signing in with a tap shows the name and, beside it, the picture the build drew.
tap "Iniciar sesión"
wait_for "Kickoff Kid · Cerrar sesión"
# The picture is read after the name comes, so a busy machine draws it a little later.
pictured() {
  local row
  row=$(screen | grep -nF "Kickoff Kid" | cut -d: -f1)
  screen | sed -n "$((row - 1)),$((row + 1))p" | grep -qE "▀|▄"
}
for _ in $(seq 50); do pictured && break; sleep 0.2; done
pictured || fail "no profile picture beside the name"
stop
[[ ! -s "$work/err" ]] || fail "the game wrote errors"
echo "ok"
