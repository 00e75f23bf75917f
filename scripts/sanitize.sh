#!/usr/bin/env bash
# The whole test suite under AddressSanitizer and UndefinedBehaviorSanitizer (build-asan/: every
# program, every test, windows offscreen), then the tests of the code that runs threads (parallel
# deflate of backups, picture decoding on the thread pool, the progress they report) under
# ThreadSanitizer (build-tsan/). Any report fails the run. Not part of scripts/test.sh: it is a
# full build of its own and its tests run several times slower. Runs under the shared build lock,
# its tests at the lowest priority.
#   bash scripts/sanitize.sh [asan|tsan]     (default: both)
set -euo pipefail
source "$(dirname "$0")/build-lock.sh"
cd "$(dirname "$0")/.."
bash scripts/deps.sh
source scripts/ccache-env.sh
which=${1:-all}
export QT_QPA_PLATFORM=offscreen
suppressions=$PWD/scripts/sanitizers

# GCC's maybe-uninitialized warning misfires on instrumented code (a Qt slot's lambda): it stays a
# warning here, an error in the normal build. Configured on every run, so a change here takes.
configure() { # folder, flags
  cmake -S . -B "$1" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER_LAUNCHER=ccache \
    -DTOVAN_BUILD_BENCH=OFF "-DCMAKE_CXX_FLAGS=$2 -fno-omit-frame-pointer -Wno-error=maybe-uninitialized" \
    "-DCMAKE_EXE_LINKER_FLAGS=$2" "-DCMAKE_SHARED_LINKER_FLAGS=$2" >/dev/null
}

if [ "$which" = all ] || [ "$which" = asan ]; then
  configure build-asan "-fsanitize=address,undefined -fno-sanitize-recover=all"
  nice -n 19 cmake --build build-asan
  # A finding ends its test with a failure; leaks of libraries outside ours are listed in lsan.supp.
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1 \
  LSAN_OPTIONS=suppressions=$suppressions/lsan.supp:print_suppressions=0 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    nice -n 19 ctest --test-dir build-asan --output-on-failure -j2 --timeout 1500
fi

if [ "$which" = all ] || [ "$which" = tsan ]; then
  configure build-tsan "-fsanitize=thread"
  nice -n 19 cmake --build build-tsan --target unit_tests gui_tests
  # The classes whose code runs on more than one thread.
  TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:suppressions=$suppressions/tsan.supp \
    nice -n 19 ctest --test-dir build-tsan --output-on-failure -j2 --timeout 1500 \
      -R '^(ParallelDeflateTest|BackupRestoreTest|PictureDecoderTest|OpenedFileTest|AnimalTransferTest|PhotosWindowTest|PhotosTabTest)$'
fi
echo "No sanitizer report."
