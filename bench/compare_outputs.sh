#!/usr/bin/env bash
# Runs two builds of defconv on the same inputs in every mode and compares everything each
# run gives: standard output, standard error, exit status and every file left in its folder.
#   bash bench/compare_outputs.sh BASE_BIN_DIR NEW_BIN_DIR [REGISTRY...]
# Each BIN_DIR holds defconv; BASE_BIN_DIR also make_registry and spreadsheet_copy, which
# make the generated registries (of each shape) and a spreadsheet's re-saved copy of each
# REGISTRY given. Both builds run in the same folder, one after the other, so that the names
# in their messages agree. Prints each run that differs and ends with
# "N runs compared, M differ"; the exit status is 1 when any differs.
#   COMPARE_KEEP=DIR  keeps the outputs of the runs that differ in DIR
set -euo pipefail

if [ $# -lt 2 ]; then
  echo "usage: bash bench/compare_outputs.sh BASE_BIN_DIR NEW_BIN_DIR [REGISTRY...]" >&2
  exit 2
fi
base=$(cd "$1" && pwd)
new=$(cd "$2" && pwd)
shift 2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
inputs=$tmp/inputs
mkdir -p "$inputs"
runs=0
differ=0

# The registries: generated ones of each shape, then those given with a re-saved copy each.
registries=()
"$base/make_registry" 6000 "$inputs/legacy.csv" --seed 3 >/dev/null
"$base/make_registry" 6000 "$inputs/current.csv" --seed 4 --current >/dev/null
"$base/make_registry" 30000 "$inputs/today.csv" --seed 5 --today >/dev/null
registries+=("$inputs/legacy.csv" "$inputs/current.csv" "$inputs/today.csv")
"$base/spreadsheet_copy" "$inputs/today.csv" "$inputs/today_resaved.csv" >/dev/null
registries+=("$inputs/today_resaved.csv")
for file in "$@"; do
  name=$(basename "$file" .csv)
  cp "$file" "$inputs/$name.csv"
  "$base/spreadsheet_copy" "$file" "$inputs/${name}_resaved.csv" >/dev/null
  registries+=("$inputs/$name.csv" "$inputs/${name}_resaved.csv")
done

# run_case NAME SETUP COMMAND...: runs `defconv COMMAND...` of each build in a fresh folder
# work/ set up by the shell function SETUP, standard input from work/stdin when there is
# one, and compares the two.
run_case() {
  local name=$1 setup=$2
  shift 2
  local side bin
  for side in base new; do
    [ $side = base ] && bin=$base || bin=$new
    rm -rf "$tmp/work"
    mkdir "$tmp/work"
    (cd "$tmp/work" && $setup)
    local stdin=/dev/null
    [ -e "$tmp/work/stdin" ] && stdin=$tmp/work/stdin
    local status=0
    (cd "$tmp/work" && "$bin/defconv" "$@" <"$stdin" >"$tmp/$side.stdout" 2>"$tmp/$side.stderr") || status=$?
    {
      echo "status $status"
      echo "== stdout"
      cat "$tmp/$side.stdout"
      echo "== stderr"
      cat "$tmp/$side.stderr"
      (cd "$tmp/work" && find . -type f | LC_ALL=C sort | xargs -r sha256sum)
    } >"$tmp/$side.all"
  done
  runs=$((runs + 1))
  if ! cmp -s "$tmp/base.all" "$tmp/new.all"; then
    differ=$((differ + 1))
    echo "DIFFERS: $name: defconv $*"
    diff "$tmp/base.all" "$tmp/new.all" | head -20 || true
    if [ -n "${COMPARE_KEEP:-}" ]; then
      mkdir -p "$COMPARE_KEEP/$runs"
      cp "$tmp/base.all" "$tmp/new.all" "$COMPARE_KEEP/$runs/"
      echo "defconv $*" >"$COMPARE_KEEP/$runs/command"
    fi
  fi
}

for registry in "${registries[@]}"; do
  label=$(basename "$registry" .csv)
  # Bindings: the first three entries of the registry's own template, and another set of
  # the second to fifth with other IDs, whose result is the old one a run replaces.
  "$base/defconv" --operators "$registry" --bindings-template 2>/dev/null |
    grep -v '^#' | grep '=$' >"$tmp/template" || true
  sed -n '1,3p' "$tmp/template" | awk '{ print $0 (100 + NR) }' >"$tmp/bindings"
  sed -n '2,5p' "$tmp/template" | awk '{ print $0 (200 + NR % 2) }' >"$tmp/other_bindings"
  # The old result made by the base build; numbers to look up from its lines, some of them
  # written as people write them, and some that are no number.
  "$base/defconv" "$registry" "$tmp/old.set" --bindings "$tmp/other_bindings" --quiet >/dev/null 2>&1 || true
  touch "$tmp/old.set"
  "$base/defconv" "$registry" "$tmp/new.set" --bindings "$tmp/bindings" --quiet >/dev/null 2>&1 || true
  touch "$tmp/new.set"
  {
    awk -F';' 'NR % 97 == 1 { printf "8%s%07d\n", $1 + 0, $2 + 0 }' "$tmp/new.set" | head -40
    printf '%s\n' '+7 912 345-67-89' '007 (912) 000-00-00' '84951234567' '12' 'abc' \
      $'9\xe2\x80\xae12' $'91\xe2\x80\x8b2 345 67 89' '' $'\t+7 902 110 00 00'
  } >"$tmp/numbers"

  setup_source() { cp "$registry" source.csv; cp "$tmp/bindings" bindings.txt; }
  setup_old() { setup_source; cp "$tmp/old.set" result.set; }
  setup_same() { setup_source; cp "$tmp/new.set" result.set; }
  setup_lf() { setup_source; tr -d '\r' <"$tmp/old.set" >result.set; }
  setup_nul() { setup_source; printf 'x\0y\r\n' >result.set; }
  setup_numbers() { setup_source; cp "$tmp/numbers" stdin; cp "$tmp/new.set" result.set; }
  setup_numbers_lf() { setup_numbers; tr -d '\r' <"$tmp/new.set" >result.set; }
  setup_short() { head -c 2000 "$registry" >source.csv; cp "$tmp/bindings" bindings.txt; }
  setup_no_header() { tail -n +2 "$registry" >source.csv; cp "$tmp/bindings" bindings.txt; }
  setup_unbound() { setup_source; echo 'Nobody at all=1' >bindings.txt; }

  for language in C ru_RU.UTF-8; do
    export LC_ALL=$language LANG=$language
    run_case "$label plain" setup_source source.csv result.set --bindings bindings.txt
    run_case "$label stdout" setup_source source.csv - --bindings bindings.txt
    run_case "$label quiet" setup_source source.csv result.set --bindings bindings.txt --quiet
    for format in legacy current; do
      run_case "$label $format" setup_source source.csv result.set --bindings bindings.txt --source-format $format
    done
    run_case "$label operators" setup_source --operators source.csv
    run_case "$label template" setup_source --operators source.csv --bindings-template
    run_case "$label replace" setup_old source.csv result.set --bindings bindings.txt --changes
    run_case "$label accept" setup_old source.csv result.set --bindings bindings.txt --changes --accept-loss
    run_case "$label dry" setup_old source.csv result.set --bindings bindings.txt --changes --dry-run
    run_case "$label same" setup_same source.csv result.set --bindings bindings.txt --changes
    run_case "$label lf old" setup_lf source.csv result.set --bindings bindings.txt --changes
    run_case "$label lf accept" setup_lf source.csv result.set --bindings bindings.txt --accept-loss
    run_case "$label nul old" setup_nul source.csv result.set --bindings bindings.txt
    run_case "$label lookup registry" setup_numbers --lookup - source.csv --bindings bindings.txt
    run_case "$label lookup result" setup_numbers --lookup - result.set
    run_case "$label lookup lf result" setup_numbers_lf --lookup - result.set
    run_case "$label lookup args" setup_source --lookup '+7 912 345-67-89' --lookup $'9\xe2\x80\xae12' source.csv --bindings bindings.txt
    run_case "$label short" setup_short source.csv result.set --bindings bindings.txt
    run_case "$label no header" setup_no_header source.csv result.set --bindings bindings.txt
    run_case "$label unbound" setup_unbound source.csv result.set --bindings bindings.txt
    run_case "$label itself" setup_source source.csv source.csv --bindings bindings.txt
  done
done
export LC_ALL=C LANG=C
setup_nothing() { :; }
run_case "no source" setup_nothing missing.csv result.set --bind 'A=1'
run_case "no arguments" setup_nothing
run_case "unknown option" setup_nothing --frobnicate
run_case "help" setup_nothing --help
run_case "bad binding" setup_nothing missing.csv result.set --bind 'no equals sign'

echo "$runs runs compared, $differ differ"
[ "$differ" -eq 0 ]
