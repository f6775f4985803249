#!/usr/bin/env bash
# Times defconv against its awk peer (bench/peer.awk) and `wc -l` on the same registry files,
# in one paired run: the programs take turns round by round and each one's median is kept.
# defconv runs three times per round: on the processor's widest scan path and forced to SSE2
# with no old result, and replacing an old result of the same size.
#   bash bench/run.sh BUILD_BIN_DIR [FILE]
# BUILD_BIN_DIR holds defconv and make_registry. Without FILE the input is two generated
# registries of 65,910 and 1,000,000 lines, kept in build/bench until make_registry changes;
# then the source formats on the same records, today's registry in the proportions of a
# real publication against `wc -l`, and --lookup of 1,000,000 numbers against `sort -n`.
# Environment:
#   BENCH_BINDINGS=FILE  NAME=ID lines in Windows-1251 for both programs; by default the
#                        three large operators, each with and without the ОАО "..." form
#                        (today's registry has bindings of its own)
#   BENCH_ROUNDS=N       runs of each program per file, taken in turn (default 7)
set -euo pipefail

if [ $# -lt 1 ] || [ $# -gt 2 ]; then
  echo "usage: bash bench/run.sh BUILD_BIN_DIR [FILE]" >&2
  exit 2
fi
bin=$(cd "$1" && pwd)
shift
root=$(cd "$(dirname "$0")/.." && pwd)
bench="$root/build/bench"
rounds=${BENCH_ROUNDS:-7}
mkdir -p "$bench"
tmp=$(mktemp -d "$bench/run.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
# Every program measured runs in the C locale: bytes are bytes.
export LC_ALL=C

bindings=${BENCH_BINDINGS:-$tmp/bindings.txt}
if [ -z "${BENCH_BINDINGS:-}" ]; then
  printf '%s\n' 'МегаФон=453315258' 'Вымпел-Коммуникации=890983449' \
    'Мобильные ТелеСистемы=540792152' 'ОАО "МегаФон"=453315258' \
    'ОАО "Вымпел-Коммуникации"=890983449' 'ОАО "Мобильные ТелеСистемы"=540792152' |
    iconv -f UTF-8 -t WINDOWS-1251 >"$bindings"
fi

if [ $# -gt 0 ]; then
  files=("$1")
else
  files=()
  for lines in 65910 1000000; do
    file="$bench/registry-$lines.csv"
    if [ ! "$file" -nt "$bin/make_registry" ]; then
      echo "== generating $file"
      "$bin/make_registry" "$lines" "$file"
    fi
    files+=("$file")
  done
fi

# measure NAME OUTPUT COMMAND...: runs the command once with its standard output going to
# OUTPUT and keeps its peak memory (KiB) in NAME.kib.
measure() {
  local name=$1 output=$2
  shift 2
  /usr/bin/time -f %M -o "$tmp/$name.kib" "$@" >"$output"
}

# timed NAME OUTPUT COMMAND...: the same, adding its wall time (microseconds) to NAME.us.
# Each run starts with no other run's writes in flight: `sync` first, outside the timing.
# Without it the awk peer's result, written back by the system while defconv flushed its
# own, cost defconv 3-6 ms here.
timed() {
  local name=$1 output=$2 start end
  shift 2
  sync
  start=${EPOCHREALTIME/./}
  "$@" >"$output"
  end=${EPOCHREALTIME/./}
  echo $((end - start)) >>"$tmp/$name.us"
}

median() { sort -n "$1" | sed -n "$(((rounds + 1) / 2))p"; }

status=0
for file in "${files[@]}"; do
  size=$(stat -c %s "$file")
  echo
  echo "== $file: $(wc -l <"$file") lines, $size bytes, $rounds rounds"
  defconv=("$bin/defconv" "$file" "$tmp/defconv.out" --bindings "$bindings" --quiet)
  peer=(mawk -v bindings="$bindings" -f "$root/bench/peer.awk" "$file")
  counter=(wc -l "$file")

  # A first untimed round warms the file cache, takes the peak memory and checks the results.
  # defconv's runs find no old result, except those named "replace": they find one of the
  # same size in which every line differs (the last byte of each line's provider ID
  # changed), so that every number passes from an old ID to a new one: each line is read as
  # its range, and the replacement, which takes every old ID's numbers, is accepted.
  rm -f "$tmp/defconv.out"
  measure defconv /dev/null "${defconv[@]}"
  measure peer "$tmp/peer.out" "${peer[@]}"
  measure wc "$tmp/wc.out" "${counter[@]}"
  if cmp -s "$tmp/defconv.out" "$tmp/peer.out"; then
    echo "   defconv and the awk peer wrote identical results ($(wc -l <"$tmp/defconv.out") lines)"
  else
    echo "   RESULTS DIFFER: defconv and the awk peer disagree (cmp $tmp/defconv.out $tmp/peer.out)"
    status=1
  fi
  LC_ALL=C sed 's/.\r$/~\r/' "$tmp/defconv.out" >"$tmp/old.set"
  cp "$tmp/old.set" "$tmp/defconv.out"
  measure replace "$tmp/replace.txt" "$bin/defconv" "$file" "$tmp/defconv.out" --bindings "$bindings" --accept-loss
  if ! grep -q "^Against the old file: [1-9][0-9]* numbers added" "$tmp/replace.txt"; then
    echo "   THE OLD RESULT WAS NOT COMPARED as expected: $(grep -i 'old file' "$tmp/replace.txt")"
    status=1
  fi

  rm -f "$tmp"/*.us
  for ((round = 1; round <= rounds; round++)); do
    rm -f "$tmp/defconv.out"
    timed defconv /dev/null "${defconv[@]}"
    rm -f "$tmp/defconv.out"
    DEFCODES_SCAN=sse2 timed sse2 /dev/null "${defconv[@]}"
    cp "$tmp/old.set" "$tmp/defconv.out"
    timed replace /dev/null "${defconv[@]}" --accept-loss
    timed peer "$tmp/peer.out" "${peer[@]}"
    timed wc "$tmp/wc.out" "${counter[@]}"
  done

  awk -v size="$size" -v result="$((2 * $(stat -c %s "$tmp/defconv.out")))" \
    -v d="$(median "$tmp/defconv.us")" -v s="$(median "$tmp/sse2.us")" -v p="$(median "$tmp/peer.us")" -v w="$(median "$tmp/wc.us")" \
    -v r="$(median "$tmp/replace.us")" -v rm="$(cat "$tmp/replace.kib")" \
    -v dm="$(cat "$tmp/defconv.kib")" -v pm="$(cat "$tmp/peer.kib")" -v wm="$(cat "$tmp/wc.kib")" '
    BEGIN {
      printf "   %-10s %12s %14s\n", "program", "median ms", "peak RSS MiB"
      printf "   %-10s %12.1f %14.1f\n", "defconv", d / 1000, dm / 1024
      printf "   %-10s %12.1f\n", "  on SSE2", s / 1000
      printf "   %-10s %12.1f %14.1f\n", "  replace", r / 1000, rm / 1024
      printf "   %-10s %12.1f %14.1f\n", "awk peer", p / 1000, pm / 1024
      printf "   %-10s %12.1f %14.1f\n", "wc -l", w / 1000, wm / 1024
      printf "   awk peer / defconv time:      %6.2f  (target at least 12)\n", p / d
      printf "   defconv / wc -l time:         %6.2f  (target at most 1.5 with AVX2)\n", d / w
      printf "   defconv on SSE2 / wc -l time: %6.2f  (target at most 2.5)\n", s / w
      printf "   replacing an old result / no old result time: %6.2f  (target at most 1.1)\n", r / d
      bound = (result + 8 * 1048576) / 1048576
      printf "   defconv peak memory %.1f MiB, bound 2 x result + 8 MiB = %.1f MiB: %s\n",
        dm / 1024, bound, dm / 1024 <= bound ? "within" : "OVER"
      bound = (2 * result + 8 * 1048576) / 1048576
      printf "   replacing, peak memory %.1f MiB, bound 4 x result + 8 MiB = %.1f MiB: %s\n",
        rm / 1024, bound, rm / 1024 <= bound ? "within" : "OVER"
    }'
done

# ---- source formats: legacy and current on the same records ------------------------------
# The 1,000,000-line registry as published today (make_registry --current: UTF-8 with a
# byte-order mark, eight fields, bounds of seven digits, LF), read with --source-format
# current, against the legacy file read as legacy; and two more runs of current: on the
# legacy file (Windows-1251, seen at its first line, its bounds given their zeros) and on today's file without its byte-order mark with one Windows-1251
# byte in its last line, which is read twice (the worst case of the encoding guess).
compare_formats() {
  local legacy=$bench/registry-1000000.csv today=$bench/registry-current-1000000.csv
  local late=$bench/registry-late-1251-1000000.csv
  if [ ! "$today" -nt "$bin/make_registry" ]; then
    echo "== generating $today"
    "$bin/make_registry" 1000000 "$today" --current
    # No byte-order mark, and a last record in Windows-1251 whose operator a binding names.
    { tail -c +4 "$today"; printf '\n999;0;0;1;Late;\xCC\xEE\xF1\xEA\xE2\xE0'; } >"$late"
  fi
  # format_run NAME: the source and the defconv command of that run, in $source and $run.
  local source
  local -a run
  format_run() {
    case $1 in
      legacy) source=$legacy run=() ;;
      current) source=$today run=(--source-format current) ;;
      current-1251) source=$legacy run=(--source-format current) ;;
      current-late) source=$late run=(--source-format current --bind Late=1) ;;
    esac
    run=("$bin/defconv" "$source" "$tmp/$1.out" --bindings "$bindings" --quiet "${run[@]}")
  }
  local -a names=(legacy current current-1251 current-late)
  local name
  echo
  echo "== source formats on the same 999,999 records, $rounds rounds"
  for name in "${names[@]}"; do
    format_run "$name"
    measure "$name" /dev/null "${run[@]}"
  done
  # The current reading gives the bounds their seven digits, the legacy one keeps them as
  # they stand.
  if cmp -s "$tmp/current.out" "$tmp/current-1251.out" &&
    awk -F';' -v OFS=';' '{ $2 += 0; $3 += 0; print }' "$tmp/current.out" | cmp -s "$tmp/legacy.out" -; then
    echo "   current on today's file and on the legacy file wrote the legacy result byte for byte, bounds of seven digits"
  else
    echo "   RESULTS DIFFER: current and legacy disagree (cmp $tmp/legacy.out $tmp/current.out)"
    status=1
  fi
  rm -f "$tmp"/*.us
  for ((round = 1; round <= rounds; round++)); do
    for name in "${names[@]}"; do
      format_run "$name"
      timed "$name" /dev/null "${run[@]}"
    done
  done
  printf '   %-14s %10s %12s %14s\n' "run" "MiB read" "median ms" "peak RSS MiB"
  for name in "${names[@]}"; do
    format_run "$name"
    awk -v n="$name" -v s="$(stat -c %s "$source")" -v t="$(median "$tmp/$name.us")" \
      -v m="$(cat "$tmp/$name.kib")" \
      'BEGIN { printf "   %-14s %10.1f %12.1f %14.1f\n", n, s / 1048576, t / 1000, m / 1024 }'
  done
  awk -v c="$(median "$tmp/current.us")" -v l="$(median "$tmp/legacy.us")" \
    'BEGIN { printf "   current / legacy time:  %6.2f  (target at most 1.5)\n", c / l }'
}
# ---- today's registry in a real publication's proportions -------------------------------
# 1,000,000 lines as make_registry --today makes them (DEF-9xx.csv's shape, operators,
# spellings and regions; about 187 bytes a line), read in the shape defconv detects,
# with three bindings that keep records (two names, one taxpayer number) and with one name
# that no record's name begins with, so that the file is only scanned, both against `wc -l`.
# The awk peer reads six-field Windows-1251 lines only; the result is checked against the
# records of the three bound operators' taxpayer numbers cut out by awk instead (each name
# binding takes every spelling of its operator, which differ in letter case only).
compare_today() {
  local today=$bench/registry-today-1000000.csv
  if [ ! "$today" -nt "$bin/make_registry" ]; then
    echo "== generating $today"
    "$bin/make_registry" 1000000 "$today" --today
  fi
  printf '%s\n' 'ПАО "МЕГАФОН"=453315258' 'ИНН 7740000076=540792152' 'ПАО "ВЫМПЕЛКОМ"=890983449' |
    iconv -f UTF-8 -t WINDOWS-1251 >"$tmp/today-bindings.txt"
  printf '%s\n' 'Нет такого оператора=1' | iconv -f UTF-8 -t WINDOWS-1251 >"$tmp/today-none.txt"
  tail -c +4 "$today" | awk -F';' -v OFS=';' -v ORS='\r\n' '
    BEGIN { id["7812014560"] = 453315258; id["7740000076"] = 540792152; id["7713076301"] = 890983449 }
    NR > 1 && ($8 in id) { print $1, $2, $3, $4, $5, $6, id[$8] }' |
    iconv -f UTF-8 -t WINDOWS-1251 >"$tmp/today-expected.set"
  local -a bound=("$bin/defconv" "$today" "$tmp/today.out" --bindings "$tmp/today-bindings.txt" --quiet)
  local -a none=("$bin/defconv" "$today" "$tmp/today-none.out" --bindings "$tmp/today-none.txt" --quiet)
  # Binding no record is a failed run: exit status 1, "no data to save", nothing written.
  # shellcheck disable=SC2317  # called through timed
  scan_only() {
    local rc=0
    "${none[@]}" 2>"$tmp/today-none.err" || rc=$?
    [ "$rc" -eq 1 ]
  }

  echo
  echo "== today's registry $today: $(wc -l <"$today") lines, $(stat -c %s "$today") bytes, $rounds rounds"
  rm -f "$tmp/today.out"
  measure today /dev/null "${bound[@]}"
  if cmp -s "$tmp/today.out" "$tmp/today-expected.set"; then
    echo "   defconv wrote the records of the three bound operators ($(wc -l <"$tmp/today.out") lines)"
  else
    echo "   RESULTS DIFFER: defconv did not write the bound operators' records (cmp $tmp/today.out $tmp/today-expected.set)"
    status=1
  fi
  local rc=0
  /usr/bin/time -f %M -o "$tmp/today-none.kib" "${none[@]}" 2>"$tmp/today-none.err" || rc=$?
  if [ "$rc" -eq 1 ] && [ ! -e "$tmp/today-none.out" ] && grep -q 'Нет данных' "$tmp/today-none.err"; then
    echo "   defconv with a binding that matches nothing kept no line: $(cat "$tmp/today-none.err")"
  else
    echo "   THE RUN MATCHING NOTHING ANSWERED OTHERWISE: exit $rc, $(cat "$tmp/today-none.err")"
    status=1
  fi
  measure today-wc "$tmp/wc.out" wc -l "$today"

  rm -f "$tmp"/*.us
  for ((round = 1; round <= rounds; round++)); do
    rm -f "$tmp/today.out"
    timed today /dev/null "${bound[@]}"
    timed today-none /dev/null scan_only
    timed today-wc "$tmp/wc.out" wc -l "$today"
  done
  # The run matching nothing has its peak memory on the last line: time puts one about the
  # exit status first.
  awk -v b="$(median "$tmp/today.us")" -v n="$(median "$tmp/today-none.us")" -v w="$(median "$tmp/today-wc.us")" \
    -v bm="$(cat "$tmp/today.kib")" -v nm="$(tail -n 1 "$tmp/today-none.kib")" -v wm="$(cat "$tmp/today-wc.kib")" '
    BEGIN {
      printf "   %-22s %12s %14s\n", "program", "median ms", "peak RSS MiB"
      printf "   %-22s %12.1f %14.1f\n", "defconv, 3 bindings", b / 1000, bm / 1024
      printf "   %-22s %12.1f %14.1f\n", "defconv, no match", n / 1000, nm / 1024
      printf "   %-22s %12.1f %14.1f\n", "wc -l", w / 1000, wm / 1024
      printf "   defconv with three bindings / wc -l time:   %6.2f  (target at most 1.5)\n", b / w
      printf "   defconv matching nothing / wc -l time:      %6.2f  (target at most 1.1)\n", n / w
    }'
}
# ---- which provider a number goes to -----------------------------------------------------
# defconv --lookup of 1,000,000 numbers from standard input in a registry of today's shape
# and real size (16,630 lines, about 3 MB, make_registry --today), with three bindings,
# against `sort -n` sorting the same numbers. The numbers lie in random records' ranges and
# are written as people write them (+7 912 345-67-89, 8 (912) ..., 8912..., 912...).
compare_lookup() {
  local registry=$bench/registry-today-16630.csv numbers=$bench/numbers-1000000.txt
  if [ ! "$registry" -nt "$bin/make_registry" ]; then
    echo "== generating $registry"
    "$bin/make_registry" 16630 "$registry" --today
    rm -f "$numbers"
  fi
  if [ ! -f "$numbers" ]; then
    echo "== generating $numbers"
    tail -c +4 "$registry" | awk -F';' -v n=1000000 'NR > 1 { code[++k] = $1; from[k] = $2 + 0; to[k] = $3 + 0 }
      END {
        srand(25)
        for (i = 0; i < n; i++) {
          r = 1 + int(rand() * k)
          s = sprintf("%07d", from[r] + int(rand() * (to[r] - from[r] + 1)))
          split(substr(s, 1, 3) " " substr(s, 4, 2) " " substr(s, 6, 2), p, " ")
          if (i % 4 == 0) printf "+7 %s %s-%s-%s\n", code[r], p[1], p[2], p[3]
          else if (i % 4 == 1) printf "8 (%s) %s-%s-%s\n", code[r], p[1], p[2], p[3]
          else if (i % 4 == 2) printf "8%s%s\n", code[r], s
          else printf "%s%s\n", code[r], s
        }
      }' >"$numbers"
  fi
  printf '%s\n' 'ПАО "МЕГАФОН"=453315258' 'ИНН 7740000076=540792152' 'ПАО "ВЫМПЕЛКОМ"=890983449' |
    iconv -f UTF-8 -t WINDOWS-1251 >"$tmp/lookup-bindings.txt"
  local -a lookup=("$bin/defconv" --lookup - "$registry" --bindings "$tmp/lookup-bindings.txt")
  # shellcheck disable=SC2317  # called through timed and measure
  look_up() { "${lookup[@]}" <"$numbers"; }
  # shellcheck disable=SC2317
  sort_numbers() { sort -n "$numbers"; }

  echo
  echo "== --lookup of $(wc -l <"$numbers") numbers from standard input in $registry ($(stat -c %s "$registry") bytes), $rounds rounds"
  local rc=0
  /usr/bin/time -f %M -o "$tmp/lookup.kib" "${lookup[@]}" <"$numbers" >"$tmp/lookup.out" || rc=$?
  if [ "$rc" -eq 0 ] && [ "$(wc -l <"$tmp/lookup.out")" -eq "$(wc -l <"$numbers")" ]; then
    echo "   defconv answered every number from a range of the registry ($(wc -l <"$tmp/lookup.out") lines)"
  else
    echo "   THE LOOKUP ANSWERED OTHERWISE: exit $rc, $(wc -l <"$tmp/lookup.out") lines"
    status=1
  fi
  measure sort /dev/null sort -n "$numbers"
  rm -f "$tmp"/*.us
  for ((round = 1; round <= rounds; round++)); do
    timed lookup /dev/null look_up
    timed sort /dev/null sort_numbers
  done
  awk -v l="$(median "$tmp/lookup.us")" -v s="$(median "$tmp/sort.us")" \
    -v lm="$(cat "$tmp/lookup.kib")" -v sm="$(cat "$tmp/sort.kib")" '
    BEGIN {
      printf "   %-22s %12s %14s\n", "program", "median ms", "peak RSS MiB"
      printf "   %-22s %12.1f %14.1f\n", "defconv --lookup -", l / 1000, lm / 1024
      printf "   %-22s %12.1f %14.1f\n", "sort -n", s / 1000, sm / 1024
      printf "   defconv --lookup / sort -n time:  %6.2f  (target at most 2)\n", l / s
    }'
}
if [ $# -eq 0 ]; then
  compare_formats
  compare_today
  compare_lookup
fi
exit "$status"
