#!/usr/bin/env bash
# defconv on very large and hostile inputs: time, peak memory and what it answered.
#   bash bench/large.sh BUILD_BIN_DIR
# The files (about 1.5 GB in all) are made in build/bench/large and kept for later runs.
set -euo pipefail

if [ $# -ne 1 ]; then
  echo "usage: bash bench/large.sh BUILD_BIN_DIR" >&2
  exit 2
fi
bin=$(cd "$1" && pwd)
root=$(cd "$(dirname "$0")/.." && pwd)
dir="$root/build/bench/large"
mkdir -p "$dir"
export LC_ALL=C

bindings="$dir/bindings.txt"
printf '%s\n' 'ОАО "МегаФон"=453315258' 'Мобильные ТелеСистемы=540792152' 'Huge=1' |
  iconv -f UTF-8 -t WINDOWS-1251 >"$bindings"

# make NAME COMMAND...: writes the file NAME with the command's output unless it exists.
make() {
  local name=$1
  shift
  [ -s "$dir/$name" ] || "$@" >"$dir/$name"
}

# A 4000-line registry whose line 2 is the given record, the rest filler.
registry_with() {
  printf 'ABC/ DEF;From;To;Capacity;Operator;Region\r\n'
  "$@"
  printf '\r\n'
  awk 'BEGIN { for (i = 0; i < 3998; i++) printf "900;0;99;100;Filler;Region\r\n" }'
}

echo "== making the inputs in $dir"
[ -s "$dir/registry-1gb.csv" ] || "$bin/make_registry" 19300000 "$dir/registry-1gb.csv"
make line-100mb.csv registry_with bash -c \
  'printf "900;0;99;100;Huge;"; head -c 104857600 /dev/zero | tr "\0" "x"'
make semicolons-10m.csv registry_with bash -c 'head -c 10000000 /dev/zero | tr "\0" ";"'
make nul-100mb.csv head -c 104857600 /dev/zero
make one-line-100mb.csv bash -c 'head -c 104857600 /dev/zero | tr "\0" "y"'

printf '\n%-22s %10s %10s %12s %12s  %s\n' "input" "MiB" "seconds" "peak MiB" "bound MiB" "answer"
for name in registry-1gb.csv line-100mb.csv semicolons-10m.csv nul-100mb.csv one-line-100mb.csv; do
  file="$dir/$name"
  size=$(stat -c %s "$file")
  set +e
  /usr/bin/time -f '%e %M' -o "$dir/time.txt" \
    "$bin/defconv" "$file" "$dir/result.set" --bindings "$bindings" --quiet 2>"$dir/stderr.txt"
  rc=$?
  set -e
  # time puts a line about a non-zero exit status before its own.
  read -r seconds kib < <(tail -n 1 "$dir/time.txt")
  if [ "$rc" -eq 0 ]; then
    answer="saved $(wc -l <"$dir/result.set") lines"
  else
    answer="exit $rc: $(head -c 80 "$dir/stderr.txt")"
  fi
  rm -f "$dir/result.set"
  awk -v n="$name" -v s="$size" -v t="$seconds" -v k="$kib" -v a="$answer" 'BEGIN {
    printf "%-22s %10.1f %10.2f %12.1f %12.1f  %s\n", n, s / 1048576, t, k / 1024,
      (2 * s + 16 * 1048576) / 1048576, a }'
done
