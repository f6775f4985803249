#!/usr/bin/env bash
# defconv end to end. The arguments are the command that runs defconv: the native program,
# or "cmake/wine-run <path>/defconv.exe" for the Windows build. The script builds small
# registries and binding files in its own temporary folder, runs the command on a table of
# cases and compares the exit status, stdout, stderr and the result file's bytes.
#
# Wine shows full paths as Windows paths (Z:\...), so messages that hold a full path are
# compared by their start; all other messages exactly.
set -u

if [ $# -eq 0 ]; then
  echo "usage: $0 DEFCONV-COMMAND [ARG]..." >&2
  exit 2
fi
defconv=("$@")

T=$(mktemp -d) || exit 1
trap 'rm -rf "$T"' EXIT

wine=false
case "$*" in *.exe*) wine=true ;; esac

few='В исходном файле слишком мало информации!'
no_header='Исходный файл не содержит необходимый заголовок!'
no_data='Нет данных для сохранения в результирующий файл!'
saved='Данные сохранены в указанный файл!'

passed=0
failed=0

# ---- running and checking --------------------------------------------------------------

# The user's language for the runs: en or ru. Natively it is the locale of the environment;
# under Wine the wrapper makes the locale from DEFCODES_WINE_LANG.
lang=en
locale_of() { [ "$lang" = ru ] && echo ru_RU.UTF-8 || echo C.UTF-8; }

# run ARG...: runs defconv with standard input from $input and standard output to $output
# ($T/out when empty); leaves its status in $rc, its output in $T/out and $T/err.
input=/dev/null
output=
silent=false
run() {
  local locale
  locale=$(locale_of)
  env -u LANGUAGE -u LC_MESSAGES LANG="$locale" LC_ALL="$locale" DEFCODES_WINE_LANG="$locale" \
    "${defconv[@]}" "$@" <"$input" >"${output:-$T/out}" 2>"$T/err.all"
  rc=$?
  if $wine && [ "$rc" -ne 0 ] && [ ! -s "$T/err.all" ] && [ ! -s "${output:-$T/out}" ]; then
    silent=true  # defconv says why whenever it fails: this run never reached it
  fi
  if $wine; then
    # The wrapper's shell warns when its Russian locale is not installed; that line is not
    # defconv's.
    grep -v ': warning: setlocale: ' "$T/err.all" >"$T/err"
  else
    cp "$T/err.all" "$T/err"
  fi
}

begin() {
  case_name=$1
  problems=()
  silent=false
}

problem() { problems+=("$1"); }

