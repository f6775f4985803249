#!/usr/bin/env bash
# The Wine session of a ctest run of the Windows tests outside ./dev: "start" runs a keeper,
# ./dev wine in the background, which holds the checkout's Wine session (its lock, a
# wineserver and a display) until "stop" or until ctest itself is gone; the tests join it
# through cmake/wine-run. Inside a ./dev session both do nothing: that session serves.
# Usage: wine_session_fixture.sh start|stop SOURCE-DIR BINARY-DIR
#        wine_session_fixture.sh keep READY-FILE CTEST-PID   (the keeper, inside ./dev wine)
set -euo pipefail
step=$1

if [ "$step" = keep ]; then
  ready=$2 ctest_pid=$3
  : >"$ready"
  while [ -e "$ready" ] && kill -0 "$ctest_pid" 2>/dev/null; do sleep 0.2; done
  rm -f "$ready"
  exit 0
fi

root=$2 binary=$3
# shellcheck source=../../scripts/wine_session.sh
source "$root/scripts/wine_session.sh"  # in_wine_session
! in_wine_session || exit 0
ready="$binary/wine-session.ready" keeper_pid="$binary/wine-session.keeper"
case "$step" in
  start)
    rm -f "$ready"
    # The keeper must not hold ctest's output open, nor end with this test's process group.
    setsid "$root/dev" wine bash "$0" keep "$ready" "$PPID" \
      </dev/null >"$binary/wine-session-keeper.log" 2>&1 &
    echo $! >"$keeper_pid"
    # It may first wait for another ./dev command, or make the prefix.
    until [ -e "$ready" ]; do
      if ! kill -0 "$(cat "$keeper_pid")" 2>/dev/null; then
        echo "the Wine session did not start:" >&2
        cat "$binary/wine-session-keeper.log" >&2
        exit 1
      fi
      sleep 0.2
    done
    ;;
  stop)
    rm -f "$ready"
    pid=$(cat "$keeper_pid" 2>/dev/null) || exit 0
    while kill -0 "$pid" 2>/dev/null; do sleep 0.1; done
    rm -f "$keeper_pid"
    ;;
  *)
    echo "usage: $0 start|stop SOURCE-DIR BINARY-DIR" >&2
    exit 2
    ;;
esac
