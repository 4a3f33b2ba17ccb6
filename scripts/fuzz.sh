#!/usr/bin/env bash
# Builds the libFuzzer targets with clang, AddressSanitizer and UndefinedBehaviorSanitizer in
# build-fuzz/ and runs each for SECONDS (default 60) on a scratch copy of its seed corpus.
# Findings (crash-*, leak-*, timeout-*) land in fuzz-findings/<target>/. The script fails when
# any target found something; SECONDS=0 only builds the targets.
#   scripts/fuzz.sh [SECONDS] [TARGET ...]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

seconds=${1:-60}
shift || true
targets=("$@")
# The targets and their corpora, as CMake reads them too.
declare -A corpus=()
all=()
while read -r name folder _; do
  case "$name" in '' | '#'*) continue ;; esac
  corpus[$name]=$folder
  all+=("$name")
done <tests/fuzz/targets.txt
[ "${#targets[@]}" -gt 0 ] || targets=("${all[@]}")

flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKVX_BUILD_FUZZERS=ON "-DCMAKE_CXX_FLAGS=$flags" >/dev/null
cmake --build build-fuzz -j"${KVX_JOBS:-$(nproc)}" --target "${targets[@]}"

[ "$seconds" -gt 0 ] || exit 0

failed=()
for t in "${targets[@]}"; do
  work=$(mktemp -d)
  log=$(mktemp)
  cp -r "tests/fuzz/corpus/${corpus[$t]}/." "$work/"
  mkdir -p "fuzz-findings/$t"
  extra=()
  [ -f "tests/fuzz/$t.dict" ] && extra=(-dict="tests/fuzz/$t.dict")
  echo "== $t for ${seconds}s"
  status=0
  "build-fuzz/bin/$t" "$work" "${extra[@]}" -max_total_time="$seconds" -rss_limit_mb=4096 \
    -artifact_prefix="fuzz-findings/$t/" -print_final_stats=1 >"$log" 2>&1 || status=$?
  grep -E '^(stat::number_of_executed_units|stat::peak_rss_mb|==[0-9]+==ERROR|SUMMARY|Done)' \
    "$log" || true
  if [ "$status" -ne 0 ] || grep -qE '==[0-9]+==ERROR|runtime error:' "$log"; then
    echo "== $t FAILED (exit status $status); its output: $log, its findings: fuzz-findings/$t/"
    failed+=("$t")
  else
    rm -f "$log"
  fi
  rm -rf "$work"
done
if [ "${#failed[@]}" -gt 0 ]; then
  echo "fuzzing found faults in: ${failed[*]}"
  exit 1
fi
