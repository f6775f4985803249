# Sourced by ./dev: ./dev dist, the packages CPack makes in build/dist: the Windows zip from the
# windows build (cmake/windows_package.cmake) and the Debian package of defconv from the
# native one (cmake/debian_package.cmake).

cpack_into_dist() {  # cpack_into_dist PRESET: the package of the preset's build, in build/dist
  mkdir -p "$root/build/dist"
  (cd "$root/build/$1" && cpack -B "$root/build/dist" >/dev/null)
  rm -rf "$root/build/dist/_CPack_Packages"
}

# build/dist/defcodes-windows.zip: DefCodes.exe, defconv.exe and README.txt.
dist_windows() {
  build windows DefCodes defconv windows_package_files
  cpack_into_dist windows
  echo "== $root/build/dist/defcodes-windows.zip:"
  zip -sf "$root/build/dist/defcodes-windows.zip"
}

# build/dist/defconv_VERSION_ARCH.deb, checked by lintian: any error or warning fails it.
# Lintian's own note that it runs as root is no finding.
dist_debian() {
  build native
  cpack_into_dist native
  local package findings
  package=$(ls "$root"/build/dist/defconv_*.deb)
  echo "== $package"
  findings=$(lintian "$package" 2>&1 | grep -vx 'running with root privileges is not recommended!' || true)
  if [ -n "$findings" ]; then
    echo "$findings"
    echo "== lintian finds fault with the package"
    return 1
  fi
  echo "== lintian: nothing to say"
}

cmd_dist() {
  need_packages
  dist_windows
  dist_debian
}
