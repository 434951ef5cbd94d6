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