finish() {
  if [ ${#problems[@]} -eq 0 ]; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "FAIL: $case_name"
    ! $silent || echo "  nothing written: Wine did not run the program"
    printf '  %s\n' "${problems[@]}"
  fi
}

# shows a captured stream in a problem line, control bytes made visible
shown() {
  local s
  s=$(head -c 600 "$1" | tr '\0' '@'; echo .)
  s=${s%.}
  s=${s//$'\r'/\\r}
  s=${s//$'\n'/\\n}
  s=${s//$'\t'/\\t}
  printf ' "%s"' "$s"
}

expect_rc() {
  [ "$rc" = "$1" ] || problem "exit status $rc, expected $1"
}

expect_empty() {  # expect_empty out|err
  [ -s "$T/$1" ] && problem "std$1 is not empty:$(shown "$T/$1")"
}

# expect_err_is MESSAGE: stderr is exactly MESSAGE and a line break
expect_err_is() {
  printf '%s\n' "$1" >"$T/want"
  cmp -s "$T/err" "$T/want" || problem "stderr:$(shown "$T/err")  expected:$(shown "$T/want")"
}

# expect_err_starts PREFIX: stderr is one line that starts with PREFIX
expect_err_starts() {
  local text
  text=$(cat "$T/err")
  if [ "$(wc -l <"$T/err")" != 1 ] || [ "${text#"$1"}" = "$text" ]; then
    problem "stderr:$(shown "$T/err")  expected one line starting with: $1"
  fi
}

expect_out_is() {  # expect_out_is FILE
  cmp -s "$T/out" "$1" || problem "stdout differs: $(diff "$1" "$T/out" | head -20 | tr '\n' '|')"
}

expect_out_line() {  # expect_out_line LINE: stdout holds exactly this line
  grep -Fxq -- "$1" "$T/out" || problem "stdout lacks the line: $1"
}

expect_file() {  # expect_file ACTUAL EXPECTED: same bytes
  if [ ! -f "$1" ]; then
    problem "no file $1"
  elif ! cmp -s "$1" "$2"; then
    problem "$(basename "$1") differs from $(basename "$2"): $(cmp "$1" "$2" 2>&1 | head -1)"
  fi
}

expect_no_file() {
  [ -e "$1" ] && problem "$1 was created"
}

# ---- fixtures ----------------------------------------------------------------------------

# UTF-8 on stdin -> Windows-1251 into the file $1
cp1251() { iconv -f UTF-8 -t CP1251 >"$1"; }

# filler COUNT: records of an operator that no case binds, each ending CR LF
filler() {
  LC_ALL=C awk -v n="$1" 'BEGIN {
    for (i = 0; i < n; i++)
      printf "%03d;%07d;%07d;1000;ПАО \"Вымпел-Коммуникации\";Регион %d\r\n",
             910 + i % 80, i * 1000, i * 1000 + 999, i
  }'
}

# The main registry: exactly 4000 lines, then a NUL byte that ends the text and a record
# behind it that must never be read.
{
  printf 'АВС/ DEF;От;До;Емкость;Оператор;Регион\r\n'
  printf '900;0000000;0099999;100000;ПАО "МегаФон";г. Москва\r\n'
  printf '901;0000000;0099999;100000;  ПАО "МЕГАФОН"\x1f ;Москва и область\n'
  printf '902;00\t00000;0099999;100000;\tПАО "Мега\tфон";Москва\r'
  printf '903;0000000;0009999;10000;Vainah Telecom;Чеченская Респ.;\r\n'
  printf '903;0010000;0019999;10000;Vainah Telecom;Чеченская Респ.;;\r\n'
  printf '904;0000000;0099999;100000;Vainah Telecom;Чеченская Респ.;7700000000\r\n'
  printf '905;0000000;0099999;100000;ПАО "МегаФон"\r\n'
  printf '906;0000000;0099999;100000;ООО «Ёлка»;Тверская обл.\r\n'
  printf '900;0000000;0099999;100000;ПАО "МегаФон";г. Москва\r\n'
  printf '907;0000000;0099999;100000;ПАО "МегаФон" Москва;Москва\r\n'
  printf '908;0000000;0099999;100000;;Москва\r\n'
  printf '\r\n'
  filler 3987
} | cp1251 "$T/main.csv"
printf '\0' >>"$T/main.csv"
printf '909;0000000;0099999;100000;ПАО "МегаФон";после NUL\r\n' | iconv -f UTF-8 -t CP1251 >>"$T/main.csv"

# expect_result FILE MEGAFON-ID YOLKA-ID VAINAH-ID: the records of the main registry that
# the given IDs keep (an empty ID keeps none), tab-free, with ";ID" and CR LF.
expect_result() {
  local mega=$2 yolka=$3 vainah=$4
  {
    [ -n "$mega" ] && printf '900;0000000;0099999;100000;ПАО "МегаФон";г. Москва;%s\r\n' "$mega"
    [ -n "$mega" ] && printf '901;0000000;0099999;100000;  ПАО "МЕГАФОН"\x1f ;Москва и область;%s\r\n' "$mega"
    [ -n "$mega" ] && printf '902;0000000;0099999;100000;ПАО "Мегафон";Москва;%s\r\n' "$mega"
    [ -n "$vainah" ] && printf '903;0000000;0009999;10000;Vainah Telecom;Чеченская Респ.;;%s\r\n' "$vainah"
    [ -n "$yolka" ] && printf '906;0000000;0099999;100000;ООО «Ёлка»;Тверская обл.;%s\r\n' "$yolka"
    [ -n "$mega" ] && printf '900;0000000;0099999;100000;ПАО "МегаФон";г. Москва;%s\r\n' "$mega"
  } | cp1251 "$1"
}
expect_result "$T/want-file.set" 11 '12€' 14

# The binding lines, first as UTF-8 with a byte order mark. Names differ in case from the
# registry; the later Vainah line wins. With "bad", line 4 holds characters Windows-1251
# lacks: it stops the run (else МегаФон would get ID 99..., or the line would bind nothing).
binding_lines() {
  printf 'пао "мегафон"=11\r\n'
  printf 'ооо «ёлка»=12€\n'
  printf 'Vainah Telecom=13\r\n'
  [ "$1" = bad ] && printf 'пао "МЕГАФОН"=99中🙂\r\n'
  printf 'VAINAH TELECOM=14\r\n'
}
{ printf '\xEF\xBB\xBF'; binding_lines utf8; } >"$T/bind-utf8.txt"
{ printf '\xEF\xBB\xBF'; binding_lines bad; } >"$T/bind-bad.txt"
binding_lines cp1251 | cp1251 "$T/bind-1251.txt"

cat >"$T/want-summary.txt" <<EOF
$saved
Lines read: 4000
Records kept: 6
Registry shape: legacy (six fields, Windows-1251, read as it is)
  пао "мегафон" = 11: 4 kept
  ооо «ёлка» = 12€: 1 kept
  VAINAH TELECOM = 14: 1 kept
EOF

# small_registry FILE LINES [HEADER [BREAKS]]: LINES lines, the second a Vainah Telecom record,
# the rest filler. BREAKS: crlf (each line ends CR LF), mixed (CR, LF and CR LF in turn, no
# break after the last line), lfcr (CR LF except one LF CR, which makes an empty line).
small_registry() {
  local lines=$2 header=${3:-'АВС/ DEF;От;До;Емкость;Оператор;Регион'} breaks=${4:-crlf}
  {
    printf '%s\r\n' "$header"
    printf '903;0000000;0009999;10000;Vainah Telecom;Чеченская Респ.\r\n'
    filler $((lines - 2))
  } | LC_ALL=C awk -v breaks="$breaks" -v n="$lines" 'BEGIN { RS = "\r\n"; ORS = "" } {
    if (breaks == "mixed") end = (NR == n) ? "" : (NR % 3 == 0 ? "\r" : (NR % 3 == 1 ? "\n" : "\r\n"))
    else if (breaks == "lfcr" && NR == 5) end = "\n\r"
    else end = "\r\n"
    print $0 end
  }' | cp1251 "$1"
}
small_registry "$T/4000-mixed.csv" 4000 '' mixed
small_registry "$T/3999-lfcr.csv" 3999 '' lfcr
small_registry "$T/3999.csv" 3999
small_registry "$T/4000.csv" 4000
small_registry "$T/4000-def.csv" 4000 'АВС/ def;От;До;Емкость;Оператор;Регион'
# A NUL inside line 3999 leaves 3999 lines however many follow.
{ head -n 3998 "$T/4000.csv"; printf '9\0'; tail -n +3999 "$T/4000.csv"; } >"$T/4000-nul.csv"
printf '903;0000000;0009999;10000;Vainah Telecom;Чеченская Респ.;5\r\n' | cp1251 "$T/want-small.set"

mkdir "$T/folder"

# ---- successful runs -----------------------------------------------------------------------

begin "bindings file in UTF-8 with BOM"
run "$T/main.csv" "$T/r1.set" --bindings "$T/bind-utf8.txt"
expect_rc 0
expect_out_is "$T/want-summary.txt"
expect_empty err
expect_file "$T/r1.set" "$T/want-file.set"
finish

begin "a binding line Windows-1251 cannot hold stops the run, the old result kept"
printf 'old' >"$T/r1b.set"
run "$T/main.csv" "$T/r1b.set" --bindings "$T/bind-bad.txt"
expect_rc 1
expect_empty out
expect_err_is "В строке 4 файла привязок $T/bind-bad.txt есть символ «中» (U+4E2D), которого нет в кодировке Windows-1251"
[ "$(cat "$T/r1b.set")" = old ] || problem "the old result changed"
run "$T/main.csv" "$T/r1b.set" --bind 'Мега=1' --bind 'Мега🙂=2'
expect_rc 1
expect_err_is "В привязке --bind Мега🙂=2 есть символ «🙂» (U+1F642), которого нет в кодировке Windows-1251"
finish

begin "bindings file in Windows-1251"
run "$T/main.csv" "$T/r2.set" --bindings "$T/bind-1251.txt"
expect_rc 0
expect_out_is "$T/want-summary.txt"
expect_empty err
expect_file "$T/r2.set" "$T/want-file.set"
finish

begin "--bind after the bindings file wins"
run "$T/main.csv" "$T/r3.set" --bindings "$T/bind-1251.txt" --bind 'vainah telecom=21'
expect_rc 0
expect_out_line '  vainah telecom = 21: 1 kept'
expect_empty err
expect_result "$T/want-r3.set" 11 '12€' 21
expect_file "$T/r3.set" "$T/want-r3.set"
finish

begin "--bind alone: case ignored, last equal name wins, the name ends at the first ="
run "$T/main.csv" "$T/r4.set" --bind 'VAINAH TELECOM=41' --bind 'Vainah telecom=4=2'
expect_rc 0
expect_out_line "$saved"
expect_out_line 'Records kept: 1'
expect_out_line '  Vainah telecom = 4=2: 1 kept'
expect_empty err
expect_result "$T/want-r4.set" '' '' 4=2
expect_file "$T/r4.set" "$T/want-r4.set"
finish

begin "--quiet prints nothing"
run "$T/main.csv" "$T/r5.set" --bindings "$T/bind-1251.txt" --quiet
expect_rc 0
expect_empty out
expect_empty err
expect_file "$T/r5.set" "$T/want-file.set"
finish

# ---- bindings as users write them ----------------------------------------------------------

# A template with one ID filled in, saved by Notepad as "Unicode" (UTF-16 with its mark):
# comments, a line without "=", blanks around the name, the "=" and the ID.
{
  printf '\xFF\xFE'
  printf '# ПАО "МегаФон": 4 records\r\nПАО "МегаФон"=\r\n#ООО «Ёлка»=7\r\n  Vainah Telecom\t =  5 \r\n' |
    iconv -f UTF-8 -t UTF-16LE
  printf 'ООО «Ёлка»=  \r\n\r\nстрока без знака равенства\r\n' | iconv -f UTF-8 -t UTF-16LE
} >"$T/bind-template.txt"
template_findings="defconv: line 7 of the bindings file $T/bind-template.txt has no \"=\" and binds nothing
The result lacks what was bound:
  2 lines without an ID bind nothing"
expect_result "$T/want-tpl.set" '' '' 5
for quiet in '' --quiet; do
  begin "a filled template keeps only its bound operator; the findings go to stderr ${quiet:-without --quiet}"
  rm -f "$T/tpl.set"
  run "$T/main.csv" "$T/tpl.set" --bindings "$T/bind-template.txt" $quiet
  expect_rc 0
  if [ -n "$quiet" ]; then
    expect_empty out
  else
    expect_out_line '  Vainah Telecom = 5: 1 kept'
    grep -q 'МегаФон\|Ёлка\|lines\|without' "$T/out" && problem "a line without an ID in the summary:$(shown "$T/out")"
  fi
  expect_err_is "$template_findings"
  expect_file "$T/tpl.set" "$T/want-tpl.set"
  finish
done

begin "several --bindings are read in turn, then each --bind"
printf 'ооо «ёлка»=12€\r\nVainah Telecom=13\r\n' >"$T/bind-a.txt"
printf 'пао "мегафон"=11\r\n' | cp1251 "$T/bind-b.txt"
run "$T/main.csv" "$T/multi.set" --bindings "$T/bind-a.txt" --bindings="$T/bind-b.txt" --bind 'VAINAH TELECOM=14'
expect_rc 0
expect_empty err
expect_file "$T/multi.set" "$T/want-file.set"
finish

# An ID with ";" would add a field to every line it tags; a tab or a control character would
# be lost or unseen. Refused before anything is read or written, naming the line.
while IFS='|' read -r name line message; do
  begin "$name: refused, the old result kept"
  printf 'old' >"$T/id.set"
  printf 'Vainah Telecom=1\n%s\n' "$line" >"$T/bind-id.txt"
  run "$T/main.csv" "$T/id.set" --bindings "$T/bind-id.txt"
  expect_rc 1
  expect_empty out
  expect_err_is "В строке 2 файла привязок $T/bind-id.txt ИД поставщика содержит символ $message, которого не может быть в ИД результирующего файла"
  [ "$(cat "$T/id.set")" = old ] || problem "the old result changed"
  finish
done <<EOF
an ID holding ";"|ПАО "МегаФон"=abc; x|«;» (U+003B)
an ID holding a tab|ПАО "МегаФон"=12$(printf '\t')3|(U+0009)
an ID holding a control character|ПАО "МегаФон"=12$(printf '\033')|(U+001B)
EOF
begin "--bind with an ID holding \";\" is refused"
run "$T/main.csv" "$T/id.set" --bind 'ПАО "МегаФон"=abc; x'
expect_rc 1
expect_err_is 'В привязке --bind ПАО "МегаФон"=abc; x ИД поставщика содержит символ «;» (U+003B), которого не может быть в ИД результирующего файла'
finish

begin "\"--\" ends the options: a source named -odd.csv"
cp "$T/4000.csv" "$T/-odd.csv"
cd "$T" || exit 1
run --bind 'vainah telecom=5' --quiet -- -odd.csv odd.set
cd - >/dev/null || exit 1
expect_rc 0
expect_empty err
expect_file "$T/odd.set" "$T/want-small.set"
finish

begin "a longer old file is replaced with --accept-loss, and a second run gives the same file"
head -c 300000 "$T/main.csv" >"$T/r6.set"
cp "$T/r6.set" "$T/r6-before"
run "$T/main.csv" "$T/r6.set" --bindings "$T/bind-1251.txt" --quiet
expect_rc 3
expect_empty out
expect_err_is "The file $T/r6.set does not look like a result: replace it?
defconv: the old file is kept; --accept-loss replaces it"
expect_file "$T/r6.set" "$T/r6-before"
run "$T/main.csv" "$T/r6.set" --bindings "$T/bind-1251.txt" --quiet --accept-loss
expect_rc 0
expect_file "$T/r6.set" "$T/want-file.set"
run "$T/main.csv" "$T/r6.set" --bindings "$T/bind-1251.txt" --quiet
expect_rc 0
expect_file "$T/r6.set" "$T/want-file.set"
finish

# Line counting at the 4000 boundary: name | source | expected ("ok" or a message)
while IFS='|' read -r name source expected; do
  begin "$name"
  rm -f "$T/small.set"
  run "$T/$source" "$T/small.set" --bind 'vainah telecom=5' --quiet
  if [ "$expected" = ok ]; then
    expect_rc 0
    expect_empty err
    expect_file "$T/small.set" "$T/want-small.set"
  else
    expect_rc 1
    expect_err_is "$expected"
    expect_no_file "$T/small.set"
  fi
  expect_empty out
  finish
done <<EOF
4000 lines ending CR, LF and CR LF, no final break|4000-mixed.csv|ok
3999 lines and one LF CR (two breaks)|3999-lfcr.csv|ok
3999 lines, the final break adds none|3999.csv|$few
NUL byte in line 3999 ends the text|4000-nul.csv|$few
EOF

# Arguments in Cyrillic. This Wine turns them into other characters when the wrapper's
# locale is not installed; then the cases that need them are left out.
cyrillic_args=true
begin "missing source named in Cyrillic"
run "$T/нет Файла€.csv" "$T/r7.set"
expect_rc 1
expect_err_is "Файл не найден: $T/нет Файла€.csv"
if $wine && [ ${#problems[@]} -ne 0 ]; then
  cyrillic_args=false
  echo "note: this Wine does not pass Cyrillic arguments through (is the locale installed?);" \
    "the cases with Cyrillic arguments are left out"
else
  finish
fi

if $cyrillic_args; then
  begin "--bind in Cyrillic, other letter case"
  run "$T/main.csv" "$T/r8.set" --bind 'ПАО "мегафон"=31' --bind 'ООО «ЁЛКА»=32€'
  expect_rc 0
  expect_out_line '  ПАО "мегафон" = 31: 4 kept'
  expect_out_line '  ООО «ЁЛКА» = 32€: 1 kept'
  expect_empty err
  expect_result "$T/want-r8.set" 31 '32€' ''
  expect_file "$T/r8.set" "$T/want-r8.set"
  finish
fi

# ---- failed runs ---------------------------------------------------------------------------

# name | source | result | bindings: file, or missing (a bindings file that is not there) |
# expected: a message, or "starts:" and the start of one
while IFS='|' read -r name source result bindings expected; do
  begin "$name"
  case $bindings in
    file) args=(--bindings "$T/bind-1251.txt") ;;
    missing) args=(--bindings "$T/absent.txt") ;;
  esac
  rm -f "$result"
  run "$source" "$result" "${args[@]}"
  expect_rc 1
  expect_empty out
  case $expected in
    starts:*) expect_err_starts "${expected#starts:}" ;;
    *) expect_err_is "$expected" ;;
  esac
  expect_no_file "$result"
  finish
done <<EOF
missing source|$T/absent.csv|$T/f1.set|file|Файл не найден: $T/absent.csv
source is a folder|$T/folder|$T/f2.set|file|Файл не найден: $T/folder
empty source name||$T/f3.set|file|Файл не найден: 
3999 lines|$T/3999.csv|$T/f4.set|file|$few
header without DEF (case matters)|$T/4000-def.csv|$T/f5.set|file|$no_header
result in a missing folder|$T/main.csv|$T/no/such/folder/f6.set|file|starts:Cannot create file "
bindings file missing|$T/main.csv|$T/f7.set|missing|starts:Cannot open file "
EOF

begin "nothing kept: old result left as it was"
printf 'old table\r\n' >"$T/old.set"
cp "$T/old.set" "$T/old-copy.set"
# "ПАО" starts every operator's name here but equals none of them.
run "$T/main.csv" "$T/old.set" --bind 'Nobody=1' --bind 'ПАО=2'
expect_rc 1
expect_empty out
expect_err_is "$no_data
The result lacks what was bound:
  Binding \"Nobody=1\" kept no record
  Binding \"ПАО=2\" kept no record"
expect_file "$T/old.set" "$T/old-copy.set"
finish

# ---- RESULT that is SOURCE, and links at RESULT's name -------------------------------------

same='Результирующий файл совпадает с исходным файлом: '
cp "$T/main.csv" "$T/same.csv"
mkdir "$T/sub"
links=("$T/sub/../same.csv")
if ! $wine; then
  ln "$T/same.csv" "$T/same-hard.csv"
  ln -s "$T/same.csv" "$T/same-sym.csv"
  links+=("$T/same-hard.csv" "$T/same-sym.csv")
fi
for result in "$T/same.csv" "${links[@]}"; do
  begin "RESULT that is SOURCE is refused, the source left byte for byte: $(basename "$result")"
  run "$T/same.csv" "$result" --bindings "$T/bind-1251.txt"
  expect_rc 1
  expect_empty out
  expect_err_is "$same$result"
  expect_file "$T/same.csv" "$T/main.csv"
  finish
done

begin "a dry run refuses what the run would refuse: RESULT that is SOURCE"
run "$T/same.csv" "$T/same.csv" --bindings "$T/bind-1251.txt" --dry-run
expect_rc 1
expect_empty out
expect_err_is "$same$T/same.csv"
expect_file "$T/same.csv" "$T/main.csv"
finish

# A link at RESULT's name is replaced by the result, never written through.
if ! $wine; then
  begin "a link at RESULT's name is replaced, the file it leads to left as it was"
  printf 'victim\n' >"$T/victim.txt"
  ln -s "$T/victim.txt" "$T/linked.set"
  run "$T/main.csv" "$T/linked.set" --bindings "$T/bind-1251.txt" --quiet --accept-loss
  expect_rc 0
  [ -L "$T/linked.set" ] && problem "linked.set is still a link"
  expect_file "$T/linked.set" "$T/want-file.set"
  [ "$(cat "$T/victim.txt")" = victim ] || problem "victim.txt was written through the link"
  finish
fi

# ---- what a new result changes against the old one ---------------------------------------

begin "a second run that takes a provider's numbers is refused, then accepted"
run "$T/main.csv" "$T/ch.set" --bindings "$T/bind-1251.txt" --quiet
cp "$T/ch.set" "$T/ch-before"
run "$T/main.csv" "$T/ch.set" --bind 'пао "мегафон"=11' --bind 'Vainah Telecom=22'
expect_rc 3
expect_empty out
expect_err_is 'The new file takes numbers from provider IDs:
ID 14: 10000 of 10000 numbers removed
    to ID 22: 10000
ID 12€: 100000 of 100000 numbers removed
    to ООО «Ёлка», bound to no ID: 100000
Replace the old file?
defconv: the old file is kept; --accept-loss replaces it'
expect_file "$T/ch.set" "$T/ch-before"
run "$T/main.csv" "$T/ch.set" --bind 'пао "мегафон"=11' --bind 'Vainah Telecom=22' --accept-loss
expect_rc 0
expect_empty err
printf '%s\n' '  Vainah Telecom = 22: 1 kept' 'Against the old file: 10000 numbers added, 110000 removed' \
  '  ID 14: numbers added: 0, removed: 10000' '    to ID 22: 10000' '  ID 22: numbers added: 10000, removed: 0' \
  '  ID 12€: numbers added: 0, removed: 100000' '    to ООО «Ёлка», bound to no ID: 100000' \
  'The old file is kept as ch.set.bak' >"$T/want"
tail -n 8 "$T/out" | cmp -s - "$T/want" || problem "summary:$(shown "$T/out")  expected at its end:$(shown "$T/want")"
expect_result "$T/want-ch.set" 11 '' 22
expect_file "$T/ch.set" "$T/want-ch.set"
expect_file "$T/ch.set.bak" "$T/ch-before"
finish

begin "--changes --dry-run lists the ranges, leaves the old result byte for byte and exits as the run would"
run "$T/main.csv" "$T/ch.set" --bindings "$T/bind-1251.txt" --changes --dry-run
expect_rc 3
{
  printf '%s\n' 'ID 14' '+ 903 0000000-0009999 (10000)' 'ID 22' '- 903 0000000-0009999 (10000) to ID 14' \
    'ID 12€' '+ 906 0000000-0099999 (100000)' 'Dry run: nothing was deleted or written'
  sed -n '2,/^ *ООО "Призрак"/p' "$T/want-summary.txt"
  printf '%s\n' 'Against the old file: 110000 numbers added, 10000 removed' \
    '  ID 14: numbers added: 10000, removed: 0' '  ID 22: numbers added: 0, removed: 10000' '    to ID 14: 10000' \
    '  ID 12€: numbers added: 100000, removed: 0'
  sed -n '/^The result lacks/,$p' "$T/want-summary.txt"
} >"$T/want"
expect_out_is "$T/want"
expect_err_is 'The new file takes numbers from provider IDs:
ID 22: 10000 of 10000 numbers removed
    to ID 14: 10000
Replace the old file?
defconv: the old file is kept; --accept-loss replaces it'
expect_file "$T/ch.set" "$T/want-ch.set"
run "$T/main.csv" "$T/ch.set" --bindings "$T/bind-1251.txt" --dry-run --accept-loss --quiet
expect_rc 0
expect_empty err
expect_file "$T/ch.set" "$T/want-ch.set"
run "$T/main.csv" "$T/ch.set" --bind 'пао "мегафон"=11' --bind 'Vainah Telecom=22' --changes --quiet
expect_rc 0
expect_empty out
expect_file "$T/ch.set" "$T/want-ch.set"
finish

begin "the same result again: the file has not changed, and its backup neither"
run "$T/main.csv" "$T/ch.set" --bind 'Vainah Telecom=22' --bind 'пао "мегафон"=11'
expect_rc 0
expect_out_line 'The file has not changed'
grep -q 'added\|kept as' "$T/out" && problem "a provider ID's line or a backup for no change:$(shown "$T/out")"
expect_file "$T/ch.set" "$T/want-ch.set"
expect_file "$T/ch.set.bak" "$T/ch-before"
finish

# ---- the old result kept as RESULT.bak, and put back ----------------------------------------

begin "a dry run says what it would keep and changes nothing"
run "$T/main.csv" "$T/ch.set" --bind 'Vainah Telecom=33' --bind 'пао "мегафон"=11' --dry-run --accept-loss
expect_rc 0
expect_out_line 'The old file would be kept as ch.set.bak'
expect_file "$T/ch.set" "$T/want-ch.set"
expect_file "$T/ch.set.bak" "$T/ch-before"
run "$T/main.csv" "$T/ch.set" --bind 'Vainah Telecom=33' --bind 'пао "мегафон"=11' --dry-run
expect_rc 3
grep -q 'kept as' "$T/out" && problem "a backup where the run would keep the old file:$(shown "$T/out")"
finish

begin "--restore puts RESULT.bak back and keeps the file it replaces; a second one undoes the first"
run --restore "$T/ch.set"
expect_rc 0
expect_empty err
printf '%s\n' "$T/ch.set.bak is put back as $T/ch.set" 'The old file is kept as ch.set.bak' >"$T/want"
expect_out_is "$T/want"
expect_file "$T/ch.set" "$T/ch-before"
expect_file "$T/ch.set.bak" "$T/want-ch.set"
run --restore "$T/ch.set" --quiet
expect_rc 0
expect_empty out
expect_file "$T/ch.set" "$T/want-ch.set"
expect_file "$T/ch.set.bak" "$T/ch-before"
finish

begin "--restore with no RESULT.bak changes nothing"
run --restore "$T/r5.set"
expect_rc 1
expect_empty out
expect_err_is "defconv: there is no $T/r5.set.bak to put back"
expect_file "$T/r5.set" "$T/want-file.set"
expect_no_file "$T/r5.set.bak"
finish

begin "RESULT.bak that is a folder stops the run before anything is replaced"
mkdir "$T/bf.set.bak"
cp "$T/want-ch.set" "$T/bf.set"
run "$T/main.csv" "$T/bf.set" --bindings "$T/bind-1251.txt" --accept-loss
expect_rc 1
expect_empty out
expect_err_starts "Cannot create file \""
grep -q 'bf.set.bak". It is a folder, device, FIFO or socket, not a file$' "$T/err" || problem "stderr:$(shown "$T/err")"
expect_file "$T/bf.set" "$T/want-ch.set"
[ -d "$T/bf.set.bak" ] || problem "bf.set.bak is no longer a folder"
finish

begin "--dry-run fails where the run could not write RESULT: its folder is missing"
run "$T/main.csv" "$T/no/such/folder/dry.set" --bindings "$T/bind-1251.txt" --dry-run
expect_rc 1
expect_empty out
expect_err_starts 'Cannot create file "'
[ -e "$T/no" ] && problem "a folder was made"
finish

begin "--dry-run with no old result writes nothing"
rm -f "$T/dry.set"
run "$T/main.csv" "$T/dry.set" --bindings "$T/bind-1251.txt" --dry-run
expect_rc 0
expect_out_line 'Dry run: nothing was deleted or written'
grep -q 'old file' "$T/out" && problem "a comparison with no old file:$(shown "$T/out")"
expect_no_file "$T/dry.set"
run "$T/main.csv" "$T/dry.set" --bind 'Nobody=1' --dry-run
expect_rc 1
expect_err_is "$no_data
The result lacks what was bound:
  Binding \"Nobody=1\" kept no record"
finish

# An old file that is not a result is not compared, and replaced only with --accept-loss,
# kept as RESULT.bak: name | the command that makes it. A file larger than any result that is
# compared is none either; the sparse file takes no disk.
while IFS='|' read -r name make; do
  begin "an old file that is not a result: $name"
  rm -f "$T/nr.set" "$T/nr.set.bak"
  eval "$make"
  cp --sparse=always "$T/nr.set" "$T/nr-before"
  run "$T/main.csv" "$T/nr.set" --bindings "$T/bind-1251.txt"
  expect_rc 3
  expect_err_is "The file $T/nr.set does not look like a result: replace it?
defconv: the old file is kept; --accept-loss replaces it"
  expect_file "$T/nr.set" "$T/nr-before"
  run "$T/main.csv" "$T/nr.set" --bindings "$T/bind-1251.txt" --accept-loss
  expect_rc 0
  expect_out_line "The old file was not compared: it is not a result file"
  expect_file "$T/nr.set" "$T/want-file.set"
  expect_file "$T/nr.set.bak" "$T/nr-before"
  finish
done <<'EOF'
a registry|cp "$T/main.csv" "$T/nr.set"
binary bytes|printf '\177ELF\0\1\r\n' >"$T/nr.set"
larger than 256 MiB|truncate -s 300M "$T/nr.set"
EOF
rm -f "$T/nr.set.bak" "$T/nr-before"

lang=ru
begin "the changes in Russian"
run "$T/main.csv" "$T/ch.set" --bindings "$T/bind-1251.txt" --dry-run
expect_rc 3
expect_out_line 'Пробный запуск: ничего не удалено и не записано'
expect_out_line 'По сравнению с прежним файлом: добавлено номеров: 110000, убрано номеров: 10000'
expect_out_line '  ID 22: добавлено номеров: 0, убрано номеров: 10000'
expect_out_line '    к ID 14: 10000'
grep -Fxq 'defconv: прежний файл оставлен; --accept-loss заменяет его' "$T/err" || problem "stderr:$(shown "$T/err")"
finish
begin "the backup in Russian"
run "$T/main.csv" "$T/ch.set" --bindings "$T/bind-1251.txt" --dry-run --accept-loss
expect_rc 0
expect_out_line 'Прежний файл был бы сохранён как ch.set.bak'
run "$T/main.csv" "$T/bk-ru.set" --bindings "$T/bind-1251.txt" --quiet
run --restore "$T/bk-ru.set"
expect_rc 1
expect_err_is "defconv: нет файла $T/bk-ru.set.bak, чтобы вернуть его"
run "$T/main.csv" "$T/bk-ru.set" --bind 'Vainah Telecom=14' --accept-loss
expect_rc 0
expect_out_line 'Прежний файл сохранён как bk-ru.set.bak'
run --restore "$T/bk-ru.set"
expect_rc 0
printf '%s\n' "$T/bk-ru.set.bak возвращён на место $T/bk-ru.set" 'Прежний файл сохранён как bk-ru.set.bak' >"$T/want"
expect_out_is "$T/want"
expect_file "$T/bk-ru.set" "$T/want-file.set"
finish
lang=en

# ---- the registry as published today and in the years between ---------------------------

# The header and 4000 lines of eight fields, UTF-8, each line ending LF. Lines 2 to 6 are
# the bound ones: two spellings of МегаФон and of Т2; one holds a character that
# Windows-1251 lacks in a field that is cut off, one a tab in its operator's name.
today_lines() {
  printf 'АВС/ DEF;От;До;Емкость;Оператор;Регион;Территория ГАР;ИНН\n'
  printf '900;0000000;0061999;62000;ПАО "МЕГАФОН";Краснодарский край;Краснодарский край;7812014560\n'
  printf '901;0000000;0009999;10000;ООО "Т2 Мобайл";г. Москва;г. Москва;7743895280\n'
  printf '902;0000000;0009999;10000;ПАО "МегаФон";Респ. «Тыва»;Республика Тыва 中;7812014560\n'
  printf '903;0000000;0009999;10000;ООО "Т2 МОБАЙЛ";Тверская обл.;Тверская область;7743895280\n'
  printf '904;0000000;0009999;10000;  ПАО "МЕГАФОН"\t;№ 5;Территория;7812014560\n'
  LC_ALL=C awk 'BEGIN {
    for (i = 0; i < 3994; i++)
      printf "9%02d;%07d;%07d;1000;ПАО \"ВЫМПЕЛКОМ\";Регион %d;Регион;7713076301\n",
             i % 100, i * 1000, i * 1000 + 999, i
  }'
}
# Today's: a byte-order mark, no line break after the last record.
{ printf '\xEF\xBB\xBF'; today_lines | head -c -1; } >"$T/today.csv"
# The years between: six fields in UTF-8, CR LF; and the same in Windows-1251.
today_lines | LC_ALL=C cut -d';' -f1-6 | LC_ALL=C sed 's/$/\r/' >"$T/between.csv"
iconv -f UTF-8 -t CP1251 <"$T/between.csv" >"$T/between-1251.csv"
printf '%s\n' 'ПАО "МЕГАФОН"=453315258' 'ооо "т2 мобайл"=2' >"$T/bind-today.txt"
{
  printf '900;0000000;0061999;62000;ПАО "МЕГАФОН";Краснодарский край;453315258\r\n'
  printf '901;0000000;0009999;10000;ООО "Т2 Мобайл";г. Москва;2\r\n'
  printf '902;0000000;0009999;10000;ПАО "МегаФон";Респ. «Тыва»;453315258\r\n'
  printf '903;0000000;0009999;10000;ООО "Т2 МОБАЙЛ";Тверская обл.;2\r\n'
  printf '904;0000000;0009999;10000;  ПАО "МЕГАФОН";№ 5;453315258\r\n'
} | cp1251 "$T/want-today.set"
# today_summary ENCODING: the summary of a run on one of these with bind-today.txt.
today_summary() {
  printf '%s\n' "$saved" 'Lines read: 4000' 'Records kept: 5' \
    'Registry shape: current (turned into the legacy shape)' "Source encoding: $1" \
    '  ПАО "МЕГАФОН" = 453315258: 3 kept' '  ооо "т2 мобайл" = 2: 2 kept'
}

