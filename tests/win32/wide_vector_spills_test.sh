#!/usr/bin/env bash
# Fails on any aligned 32- or 64-byte vector access relative to the stack in the Windows
# build's objects. The Windows x64 ABI aligns the stack to 16 bytes only, and GCC may spill
# ymm or zmm registers there with aligned moves, which then fault at random on Windows, never
# under Wine, whose stack always happens to be aligned.
#   bash wide_vector_spills_test.sh OBJDUMP LIBRARY...
set -euo pipefail
objdump=$1
shift
listing=$(mktemp)
trap 'rm -f "$listing"' EXIT
"$objdump" -d --no-show-raw-insn "$@" >"$listing"
# Every function that uses ymm or zmm registers, whatever its name: there must be some, or
# the check would pass on nothing.
wide=$(awk '/^[0-9a-f]+ <.*>:$/ { name = $2 } /%[yz]mm/ && !seen[name]++ { print name }' "$listing")
if [ -z "$wide" ]; then
  echo "no function using ymm or zmm registers in $*" >&2
  exit 1
fi
echo "functions using ymm or zmm registers:"
echo "$wide" | sed 's/^/  /'
aligned='vmov(dqa|dqa32|dqa64|aps|apd|ntdq|ntdqa|ntps|ntpd)[[:space:]]'
if grep -E "$aligned" "$listing" | grep -E '%[yz]mm' | grep -E '\(%r[sb]p' ; then
  echo "aligned wide-vector accesses to the stack (above)" >&2
  exit 1
fi
echo "no aligned ymm/zmm access relative to rsp or rbp"
