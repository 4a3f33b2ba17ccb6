#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the test suite.
#   scripts/test.sh             normal build in build/
#   scripts/test.sh --sanitize  AddressSanitizer + UndefinedBehaviorSanitizer build in build-asan/
#   scripts/test.sh --threads   ThreadSanitizer build in build-tsan/, without the wizard (the
#                               store tool checks signatures and verifies on every core)
# KVX_WARNINGS_AS_ERRORS=ON (as CI sets it) makes every compiler warning an error.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

dir=build
# The benchmarks are built with everything else, so that they cannot rot; running them is
# separate (README, "Measured").
flags=(-DKVX_BUILD_BENCH=ON "-DKVX_WARNINGS_AS_ERRORS=${KVX_WARNINGS_AS_ERRORS:-OFF}")
if [ "${1:-}" = "--sanitize" ]; then
  dir=build-asan
  san="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
  flags+=(-DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS=$san" "-DCMAKE_EXE_LINKER_FLAGS=$san"
         "-DCMAKE_SHARED_LINKER_FLAGS=$san")
  export ASAN_OPTIONS=abort_on_error=0:halt_on_error=1:detect_leaks=1:exitcode=99
  export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
elif [ "${1:-}" = "--threads" ]; then
  dir=build-tsan
  san="-fsanitize=thread -fno-omit-frame-pointer"
  flags=(-DKVX_BUILD_BENCH=OFF -DKVX_BUILD_WIZARD=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo
         "-DKVX_WARNINGS_AS_ERRORS=${KVX_WARNINGS_AS_ERRORS:-OFF}" "-DCMAKE_CXX_FLAGS=$san"
         "-DCMAKE_EXE_LINKER_FLAGS=$san" "-DCMAKE_SHARED_LINKER_FLAGS=$san")
  export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
fi

cmake -S . -B "$dir" -G Ninja "${flags[@]}"
cmake --build "$dir" -j"${KVX_JOBS:-$(nproc)}"
ctest --test-dir "$dir" --output-on-failure -j"${KVX_JOBS:-$(nproc)}"