# Each publication with --source-format current: name | source | the encoding found
while IFS='|' read -r name source encoding; do
  begin "current format: $name"
  rm -f "$T/c.set"
  run "$T/$source" "$T/c.set" --source-format current --bindings "$T/bind-today.txt"
  expect_rc 0
  today_summary "$encoding" >"$T/want"
  expect_out_is "$T/want"
  expect_empty err
  expect_file "$T/c.set" "$T/want-today.set"
  finish
done <<EOF
today's: eight fields, UTF-8 with a byte-order mark, LF, no final break|today.csv|UTF-8 with a byte-order mark
six fields, UTF-8, CR LF|between.csv|UTF-8
six fields, Windows-1251|between-1251.csv|Windows-1251
EOF

begin "current format on the legacy registry: the legacy result byte for byte"
run "$T/main.csv" "$T/c2.set" --bindings "$T/bind-1251.txt" --source-format=current
expect_rc 0
sed -e 's/^Registry shape: .*/Registry shape: current (turned into the legacy shape)/' \
  -e '4a\Source encoding: Windows-1251' "$T/want-summary.txt" >"$T/want"
expect_out_is "$T/want"
expect_file "$T/c2.set" "$T/want-file.set"
finish

forced_shape="The registry's first line shows today's shape, but it was read as the legacy one (--source-format legacy)"
begin "today's registry read as legacy keeps nothing, and says why"
run "$T/today.csv" "$T/c3.set" --bindings "$T/bind-today.txt" --source-format legacy
expect_rc 1
expect_err_is "$no_data
$forced_shape
The result lacks what was bound:
  Binding \"ПАО \"МЕГАФОН\"=453315258\" kept no record
  Binding \"ооо \"т2 мобайл\"=2\" kept no record"
