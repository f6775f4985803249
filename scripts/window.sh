# Sourced by ./dev: ./dev run and ./dev shot, DefCodes.exe under Wine.

# Converts a screenshot of the window driver (BMP) to PNG, with no time stamps in it.
bmp_to_png() {  # bmp_to_png BMP PNG
  "$imagemagick" "$1" -strip "$2"
  rm -f "$1"
}

# With a display, DefCodes.exe runs on it until its window is closed. Without one, the window
# converts a generated registry on a virtual display, driven by window_driver, and the
# screenshots of the filled window and of its success box are saved.
cmd_run() {
  need_packages
  build native defconv make_registry
  build windows DefCodes window_driver
  local display=${DISPLAY:-}  # the user's own, before the session's virtual one
  wine_session
  local sample="$root/build/sample"
  mkdir -p "$sample"
  "$root/build/native/bin/make_registry" 65910 "$sample/Kody_DEF-9kh.csv"
  if [ -n "$display" ]; then
    echo "== DefCodes.exe on $DISPLAY; a sample registry: $sample/Kody_DEF-9kh.csv"
    "$root/cmake/wine-run" "$root/build/windows/bin/DefCodes.exe"
    return
  fi
  rm -f "$sample/DEFCodes.set"
  echo "== DefCodes.exe converts $sample/Kody_DEF-9kh.csv (virtual display $DISPLAY):"
  "$root/cmake/wine-run" "$root/build/windows/bin/window_driver.exe" run \
    "$root/build/windows/bin/DefCodes.exe" "$sample/Kody_DEF-9kh.csv" "$sample/DEFCodes.set" \
    "$root/build"
  bmp_to_png "$root/build/run-window.bmp" "$root/build/run-window.png"
  bmp_to_png "$root/build/run-success.bmp" "$root/build/run-success.png"
  echo "== screenshots: $root/build/run-window.png $root/build/run-success.png"
  echo "== result: $sample/DEFCodes.set, $(wc -l <"$sample/DEFCodes.set") lines," \
    "$(stat -c %s "$sample/DEFCodes.set") bytes"
}

# A screenshot of the window as it first opens, or with --find of the dialog "Найти номер"
# with an answer (its registry and result file in build/shot-find), on a virtual display when
# none is given.
cmd_shot() {  # cmd_shot [--find] FILE.png
  local mode=shot
  if [ "${1:-}" = --find ]; then
    mode=shot-find
    shift
  fi
  local file=${1:?usage: ./dev shot [--find] FILE.png}
  [[ $file = /* ]] || file="$caller/$file"
  need_packages
  build windows DefCodes window_driver
  wine_session
  local extra=()
  [ "$mode" = shot ] || extra=("$root/build/shot-find")
  "$root/cmake/wine-run" "$root/build/windows/bin/window_driver.exe" "$mode" \
    "$root/build/windows/bin/DefCodes.exe" "$root/build/shot.bmp" "${extra[@]}"
  bmp_to_png "$root/build/shot.bmp" "$file"
  echo "== $file"
}
