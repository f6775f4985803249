# Sourced by ./dev: the fuzzing of ./dev fuzz.

# Runs each fuzz target (fuzz/*_fuzz.cpp) for SECONDS, one after the other. New inputs go to
# build/fuzz-corpus/TARGET, next to the seed corpus fuzz/corpus/TARGET, which stays as it is;
# crashes, hangs and sanitizer reports go to build/fuzz-artifacts/TARGET/.
cmd_fuzz() {  # cmd_fuzz [SECONDS]
  local seconds=${1:-60} source target log status runs found=0
  need_packages
  build fuzz
  export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1
  for source in "$root"/fuzz/*_fuzz.cpp; do
    target=$(basename "$source" .cpp)
    mkdir -p "$root/build/fuzz-corpus/$target" "$root/build/fuzz-artifacts/$target"
    log="$root/build/fuzz-artifacts/$target.log"
    echo "== $target for $seconds s (log: $log)"
    set +e
    "$root/build/fuzz/bin/$target" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
      -artifact_prefix="$root/build/fuzz-artifacts/$target/" \
      "$root/build/fuzz-corpus/$target" "$root/fuzz/corpus/$target" >"$log" 2>&1
    status=$?
    set -e
    runs=$(grep -m1 -o 'stat::number_of_executed_units: [0-9]*' "$log" | sed 's/.*: //' || true)
    echo "   ${runs:-an unknown number of} executions"
    if [ "$status" -ne 0 ] || grep -q 'Test unit written to' "$log"; then
      found=$((found + 1))
      echo "   FOUND something (exit status $status):"
      grep -E 'ERROR|runtime error|^SUMMARY|^broken:|Test unit written to' "$log" | sed 's/^/   /' || true
    else
      echo "   nothing found"
    fi
  done
  [ "$found" -eq 0 ]
}