expect_no_file "$T/c3.set"
finish

# Without --source-format each file is read in the shape its first line shows.
while IFS='|' read -r name source encoding; do
  begin "read in its shape by default: $name"
  rm -f "$T/c.set"
  run "$T/$source" "$T/c.set" --bindings "$T/bind-today.txt"
  expect_rc 0
  today_summary "$encoding" >"$T/want"
  expect_out_is "$T/want"
  expect_file "$T/c.set" "$T/want-today.set"
  finish
done <<EOF
today's|today.csv|UTF-8 with a byte-order mark
six fields, UTF-8|between.csv|UTF-8
EOF

begin "a binding by taxpayer number binds each name of it; a binding that keeps nothing is named"
run "$T/today.csv" "$T/c5.set" --bind 'ПАО "МЕГАФОН"=453315258' --bind 'инн  7743895280=2' --bind 'ОАО "Вымпел"=1'
expect_rc 0
expect_file "$T/c5.set" "$T/want-today.set"
expect_out_line '  инн  7743895280 = 2: 2 kept'
expect_err_is 'The result lacks what was bound:
  Binding "ОАО "Вымпел"=1" kept no record'
finish

# Today's registry as a spreadsheet program saves it again: fields holding a quote in quotes,
# the quotes doubled, numbers without their leading zeros, CR LF.
LC_ALL=C awk -F';' -v OFS=';' 'NR > 1 {
    for (i = 1; i <= NF; i++)
      if ($i ~ /"/) { gsub(/"/, "\"\"", $i); $i = "\"" $i "\"" } else if ($i ~ /^[0-9]+$/) { sub(/^0+/, "", $i); if ($i == "") $i = "0" }
  } { printf "%s\r\n", $0 }' "$T/today.csv" >"$T/resaved.csv"
