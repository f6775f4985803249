# Sourced by ./dev: ./dev test, the workflows of the presets native, sanitize, thread (the
# tests that read large files, whose reading has a thread of its own) and windows (each
# configures, builds and runs its tests) and the Debian package, with one count of the test
# programs over all of them.

# Runs a preset's workflow and adds its test programs to the totals: the programs as the
# preset's ctest lists them (--show-only=json-v1) and those that passed as its JUnit report gives them;
# ctest's exit status has the last word on whether any failed. A workflow that left no
# report stopped before its tests (configure or build failed), and so does ./dev test.
passed=0
skipped=0
failed=0
run_workflow() {  # run_workflow PRESET
  local preset=$1 binary="$root/build/$1" status=0 counts total good skip bad
  rm -f "$binary/ctest-junit.xml"
  cmake --workflow --preset "$preset" || status=$?
  if [ ! -f "$binary/ctest-junit.xml" ]; then
    echo "== $preset: the workflow stopped before its tests (exit status $status)" >&2
    exit 1
  fi
  # The listing's own report goes elsewhere, not over the run's.
  ctest --preset "$preset" --show-only=json-v1 --output-junit ctest-listed.xml >"$binary/ctest-tests.json"
  counts=$(cmake -DTESTS="$binary/ctest-tests.json" -DJUNIT="$binary/ctest-junit.xml" \
    -P "$root/scripts/test_counts.cmake")
  read -r total good skip <<<"$counts"
  bad=$((total - good - skip))
  if [ "$status" -ne 0 ] && [ "$bad" -eq 0 ]; then
    bad=1  # ctest failed where its report shows no failed test
  fi
  passed=$((passed + good))
  skipped=$((skipped + skip))
  failed=$((failed + bad))
  echo "== $preset: $good of $total test programs passed, $skip skipped"
}

cmd_test() {
  need_packages
  run_workflow native
  # The Debian package counts as one more test program.
  if dist_debian; then passed=$((passed + 1)); else failed=$((failed + 1)); fi
  run_workflow sanitize
  run_workflow thread
  wine_session
  run_workflow windows
  echo
  echo "== all test programs, native, with sanitizers and under Wine, and the Debian package:"
  echo "$passed passed, $skipped skipped, $failed failed"
  [ "$failed" -eq 0 ]
}
