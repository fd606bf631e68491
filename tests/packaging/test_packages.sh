#!/usr/bin/env bash
# The two Debian packages as `make package` makes them: named
# <program>_<version>_<arch>.deb, holding the program's folder, the link on
# the PATH, the desktop entry and the icons, depending on the libraries
# dpkg-shlibdeps found and on the run-time packages, free of shared files so
# they install side by side, and without an error from lintian (its
# warnings are printed).
# usage: test_packages.sh BUILD_DIR VERSION
set -euo pipefail
build=$(cd "$1" && pwd)
version=$2
arch=$(dpkg --print-architecture)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0
problem() { echo "FAIL: $*"; fail=1; }

cpack --config "$build/CPackConfig.cmake" -B "$work" > "$work/cpack.log" 2>&1 || {
  cat "$work/cpack.log"
  exit 1
}

declare -A chinese=([zonepick]=鸿运星盘大乐透彩票助理 [digitpick]=鸿运星盘数字彩票助理)
declare -A shipped=(
  [zonepick]="filnum.mdb Lishihaoma.mdb Xuanzhuanjb Newuser.TXT installed-files.txt"
  [digitpick]="filnum.mdb Lishihaoma.mdb 数字帮助.html installed-files.txt"
)
for program in zonepick digitpick; do
  deb=$work/${program}_${version}_${arch}.deb
  if [ ! -f "$deb" ]; then
    problem "no $(basename "$deb") among: $(cd "$work" && ls ./*.deb 2>/dev/null | tr '\n' ' ')"
    continue
  fi
  dpkg-deb -c "$deb" | awk '{ path = $6; for (i = 7; i <= NF; i++) path = path " " $i; print path }' > "$work/$program.files"
  for path in "./usr/lib/$program/$program" "./usr/bin/$program -> ../lib/$program/$program" \
              "./usr/share/applications/$program.desktop" \
              "./usr/share/icons/hicolor/scalable/apps/$program.svg" \
              "./usr/share/icons/hicolor/256x256/apps/$program.png"; do
    grep -qxF "$path" "$work/$program.files" || problem "$program: the package holds no $path"
  done
  for f in ${shipped[$program]}; do
    grep -qxF "./usr/lib/$program/$f" "$work/$program.files" || problem "$program: the package holds no $f"
  done

  [ "$(dpkg-deb -f "$deb" Package)" = "$program" ] || problem "$program: package name $(dpkg-deb -f "$deb" Package)"
  [ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || problem "$program: version $(dpkg-deb -f "$deb" Version)"
  depends=$(dpkg-deb -f "$deb" Depends)
  for dep in fonts-wqy-microhei qt6-translations-l10n qt6-qpa-plugins libqt6widgets6 libqt6charts6 libsqlite3-0; do
    [[ ", $depends," == *", $dep"[\ ,]* ]] || problem "$program: Depends lacks $dep: $depends"
  done

  mkdir -p "$work/$program"
  dpkg-deb -x "$deb" "$work/$program"
  desktop-file-validate "$work/$program/usr/share/applications/$program.desktop" ||
    problem "$program: the desktop entry does not validate"
  # Every locale's menu shows the Chinese name, not only zh_CN's.
  name=$(grep '^Name=' "$work/$program/usr/share/applications/$program.desktop")
  [ "$name" = "Name=${chinese[$program]} ($program)" ] || problem "$program: the desktop entry's $name"
  file -b "$work/$program/usr/lib/$program/$program" | grep -q ', stripped' ||
    problem "$program: the executable is not stripped"

  lintian --tag-display-limit 0 "$deb" > "$work/$program.lintian" 2>&1 || true
  if grep -q '^E:' "$work/$program.lintian"; then
    problem "$program: lintian reports errors:"
    grep '^E:' "$work/$program.lintian"
  fi
  echo "lintian on $program:"
  grep -v '^E:' "$work/$program.lintian" | sed 's/^/  /' || true
done

# `make package` builds the two programs alone: the package target asks for
# nothing of the whole build (its tests and benches).
if [ -f "$build/build.ninja" ] && ninja -C "$build" -t query CMakeFiles/package.util | grep -qx '    all'; then
  problem "the package target builds everything first"
fi

# Side by side: no file (folders may be shared) in both packages.
if [ -f "$work/zonepick.files" ] && [ -f "$work/digitpick.files" ]; then
  shared=$(comm -12 <(grep -v '/$' "$work/zonepick.files" | sort) <(grep -v '/$' "$work/digitpick.files" | sort))
  [ -z "$shared" ] || problem "both packages hold: $shared"
fi
[ "$fail" -eq 0 ] && echo "both packages are whole"
exit "$fail"