for lang in en ru; do
  begin "a spreadsheet's re-saved copy gives the publication's result, with a note ($lang)"
  run "$T/resaved.csv" "$T/c-resaved.set" --bindings "$T/bind-today.txt"
  expect_rc 0
  expect_file "$T/c-resaved.set" "$T/want-today.set"
  if [ "$lang" = en ]; then
    expect_err_is 'The registry was re-saved by a spreadsheet program (fields in quotes in 3999 records, numbers without their leading zeros in 1005 records): the result is written as from the published file'
  else
    expect_err_is 'Файл реестра пересохранён табличной программой (поля в кавычках в 3999 записях, номера без ведущих нулей в 1005 записях): результат записан как из опубликованного файла'
  fi
  finish
done
lang=en

begin "the legacy registry by default gives the legacy result"
run "$T/main.csv" "$T/c6.set" --bindings "$T/bind-1251.txt"
expect_rc 0
expect_out_is "$T/want-summary.txt"
expect_file "$T/c6.set" "$T/want-file.set"
finish

begin "UTF-8 invalid only in its last line is read as Windows-1251, as legacy reads it"
{
  cat "$T/between.csv"
  printf '999;0000000;0000099;100;Vainah Telecom;Чеченская Респ.\r\n' | iconv -f UTF-8 -t CP1251
} >"$T/late.csv"
run "$T/late.csv" "$T/c4-legacy.set" --bind 'Vainah Telecom=5' --quiet
run "$T/late.csv" "$T/c4.set" --bind 'Vainah Telecom=5' --source-format current
expect_rc 0
expect_out_line 'Source encoding: Windows-1251'
expect_out_line 'Lines read: 4001'
expect_file "$T/c4.set" "$T/c4-legacy.set"
printf '999;0000000;0000099;100;Vainah Telecom;Чеченская Респ.;5\r\n' | cp1251 "$T/want"
expect_file "$T/c4.set" "$T/want"
finish

