#!/usr/bin/env bash
# The native sanitizer build (clang, AddressSanitizer + UndefinedBehaviorSanitizer) of the program's
# plain logic, and its libFuzzer programs, one per parser of outside input (tests/fuzz/).
#
#   scripts/fuzz.sh                  builds, runs the plain table tests built the same way
#                                    (native_tests), then every program briefly over its seed
#                                    inputs (what scripts/test.sh runs); fails on any finding
#   scripts/fuzz.sh NAME [SECONDS]   builds, then runs one program longer (600 s unless told);
#                                    new inputs it finds stay in build/native/corpus/NAME
#   scripts/fuzz.sh --list           the programs' names
#
# A finding (crash, leak, undefined behaviour, failed expectation) is written to
# build/native/findings/NAME-*; run the program with that file to see it again:
#   build/native/fuzz_NAME build/native/findings/NAME-crash-...
# Brief runs: VELTRA_FUZZ_SECONDS per program (default 12), at most VELTRA_FUZZ_RUNS inputs each.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VELTRA_NATIVE_BUILD:-${VELTRA_BUILD:-$root/build}/native}
seeds=$root/tests/fuzz/corpus

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:strict_string_checks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}

build_native() {
  "$root/scripts/install-deps.sh"
  if [ ! -f "$build/build.ninja" ]; then
    cmake -S "$root/tests/fuzz" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  fi
  cmake --build "$build" -j "$(nproc)"
}

# run_target NAME SECONDS RUNS WORKDIR: libFuzzer over a working corpus (new inputs go there) and
# the seeds (read only). Its log goes to $build/logs/NAME.log.
run_target() {
  local name=$1 seconds=$2 runs=$3 work=$4
  mkdir -p "$work" "$build/findings" "$build/logs"
  local seedDir=$seeds/$name
  [ -d "$seedDir" ] || seedDir=""
  "$build/fuzz_$name" -max_total_time="$seconds" -runs="$runs" -timeout=20 -rss_limit_mb=2048 -max_len=8192 \
    -print_final_stats=1 -artifact_prefix="$build/findings/$name-" "$work" ${seedDir:+"$seedDir"} \
    >"$build/logs/$name.log" 2>&1
}

report_failure() {
  local name=$1
  echo "FUZZ FINDING in $name (log: $build/logs/$name.log):"
  grep -E 'ERROR|runtime error|expectation failed|SUMMARY|Test unit written' "$build/logs/$name.log" | head -20 || true
}

case "${1:-}" in
--list)
  build_native >/dev/null
  cat "$build/fuzz_targets.txt"
  ;;
"")
  start=$(date +%s)
  build_native
  seconds=${VELTRA_FUZZ_SECONDS:-12}
  runs=${VELTRA_FUZZ_RUNS:-2000000}
  jobs=$(nproc)
  names=$(cat "$build/fuzz_targets.txt")
  failed=()
  # The plain table tests, built with the same sanitizers.
  if "$build/native_tests" --gtest_brief=1 >"$build/native_tests.log" 2>&1; then
    echo "native tests: $(grep -Eo '[0-9]+ tests? from [0-9]+ test suites? ran' "$build/native_tests.log" | head -1), all passed"
  else
    echo "NATIVE TESTS FAILED (log: $build/native_tests.log):"
    grep -E 'FAILED|Failure|ERROR|runtime error' "$build/native_tests.log" | head -20 || true
    failed+=(native_tests)
  fi
  scratch=$(mktemp -d)
  trap 'rm -rf "$scratch"' EXIT
  declare -A pid_of=()
  running=0
  for name in $names; do
    run_target "$name" "$seconds" "$runs" "$scratch/$name" &
    pid_of[$name]=$!
    running=$((running + 1))
    if [ "$running" -ge "$jobs" ]; then
      wait -n || true
      running=$((running - 1))
    fi
  done
  for name in $names; do
    if wait "${pid_of[$name]}"; then
      echo "fuzz $name: $(grep -Eo 'stat::number_of_executed_units: [0-9]+' "$build/logs/$name.log" | grep -Eo '[0-9]+$') inputs, no finding"
    else
      report_failure "$name"
      failed+=("$name")
    fi
  done
  echo "Fuzz step: $(( $(date +%s) - start )) s"
  if [ ${#failed[@]} -gt 0 ]; then
    echo "Failed in the native sanitizer build: ${failed[*]}"
    exit 1
  fi
  ;;
*)
  name=$1
  seconds=${2:-600}
  build_native
  if ! grep -qx "$name" "$build/fuzz_targets.txt"; then
    echo "No fuzz program named $name; there are: $(tr '\n' ' ' <"$build/fuzz_targets.txt")" >&2
    exit 2
  fi
  if run_target "$name" "$seconds" -1 "$build/corpus/$name"; then
    grep -E 'stat::number_of_executed_units|Done' "$build/logs/$name.log" || true
    echo "fuzz $name: no finding in $seconds s"
  else
    report_failure "$name"
    exit 1
  fi
  ;;
esac
