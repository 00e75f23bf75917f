#!/usr/bin/env bash
# Fuzzes every reader of outside input: builds the targets of fuzz/targets/ as libFuzzer programs
# (clang 14, -fsanitize=fuzzer,address,undefined) in build-fuzz/ under the shared build lock, then
# runs each for SECONDS (default 60), one at a time at the lowest priority. A crash, a leak, an
# input that takes over 2 s or more than 2 GB is a finding: the input is kept in
# fuzz/crashes/<Name>/, which the normal tests replay (FuzzReplay<Name>). New inputs that reach
# new code collect in build-fuzz/corpus/<Name>/ and are used again at the next run.
#   bash scripts/fuzz.sh [SECONDS] [Name...]
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${1:-}" = "--build" ]; then
  source scripts/build-lock.sh
  source scripts/ccache-env.sh
  if [ ! -f build-fuzz/build.ninja ]; then
    CC=clang-14 CXX=clang++-14 cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DTOVAN_FUZZ=ON -DTOVAN_BUILD_TESTS=OFF -DTOVAN_BUILD_BENCH=OFF
  fi
  cmake --build build-fuzz
  exit 0
fi

seconds=${1:-60}
shift || true
bash scripts/apt-install.sh clang-14 libclang-rt-14-dev
bash "$0" --build

names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  for src in fuzz/targets/*Fuzz.cpp; do
    n=$(basename "$src" .cpp)
    names+=("${n%Fuzz}")
  done
fi

mkdir -p build-fuzz/logs
# The targets' data folders and work files in memory: on a shared disk, a file system's wait on
# one input would count as a timeout of the reader.
[ -d /dev/shm ] && export TMPDIR=/dev/shm
failed=()
summary=()
for name in "${names[@]}"; do
  work=build-fuzz/corpus/$name
  mkdir -p "$work" "fuzz/crashes/$name"
  log=build-fuzz/logs/$name.log
  dict=()
  [ -f "fuzz/dict/$name.dict" ] && dict=("-dict=fuzz/dict/$name.dict")
  echo "== $name: $seconds s"
  # One process, no -jobs (which would fork workers): the machine is shared.
  status=0
  ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=$PWD/scripts/sanitizers/lsan.supp UBSAN_OPTIONS=print_stacktrace=1 \
    nice -n 19 "build-fuzz/fuzz/${name}Fuzz" "${dict[@]}" -max_total_time="$seconds" -timeout=2 \
    -rss_limit_mb=2048 -malloc_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="fuzz/crashes/$name/" "$work" "fuzz/corpus/$name" >"$log" 2>&1 || status=$?
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1 || true)
  edges=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | cut -d' ' -f2 || true)
  line="$name: ${execs:-?} executions, ${edges:-?} edges"
  if [ "$status" -ne 0 ]; then
    failed+=("$name")
    line="$line, FINDING (exit $status): $(ls -t "fuzz/crashes/$name" | head -1) - see $log"
    grep -m1 -E 'ERROR: |runtime error|fuzz finding|==[0-9]+==' "$log" || true
  fi
  echo "$line"
  summary+=("$line")
done

echo
printf '%s\n' "${summary[@]}"
if [ ${#failed[@]} -gt 0 ]; then
  echo "Findings in: ${failed[*]} (inputs kept in fuzz/crashes/, replayed by ctest -R FuzzReplay)"
  exit 1
fi