# Lines the current format cannot read: name | source | expected message
{ printf '\xEF\xBB\xBF'; today_lines | sed '5s/ООО "Т2 МОБАЙЛ"/ООО "中"/'; } >"$T/outside.csv"
{ printf '\xEF\xBB\xBF'; cat "$T/between-1251.csv"; } >"$T/bom-1251.csv"
head -n 100 "$T/outside.csv" >"$T/outside-short.csv"
while IFS='|' read -r name source expected; do
  begin "current format: $name"
  printf 'old table\r\n' >"$T/old.set"
  run "$T/$source" "$T/old.set" --source-format current --bindings "$T/bind-today.txt"
  expect_rc 1
  expect_empty out
  expect_err_is "$expected"
  printf 'old table\r\n' >"$T/want"
  expect_file "$T/old.set" "$T/want"
  finish
done <<EOF
a character outside Windows-1251 at line 5|outside.csv|В строке 5 исходного файла есть символ «中» (U+4E2D), которого нет в кодировке Windows-1251
a byte-order mark, then Windows-1251|bom-1251.csv|В строке 1 исходного файла неверная последовательность UTF-8, хотя файл начинается с метки порядка байтов UTF-8
too few lines come before the character|outside-short.csv|$few
EOF

# ---- the operator names ------------------------------------------------------------------

