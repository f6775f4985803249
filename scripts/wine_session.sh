# Sourced by ./dev: the lock that gives one command at a time the checkout's Wine session
# (hold_wine_lock), the Wine prefix in build/wine-prefix (wine_prefix) and the one Wine
# session a command keeps up, with its virtual display and its wineserver (wine_session).

# One Wine session per prefix at a time. A ./dev command that runs Wine programs runs again
# under an exclusive lock on build/wine-prefix.lock, held for its whole length by flock (the
# command itself does not hold the lock's descriptor, so no program it leaves behind holds
# the lock either); a second such command in this checkout waits for the first. cmake/wine-run
# takes the lock shared for a program run outside any session, so a session never starts or
# ends while such a program runs. A command inside a session of this checkout (./dev wine
# ./dev shot ..., a test's own ./dev call) joins it and takes no lock.
hold_wine_lock() {  # hold_wine_lock ARG...: returns holding the lock, or runs ./dev ARG... under it
  local lock="$root/build/wine-prefix.lock"
  ! in_wine_session || return 0
  [ "${DEFCODES_WINE_LOCK:-}" != "$lock" ] || return 0
  mkdir -p "$root/build"
  export DEFCODES_WINE_LOCK=$lock
  cd "$caller"
  if ! flock -n "$lock" true; then
    echo "== waiting for another ./dev command in this checkout to end its Wine session" >&2
  fi
  exec flock -o "$lock" "$root/dev" "$@"
}

# True inside a Wine session of this checkout: DEFCODES_WINE_SESSION names its prefix.
in_wine_session() {
  [ -n "${DEFCODES_WINE_SESSION:-}" ] &&
    [ "$(realpath -m "$DEFCODES_WINE_SESSION")" = "$(realpath -m "$root/build/wine-prefix")" ]
}

# The Wine prefix lives in the build folder, never in the user's home. It is made by a first
# Wine start-up that runs to its end (wineboot done, its wineserver gone) and only then marked
# as made, so a prefix left half made by an interrupted run is made again. Wine programs run
# with a fixed address layout (setarch -R), as cmake/wine-run says why.
wine_prefix() {
  export WINEPREFIX="$root/build/wine-prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  if [ ! -f "$WINEPREFIX/.made" ]; then
    echo "== making the Wine prefix in build/wine-prefix"
    rm -rf "$WINEPREFIX"
    setarch -R wineboot -i >/dev/null 2>&1
    wineserver -w
    touch "$WINEPREFIX/.made"
  fi
  wine_fonts
  wine_desktop
}

# Runs the rest of this script in one Wine session, started once: a virtual display unless
# DISPLAY is set, and one wineserver for the prefix kept up until the script ends. Without it,
# a Wine program that finds no server starts one, which boots a Wine session (services, the
# desktop) and stops as soon as the session's last program ends, so short runs one after
# another keep meeting a server that is starting or shutting down. The session's start-up is
# done here, before the first test; its programs, like the display, write to
# build/wine-session.log, so none of them holds a test's output open.
#
# The session is marked in the environment (DEFCODES_WINE_SESSION, the prefix) and its display
# in build/wine-session.display, where cmake/wine-run finds it for a test that ctest started
# without DISPLAY. The exit trap ends the display, and the wineserver if this session started
# it: a server found running under the lock is one that a killed command left behind,
# persistent as every server started here, and is joined, never ended.
xvfb_pid=""
session_log=""
own_server=false
wine_session() {
  [ -z "$session_log" ] || return 0
  if in_wine_session; then
    session_log=joined  # inside a session of this checkout: it serves this command too
    return 0
  fi
  wine_prefix
  session_log="$root/build/wine-session.log"
  : >"$session_log"
  trap end_wine_session EXIT
  if [ -z "${DISPLAY:-}" ]; then
    # Xvfb takes the first free display number and writes it to fd 3 once it accepts clients.
    local display_fd number
    exec {display_fd}< <(exec Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp \
      3>&1 </dev/null >>"$session_log" 2>&1)
    xvfb_pid=$!
    if ! read -r -t 30 -u "$display_fd" number; then
      echo "== the virtual display did not start (see $session_log)" >&2
      exit 1
    fi
    exec {display_fd}<&-
    export DISPLAY=":$number"
  fi
  echo "$DISPLAY" >"$root/build/wine-session.display"
  start_wine_server
  export DEFCODES_WINE_SESSION="$WINEPREFIX"
  # The first program of a session waits until the session's start-up has finished.
  if ! "$root/cmake/wine-run" cmd /c exit </dev/null >>"$session_log" 2>&1; then
    echo "== the Wine session did not start (see $session_log)" >&2
    exit 1
  fi
}

# Starts a persistent wineserver for the prefix. One still shutting down after the last
# program of an earlier run is waited for; one that stays is a persistent one left behind.
start_wine_server() {
  if wineserver -p </dev/null >>"$session_log" 2>&1; then
    own_server=true
    return
  fi
  timeout 10 wineserver -w || true
  if wineserver -p </dev/null >>"$session_log" 2>&1; then
    own_server=true
  else
    echo "== joining the wineserver that an earlier, killed command left running" >>"$session_log"
  fi
}

end_wine_session() {
  rm -f "$root/build/wine-session.display"
  if $own_server; then
    wineserver -k 2>/dev/null || true
    wineserver -w
  fi
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
}

# Wine does not look in /usr/share/wine/fonts for its own fonts: without them in the prefix
# the window falls back to DejaVu and its labels run under the fields. Wine's Tahoma Bold is
# left out: from 13 pixels up it draws thin, widely spaced letters, while the bold Tahoma that
# Wine makes from the regular one looks as it should (only small captions come out spaced).
wine_fonts() {
  local fonts="$WINEPREFIX/drive_c/windows/Fonts" font
  mkdir -p "$fonts"
  for font in /usr/share/wine/fonts/*.ttf; do
    [ "${font##*/}" = tahomabd.ttf ] || [ -f "$fonts/${font##*/}" ] || cp "$font" "$fonts/"
  done
  rm -f "$fonts/tahomabd.ttf"
}

# Every Wine run draws its windows in one 1024x768 virtual desktop: windows get their caption
# and frame without a window manager, and the screen size, so the window's centring, is fixed.
wine_desktop() {
  grep -q '^"Default"="1024x768"' "$WINEPREFIX/user.reg" 2>/dev/null && return
  setarch -R wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null
  setarch -R wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1024x768 /f >/dev/null
  wineserver -w
}
