#!/usr/bin/env bash
# The web build against the native one: a league autoplay in wasm under node and
# natively (Release, same seed, medians of RUNS), the page's download (gzip), and
# in Chromium the load to first frame from the cache and a fight frame's paint.
#   bench/web/web_bench.sh [RUNS]
set -euo pipefail
cd "$(dirname "$0")/../.."
runs=${1:-5}
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRAWLNOVA_TESTS=OFF >/dev/null
cmake --build build/release --target brawlnova >/dev/null
if [ ! -f build/wasm/build.ninja ]; then
  emcmake cmake -S . -B build/wasm -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRAWLNOVA_BENCH=OFF \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$(command -v node)" >/dev/null
fi
cmake --build build/wasm --target brawlnova-autoplay brawlnova_page >/dev/null

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
seconds() { local start end; start=$(date +%s.%N); "$@" >/dev/null; end=$(date +%s.%N); echo "$end - $start" | bc -l; }
native=() web=()
for _ in $(seq "$runs"); do
  native+=("$(seconds build/release/app/brawlnova --autoplay league --seed 1)")
  web+=("$(seconds node build/wasm/app/web/brawlnova-autoplay.js --autoplay league --seed 1)")
done
n=$(printf '%s\n' "${native[@]}" | median)
w=$(printf '%s\n' "${web[@]}" | median)
printf 'league autoplay, seed 1: native %.2f s, wasm under node %.2f s (medians of %d): %.2fx (target within 3x)\n' \
  "$n" "$w" "$runs" "$(echo "$w / $n" | bc -l)"

bytes=0
for f in index.html front.js brawlnova.js brawlnova.wasm manifest.webmanifest icon-192.png; do
  bytes=$((bytes + $(gzip -6 -c "build/web/$f" | wc -c)))
done
printf 'download of the page, gzip: %.2f MB (target under 1.5 MB)\n' "$(echo "$bytes / 1048576" | bc -l)"

tests/web/run_browser_tests.sh build/browser-tests bench/web/page_bench.js build/web app/web/serve.js
