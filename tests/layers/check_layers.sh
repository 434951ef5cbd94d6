#!/usr/bin/env bash
# Fails when a source file includes a header of a higher layer, or reaches
# around the layer roots with "..", and when the framework's library calls an
# operation it does not define itself (one the game defines).
# usage: check_layers.sh SRC_DIR "LAYER LAYER ..." [FRAMEWORK_LIB PLATFORM_LIB]
set -u
src=$1
read -r -a layers <<<"${2//;/ }"
declare -A rank
for i in "${!layers[@]}"; do rank[${layers[$i]}]=$i; done
echo "layers, lowest first: ${layers[*]}"
failures=0
for layer in "${layers[@]}"; do
  [ -d "$src/$layer" ] || continue
  while IFS= read -r -d '' file; do
    while IFS=: read -r line include; do
      target=${include%%/*}
      if [[ $include == *..* ]]; then
        echo "${file#"$src"/}:$line: includes \"$include\" around the layer roots"
        failures=$((failures + 1))
      elif [ -n "${rank[$target]+x}" ] && [ "${rank[$target]}" -gt "${rank[$layer]}" ]; then
        echo "${file#"$src"/}:$line: $layer includes \"$include\" of the higher layer $target"
        failures=$((failures + 1))
      fi
    done < <(grep -no '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"]*"' "$file" | sed -E 's/:[^"]*"/:/; s/"$//')
  done < <(find "$src/$layer" -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.inc' \) -print0)
done
for folder in "$src"/*/; do
  name=$(basename "$folder")
  if [ -z "${rank[$name]+x}" ]; then
    echo "src/$name is in no layer"
    failures=$((failures + 1))
  fi
done
if [ $# -ge 4 ]; then
  defined=$(nm -C --defined-only "$3" "$4" 2>/dev/null | grep -o 'brawlnova::FightHub::[A-Za-z0-9_]*' | sort -u)
  called=$(nm -C --undefined-only "$3" 2>/dev/null | grep -o 'brawlnova::FightHub::[A-Za-z0-9_]*' | sort -u)
  for symbol in $(comm -13 <(echo "$defined") <(echo "$called")); do
    echo "the framework calls $symbol, which only the game defines"
    failures=$((failures + 1))
  done
fi
if [ "$failures" -gt 0 ]; then
  echo "$failures include(s) or call(s) against the layer order"
  exit 1
fi
echo "every include runs down the layers"