begin "--operators: letter cases of a name are one entry, most records first"
run --operators "$T/today.csv" --source-format current
expect_rc 0
expect_empty err
printf '%s\n' '3994  ИНН 7713076301' '      3994  ПАО "ВЫМПЕЛКОМ"' '   3  ИНН 7812014560' \
  '         3  ПАО "МЕГАФОН"' '               2  ПАО "МЕГАФОН"' '               1  ПАО "МегаФон"' \
  '   2  ИНН 7743895280' '         2  ООО "Т2 Мобайл"' '               1  ООО "Т2 Мобайл"' \
  '               1  ООО "Т2 МОБАЙЛ"' >"$T/want"
expect_out_is "$T/want"
finish

begin "--operators --bindings-template"
run --operators "$T/today.csv" --source-format current --bindings-template
expect_rc 0
expect_empty err
printf '%s\n' '# ПАО "ВЫМПЕЛКОМ"' 'ИНН 7713076301=' '# ПАО "МЕГАФОН", ПАО "МегаФон"' 'ИНН 7812014560=' \
  '# ООО "Т2 Мобайл", ООО "Т2 МОБАЙЛ"' 'ИНН 7743895280=' >"$T/want"
expect_out_is "$T/want"
finish

begin "--operators on today's registry read as legacy lists nothing, and says why"
run --operators "$T/today.csv" --source-format legacy
expect_rc 0
expect_empty out
expect_err_is "$forced_shape"
finish

# name | source | expected message
while IFS='|' read -r name source expected; do
  begin "--operators fails as a conversion does: $name"
  run --operators "$source" --source-format current
  expect_rc 1
  expect_empty out
  expect_err_is "$expected"
  finish
done <<EOF
missing source|$T/absent.csv|Файл не найден: $T/absent.csv
too few lines|$T/outside-short.csv|$few
no header|$T/4000-def.csv|$no_header
EOF

# ---- the user's language -------------------------------------------------------------------

lang=ru
begin "summary in Russian for a Russian user"
run "$T/today.csv" "$T/ru.set" --source-format current --bindings "$T/bind-today.txt"
expect_rc 0
printf '%s\n' "$saved" 'Прочитано строк: 4000' 'Сохранено записей: 5' \
  'Вид реестра: нынешний (приведён к прежнему виду)' 'Кодировка исходного файла: UTF-8 с меткой порядка байтов' \
  '  ПАО "МЕГАФОН" = 453315258: 3 сохранено' '  ооо "т2 мобайл" = 2: 2 сохранено' >"$T/want"
expect_out_is "$T/want"
expect_file "$T/ru.set" "$T/want-today.set"
finish

begin "--help in Russian for a Russian user"
run --help
expect_rc 0
grep -q '^Использование: defconv ИСТОЧНИК РЕЗУЛЬТАТ' "$T/out" || problem "no Russian usage:$(shown "$T/out")"
finish
lang=en

# ---- the result on standard output ---------------------------------------------------------

mkdir "$T/cwd"
begin "RESULT - writes the result to stdout, the summary to stderr, and no file"
cd "$T/cwd" || exit 1
run "$T/today.csv" - --source-format current --bindings "$T/bind-today.txt"
cd - >/dev/null || exit 1
expect_rc 0
expect_out_is "$T/want-today.set"
today_summary 'UTF-8 with a byte-order mark' >"$T/want"
cmp -s "$T/err" "$T/want" || problem "stderr:$(shown "$T/err")  expected:$(shown "$T/want")"
[ -z "$(ls -A "$T/cwd")" ] || problem "files made in the current folder: $(ls -A "$T/cwd")"
finish

begin "RESULT - with --quiet; a failed run writes nothing to stdout"
run "$T/main.csv" - --bindings "$T/bind-1251.txt" -q
expect_rc 0
expect_out_is "$T/want-file.set"
expect_empty err
run "$T/main.csv" - --bind 'Nobody=1'
expect_rc 1
expect_empty out
expect_err_is "$no_data
The result lacks what was bound:
  Binding \"Nobody=1\" kept no record"
finish

# ---- a RESULT that is no file (POSIX) ------------------------------------------------------

# Windows keeps its own rules; these names mean nothing there.
if ! $wine; then
  mkfifo "$T/fifo"
  ln -s "$T/fifo" "$T/fifo-link"
  ln -s /dev/null "$T/null-link"
  # Standard output goes to a file in these runs: a link to it is still no file to replace.
  ln -s /proc/self/fd/1 "$T/stdout-link"
  specials=(fifo fifo-link null-link stdout-link)
  # A device node of the test's own, where one may be made (as root): never the system's.
  if [ "$(id -u)" -eq 0 ] && mknod "$T/null-node" c 1 3 2>/dev/null; then
    specials+=(null-node)
  else
    echo "note: no device node can be made here; that case is left out"
  fi
  for name in "${specials[@]}"; do
    begin "RESULT names a device, FIFO, socket or open stream: $name is left as it was"
    ls -l "$T/$name" >"$T/before"
    run "$T/main.csv" "$T/$name" --bindings "$T/bind-1251.txt"
    expect_rc 1
    expect_empty out
    expect_err_is "Cannot create file \"$T/$name\". It is a device, FIFO, socket or open stream, not a file"
    ls -l "$T/$name" 2>&1 | cmp -s - "$T/before" || problem "$name changed: $(ls -l "$T/$name" 2>&1)"
    finish
  done
fi

# ---- which provider a number goes to ------------------------------------------------------

# today.csv's records 900 to 904, bound by a name (in another letter case) and by a number.
printf '%s\n' 'ПАО "МегаФон"=453315258' 'ИНН 7743895280=2' >"$T/bind-lookup.txt"
mega='ПАО "МЕГАФОН"	7812014560'
by_name='kept by binding "ПАО "МегаФон"=453315258"'
by_inn='kept by binding "ИНН 7743895280=2"'

begin "--lookup in a registry: numbers from the arguments and standard input, in order"
# The last number of a range and one past it, the first of one, a repeat.
# A blank line is passed over.
printf '+7 900 006-19-99\r\n\r\n8 (901) 000-00-00\n \t\n9000062000\n9040000000\n' >"$T/numbers.txt"
input=$T/numbers.txt
run --lookup 9040000000 --lookup - --lookup 79030009999 "$T/today.csv" --bindings "$T/bind-lookup.txt"
input=/dev/null
expect_rc 1
{
  printf "9040000000\t+79040000000\t453315258\t904 0000000-0009999\t$mega\t№ 5\t%s\n" "$by_name"
  printf "+7 900 006-19-99\t+79000061999\t453315258\t900 0000000-0061999\t$mega\tКраснодарский край\t%s\n" "$by_name"
  printf '8 (901) 000-00-00\t+79010000000\t2\t901 0000000-0009999\tООО "Т2 Мобайл"\t7743895280\tг. Москва\t%s\n' "$by_inn"
  printf '9000062000\t+79000062000\t\t\t\t\t\tnot in any range of the file\n'
  printf "9040000000\t+79040000000\t453315258\t904 0000000-0009999\t$mega\t№ 5\t%s\n" "$by_name"
  printf '79030009999\t+79030009999\t2\t903 0000000-0009999\tООО "Т2 МОБАЙЛ"\t7743895280\tТверская обл.\t%s\n' "$by_inn"
} >"$T/want"
expect_out_is "$T/want"
expect_empty err
finish

