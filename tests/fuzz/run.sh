#!/usr/bin/env bash
# Fuzzing of the key-script reader and the command-line parser with clang's libFuzzer, under
# AddressSanitizer and UBSan:
#   tests/fuzz/run.sh SECONDS [TARGET...]      targets: key_script command_line (default both)
# Builds the targets in build-fuzz/ with clang, then runs each for SECONDS on its corpus
# (build-fuzz/corpus/TARGET, grown by the runs), seeded from tests/fuzz/seeds/TARGET, the
# scripts of examples/ and every input kept in tests/fuzz/regressions/TARGET. An input that
# fails (a crash, a broken check, a timeout, too much memory) is written into
# tests/fuzz/regressions/TARGET/ and the script fails: commit it there, where the suite runs
# every kept input (tests/test_fuzz_inputs.cpp) and the fuzzer starts from it.
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:?usage: tests/fuzz/run.sh SECONDS [TARGET...]}
shift
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(key_script command_line)
jobs=${STROMRICHTER_JOBS:-$(nproc 2>/dev/null || echo 2)}

cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DSTROMRICHTER_FUZZ=ON >/dev/null
cmake --build build-fuzz -j "$jobs" --target "${targets[@]/#/fuzz_}"

status=0
for t in "${targets[@]}"; do
  corpus=build-fuzz/corpus/$t
  kept=tests/fuzz/regressions/$t
  mkdir -p "$corpus" "$kept"
  seeds=(tests/fuzz/seeds/"$t" "$kept")
  [ "$t" = key_script ] && seeds+=(examples)
  echo "fuzzing $t for $seconds s"
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  build-fuzz/fuzz_"$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -max_len=8192 -print_final_stats=1 -artifact_prefix="$kept/" "$corpus" "${seeds[@]}" \
    >build-fuzz/"$t".log 2>&1 || {
      status=1
      tail -40 build-fuzz/"$t".log >&2
      echo "fuzzing $t found a failing input, kept in $kept/" >&2
    }
  grep -E '^stat::(number_of_executed_units|peak_rss_mb)|^#[0-9]+.*DONE' build-fuzz/"$t".log || true
done
exit $status
