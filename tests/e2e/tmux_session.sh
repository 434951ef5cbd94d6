# Sourced by the terminal end-to-end tests: a private tmux server for the game,
# a scratch folder removed at exit, and ways to read and wait on the screen.
# Expects $sock (the server's socket name) to be set by the caller.
work=$(mktemp -d)
tmux() { command tmux -L "$sock" -f /dev/null "$@"; }
cleanup() {
  tmux kill-server 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
# A command that fails outside a test's own checks (a grep that finds nothing in an
# assignment, say) stops the test with the screen shown, never silently.
set -E
trap '(( BASH_SUBSHELL == 0 )) || exit 1; fail "line $LINENO: \"$BASH_COMMAND\" failed"' ERR

fail() {
  echo "FAIL: $*" >&2
  echo "--- screen ---" >&2
  tmux capture-pane -p -t game >&2 || true
  echo "--- stderr of the game ---" >&2
  cat "$work/err" >&2 2>/dev/null || true
  exit 1
}
screen() { tmux capture-pane -p -t game; }
# Waits until the screen shows the text (fixed string), up to $wait_tenths tenths of a second.
wait_for() {
  for _ in $(seq "${wait_tenths:-100}"); do
    if screen | grep -qF -- "$1"; then return 0; fi
    sleep 0.1
  done
  fail "the screen never showed \"$1\""
}
# Waits until the command succeeds, up to $wait_tenths tenths of a second: wait_until WHAT COMMAND...
wait_until() {
  local what=$1
  shift
  for _ in $(seq "${wait_tenths:-100}"); do
    if "$@"; then return 0; fi
    sleep 0.1
  done
  fail "$what"
}
# Whether the fight is on: its screen is up and the round's opening call ("Round 1", "Fight!") has gone.
fighting() { screen | grep -qF "U jab" && ! screen | grep -qE '^ *(Round [0-9]+|Fight!) *$'; }
# Whether the fighter selection shows its confirm button (a fighter has been taken).
confirm_shown() { screen | grep -qE "Select {3}| Ok "; }

# Taps the text $1 with a mouse press and release (SGR encoding), on the line that holds $2
# (by default the text itself), once that line is on the screen.
tap() {
  local text=$1 where=${2:-$1} row line prefix x
  wait_for "$where"
  row=$(screen | grep -nF -- "$where" | head -1 | cut -d: -f1 || true)
  [[ -n "$row" ]] || fail "no line with \"$where\""
  line=$(screen | sed -n "${row}p")
  [[ "$line" == *"$text"* ]] || fail "no \"$text\" on the line with \"$where\""
  prefix=${line%%"$text"*}
  x=$(( ${#prefix} + 1 ))
  tmux send-keys -t game -l "$(printf '\033[<0;%d;%dM\033[<0;%d;%dm' "$x" "$row" "$x" "$row")"
}

# Starts the game on $work/data in the session "game": start_game COLUMNS ROWS TERM [ARG ...].
start_game() {
  local columns=$1 rows=$2 term=$3
  shift 3
  tmux new-session -d -s game -x "$columns" -y "$rows" \
    "env LANG=C.UTF-8 LC_ALL=C.UTF-8 TERM=$term '$bin' --data-dir '$work/data' $* 2>'$work/err'; echo \$? > '$work/exit'; sleep 30"
}

# The first start: the privacy consent, the intro, then English as the language.
pass_first_start() {
  wait_for "Your privacy"
  tmux send-keys -t game Enter
  wait_for "BRAWLNOVA"
  tmux send-keys -t game Enter
  wait_for "Select language"
  tmux send-keys -t game Enter
}

# Whether the line holding the text shows the highlight's marks around it.
highlighted() { screen | grep -qE -- "▶ *$1 *◀"; }

# Moves the main menu's highlight to its first button from wherever it rests (a menu
# come back to highlights the button that was used): up past the top row, then left.
menu_home() {
  tmux send-keys -t game Up Up Up Up Up Up Left
  wait_until "the highlight did not reach League Mode" highlighted "League Mode"
}

# From the main menu into a story fight: its tutorial page, the first fighter, the easy
# computer; returns once the round's opening call has gone and the fighters can move.
start_story_fight() {
  menu_home
  tmux send-keys -t game Down Right Enter
  wait_for "Tap to continue"
  tmux send-keys -t game Enter
  wait_for "Select Your Character"
  tmux send-keys -t game Enter
  wait_until "the selection offers no confirm button" confirm_shown
  tmux send-keys -t game Enter
  wait_for "Select Difficulty"
  tmux send-keys -t game Left Enter
  wait_until "the fight never began" fighting
}

# The replays the run kept: at least one, each fought again the same way and
# through the rollback sync test.
verify_replays() {
  local files=("$work"/data/replays/replay-*.bnr) f
  [[ -e "${files[0]}" ]] || fail "no replay was kept"
  for f in "${files[@]}"; do
    "$bin" --replay "$f" --verify >/dev/null 2>"$work/verify" || fail "$f: $(cat "$work/verify")"
    "$bin" --replay "$f" --sync-test >/dev/null 2>"$work/verify" || fail "$f: $(cat "$work/verify")"
  done
}