begin "--lookup in a result file: the line's own ID; every number in a range is status 0"
run "$T/today.csv" "$T/lookup.set" --bindings "$T/bind-lookup.txt" --quiet
run --lookup '+7 (904) 000-00-00' --lookup 89000000000 "$T/lookup.set"
expect_rc 0
printf '%s\n' $'+7 (904) 000-00-00\t+79040000000\t453315258\t904 0000000-0009999\tПАО "МЕГАФОН"\t\t№ 5\tline 5 of the result file' \
  $'89000000000\t+79000000000\t453315258\t900 0000000-0061999\tПАО "МЕГАФОН"\t\tКраснодарский край\tline 1 of the result file' >"$T/want"
expect_out_is "$T/want"
expect_empty err
run --lookup 89000000000 "$T/lookup.set" --bind 'ПАО "МегаФон"=1'
expect_rc 2
expect_empty out
expect_err_is "defconv: --bind and --bindings go with a registry, not with a result file
Try 'defconv --help'."
finish

# Its records have eight fields: read as legacy, none is a range.
begin "--lookup in today's registry read as legacy says why the number is in no range"
run --lookup 9040000000 "$T/today.csv" --source-format legacy
expect_rc 1
expect_out_line $'9040000000\t+79040000000\t\t\t\t\t\tnot in any range of the file'
expect_err_is "$forced_shape"
finish

lang=ru
begin "--lookup: a number that cannot be read is status 2, every line printed, in Russian"
run --lookup abc --lookup 9000062000 --lookup '+7 495 123-45-67' --lookup 9010000000 "$T/today.csv"
expect_rc 2
printf '%s\n' $'abc\t\t\t\t\t\t\tотклонён: «a» — не цифра' \
  $'9000062000\t+79000062000\t\t\t\t\t\tнет ни в одном диапазоне файла' \
  $'+7 495 123-45-67\t+74951234567\t\t\t\t\t\tне мобильный номер (не DEF): код 495' \
  $'9010000000\t+79010000000\t\t901 0000000-0009999\tООО "Т2 Мобайл"\t7743895280\tг. Москва\tне сохраняется: ни одна привязка не называет оператора или его ИНН' >"$T/want"
expect_out_is "$T/want"
expect_empty err
finish
lang=en

# name | file | expected message
printf '903;0;9;10;Op;R;5\r\n903;0;9;10;Op;5\r\n' >"$T/broken.set"
while IFS='|' read -r name file expected; do
  begin "--lookup fails as a conversion does: $name"
  run --lookup 9123456789 "$file"
  expect_rc 1
  expect_empty out
  expect_err_is "$expected"
  finish
done <<EOF
missing file|$T/absent.csv|Файл не найден: $T/absent.csv
too few lines|$T/3999.csv|$few
a result file's line that is none|$T/broken.set|В строке 2 результирующего файла нет записи из шести полей с ";" и ИД поставщика
EOF

# ---- usage ---------------------------------------------------------------------------------

# Each line: the fault named, "|", the arguments (none on the first). Two lines on stderr:
# the fault, then where to look; no usage text, and no conversion runs.
while IFS='|' read -r fault line; do
  read -r -a args <<<"$line"
  begin "usage error: defconv ${args[*]:-}"
  rm -f "$T/u.set"
  run ${args[@]+"${args[@]}"}
  expect_rc 2
  expect_empty out
  expect_err_is "defconv: $fault"$'\n'"Try 'defconv --help'."
  expect_no_file "$T/u.set"
  finish
done <<EOF
SOURCE and RESULT are needed|
SOURCE and RESULT are needed|$T/main.csv
too many file names|$T/main.csv $T/u.set $T/extra.set
unknown option --verbose|$T/main.csv $T/u.set --verbose
--bind takes NAME=ID, got "Vainah"|$T/main.csv $T/u.set --bind Vainah
--bindings needs a value|$T/main.csv $T/u.set --bindings
--bind needs a value|$T/main.csv $T/u.set --bind
--operators needs SOURCE|--operators
--changes and --dry-run compare with an old RESULT file, not standard output|$T/main.csv - --changes
--changes and --dry-run compare with an old RESULT file, not standard output|$T/main.csv - --dry-run
--operators takes no --bindings, --bind, --changes, --dry-run, --accept-loss or --quiet|--operators $T/main.csv --dry-run
--lookup needs FILE|--lookup 9123456789
--lookup takes one file name, FILE|--lookup 9123456789 $T/main.csv $T/u.set
--lookup - may be given once|--lookup - --lookup - $T/main.csv
--lookup takes no --operators, --bindings-template, --changes, --dry-run, --accept-loss or --quiet|--lookup 9123456789 $T/main.csv --quiet
--lookup needs a value|$T/main.csv --lookup
--restore needs RESULT|--restore
--restore takes one file name, RESULT|--restore $T/main.csv $T/u.set
--restore puts back a RESULT file, not standard output|--restore -
--restore takes no --operators, --bindings-template, --lookup, --bindings, --bind, --changes, --dry-run or --accept-loss|--restore $T/u.set --dry-run
EOF

# Standard output that takes nothing: the run fails and says so, whatever it did besides (the
# conversion has saved its result).
output=/dev/full
while IFS='|' read -r name line; do
  read -r -a args <<<"$line"
  begin "standard output that cannot be written fails the run: $name"
  run "${args[@]}"
  expect_rc 1
  expect_err_is "Stream write error"
  finish
done <<EOF
--help|--help
--operators|--operators $T/today.csv
--operators --bindings-template|--operators $T/today.csv --bindings-template
the summary of a conversion|$T/main.csv $T/full.set --bindings $T/bind-1251.txt
--lookup|--lookup 9123456789 $T/main.csv
EOF
output=

begin "--version"
run --version
expect_rc 0
expect_empty err
grep -Eqx 'defconv 1\.0 \(([0-9a-f]{12}|unknown)\)' "$T/out" || problem "no version on stdout:$(shown "$T/out")"
[ "$(wc -l <"$T/out")" = 1 ] || problem "more than one line:$(shown "$T/out")"
finish

if $wine; then
  begin "defconv.exe carries a version resource, as DefCodes.exe does"
  for arg in "${defconv[@]}"; do case $arg in *.exe) exe=$arg ;; esac; done
  strings -el "$exe" | grep -A1 -x 'OriginalFilename' | grep -qx 'defconv.exe' ||
    problem "no OriginalFilename defconv.exe in $exe"
  strings -el "$exe" | grep -A1 -x 'FileVersion' | grep -qx '1.0.0.0' || problem "no FileVersion 1.0.0.0 in $exe"
  finish
fi

begin "--help"
run --help
expect_rc 0
expect_empty err
grep -q '^Usage: defconv SOURCE RESULT' "$T/out" || problem "no usage on stdout:$(shown "$T/out")"
finish

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
