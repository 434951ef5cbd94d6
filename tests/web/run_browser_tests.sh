#!/usr/bin/env bash
# Installs puppeteer-core (no browser download) from the lock file into the build
# folder when missing, then runs a browser script against the web build:
#   run_browser_tests.sh NODE_MODULES_FOLDER SCRIPT ARGS...
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
modules=$1
shift
command -v chromium >/dev/null || { echo "chromium is missing (scripts/install-deps installs it)"; exit 1; }
if [ ! -d "$modules/node_modules/puppeteer-core" ] || ! cmp -s "$here/browser/package-lock.json" "$modules/package-lock.json"; then
  mkdir -p "$modules"
  cp "$here/browser/package.json" "$here/browser/package-lock.json" "$modules/"
  (cd "$modules" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error >/dev/null)
fi
export NODE_PATH="$modules/node_modules"
exec node "$@"
