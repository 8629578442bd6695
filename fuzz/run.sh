#!/usr/bin/env bash
# Runs every fuzz target for a bounded time: fuzz/run.sh <native build> [seconds each] [target...]
# New inputs go to <native build>/fuzz-work/<target>, crashes to
# <native build>/fuzz-artifacts/; the seed corpus in fuzz/corpus is only read.
# A crash worth keeping goes into fuzz/corpus/<target>/ by hand, with the fix.
set -uo pipefail

native=$(cd "${1:?native build folder}" && pwd)
seconds=${2:-60}
shift $(( $# >= 2 ? 2 : 1 ))
here=$(cd "$(dirname "$0")" && pwd)
bin=$native/sanitized

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for t in "$here"/targets/*_fuzz.cpp; do targets+=("$(basename "$t" _fuzz.cpp)"); done
fi

failed=()
for t in "${targets[@]}"; do
  work=$native/fuzz-work/$t
  mkdir -p "$work" "$native/fuzz-artifacts"
  echo "== $t (${seconds}s)"
  if ! "$bin/${t}_fuzz" -max_total_time="$seconds" -print_final_stats=1 \
      -artifact_prefix="$native/fuzz-artifacts/$t-" "$work" "$here/corpus/$t" \
      > "$native/fuzz-artifacts/$t.log" 2>&1; then
    failed+=("$t")
    tail -n 40 "$native/fuzz-artifacts/$t.log"
  else
    grep -E '^stat::(number_of_executed_units|new_units_added)' "$native/fuzz-artifacts/$t.log"
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: findings in ${failed[*]} (see $native/fuzz-artifacts)"
  exit 1
fi
echo "fuzz: ${#targets[@]} targets, no findings"
