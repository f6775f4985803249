# Sourced by ./dev: the tools the build and the tests need, each known by what it says it is,
# and the install of the Debian packages that bring the missing ones (need_packages).

# The commands the build and the tests call, each with the Debian package that brings it, the
# argument that makes it tell what it is and an extended regular expression for a line of that
# text. A command that says otherwise is not the tool (a stand-in of that name earlier on the
# PATH, say), and the package is installed.
tools=(
  "cmake|cmake|--version|^cmake version "
  "ninja|ninja-build|--version|^[0-9]+[.][0-9]+"
  "g++|g++|--version|^g[+][+] "
  "clang++|clang|--version|clang version "
  "x86_64-w64-mingw32-g++-posix|g++-mingw-w64-x86-64-posix|--version|^x86_64-w64-mingw32-g[+][+]"
  "wine|wine wine64|--version|^wine-[0-9]"
  "Xvfb|xvfb|-help|^use: X "
  "/usr/bin/time|time|--version|GNU Time"
  "zip|zip|-v|^This is Zip "
  "dpkg-shlibdeps|dpkg-dev|--version|dpkg-shlibdeps"
  "file|file|--version|^file-[0-9]"
  "lintian|lintian|--version|^Lintian v"
)

is_tool() {  # is_tool COMMAND ARGUMENT PATTERN: the command is there and its text matches
  local text
  command -v "$1" >/dev/null || return 1
  text=$("$1" "$2" </dev/null 2>&1) || true
  grep -Eq -- "$3" <<<"$text"
}

# ImageMagick's convert, known by its version text: a command named convert may be another
# program (a stand-in earlier on the PATH). Prints the path of the first that is ImageMagick,
# among the names that ImageMagick 6 and 7 give it.
find_imagemagick() {
  local candidate text
  while read -r candidate; do
    text=$("$candidate" -version </dev/null 2>&1) || true
    if grep -q '^Version: ImageMagick ' <<<"$text"; then
      echo "$candidate"
      return
    fi
  done < <(type -ap convert convert-im6.q16 magick)
}

# True when clang++ finds libFuzzer's runtime where it looks for its own libraries (it prints
# the bare name when it finds none): named for the architecture, or without it in the folder
# of the target's own that newer clangs have.
has_fuzzer_runtime() {
  local name found
  for name in "libclang_rt.fuzzer-$(uname -m).a" libclang_rt.fuzzer.a; do
    found=$(clang++ -print-file-name="$name" 2>/dev/null) || continue
    [ -f "$found" ] && return 0
  done
  return 1
}

# Installs the Debian packages that are missing, each known by what it brings; then every
# tool must be what it says, and ImageMagick is called by the path found.
imagemagick=""
need_packages() {
  local missing=() sudo="" tool name package argument pattern packages
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  for tool in "${tools[@]}"; do
    IFS='|' read -r name package argument pattern <<<"$tool"
    if ! is_tool "$name" "$argument" "$pattern"; then
      read -r -a packages <<<"$package"
      missing+=("${packages[@]}")
    fi
  done
  if ! command -v clang++ >/dev/null; then
    missing+=(libclang-rt-dev)  # the runtime of Debian's default clang, which comes with it
  elif ! has_fuzzer_runtime; then
    missing+=("libclang-rt-$(clang++ -dumpversion | cut -d. -f1)-dev")
  fi
  [ -n "$(find_imagemagick)" ] || missing+=(imagemagick)
  [ -f /usr/share/wine/fonts/tahoma.ttf ] || missing+=(fonts-wine)
  [ -d /usr/src/googletest/googletest ] || missing+=(googletest)
  [ -f /usr/include/gtest/gtest.h ] || missing+=(libgtest-dev)
  [ -f /usr/share/i18n/locales/ru_RU ] || missing+=(locales)
  if [ ${#missing[@]} -gt 0 ]; then
    echo "== installing: ${missing[*]}"
    $sudo apt-get update -q
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
  fi
  for tool in "${tools[@]}"; do
    IFS='|' read -r name package argument pattern <<<"$tool"
    if ! is_tool "$name" "$argument" "$pattern"; then
      echo "== $name on the PATH ($(command -v "$name" || echo none)) is not the one of the package $package" >&2
      exit 1
    fi
  done
  imagemagick=$(find_imagemagick)
  if [ -z "$imagemagick" ]; then
    echo "== no ImageMagick on the PATH, though the package imagemagick is installed" >&2
    exit 1
  fi
  if ! has_fuzzer_runtime; then
    echo "== clang++ finds no libFuzzer runtime" >&2
    exit 1
  fi
  # Wine takes its ANSI code page (1251) and its file-name encoding (UTF-8) from this locale.
  if ! locale -a 2>/dev/null | grep -qi '^ru_RU\.utf-\?8$'; then
    echo "== making the locale ru_RU.UTF-8"
    $sudo localedef -i ru_RU -c -f UTF-8 ru_RU.UTF-8
  fi
}
