#!/usr/bin/env bash
# Both programs installed into a fresh prefix and started as a new user starts
# them: from the prefix's bin/, offscreen, with a fresh HOME and none of the
# variables that move App or the settings. Each must keep running, say
# nothing on stderr, make its App folder under that HOME with copies of the
# files it ships, and leave the prefix exactly as installed (read-only for the
# run; root may write anyway, so a listing before and after is compared).
# Two homes at once stand for two users of one machine.
# usage: test_install.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  chmod -R u+w "$work" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail=0
problem() { echo "FAIL: $*"; fail=1; }

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" > "$work/install.log"

# The files each program must find beside itself, by the name it reads.
declare -A shipped=(
  [zonepick]="filnum.mdb filnumR.mdb Gailv.mdb Lishihaoma.mdb numsave.mdb Xuanzhuanjb Xuanzhuancj XuanzhuanDT XuanzhuanF6 Newuser.TXT"
  [digitpick]="filnum.mdb Gailv.mdb Lishihaoma.mdb numsave.mdb 数字帮助.html"
)
for program in zonepick digitpick; do
  dir=$prefix/lib/$program
  [ -x "$dir/$program" ] || problem "$dir/$program is not an executable"
  [ "$(readlink "$prefix/bin/$program")" = "../lib/$program/$program" ] ||
    problem "bin/$program is not the relative link to lib/$program/$program"
  for f in ${shipped[$program]}; do
    [ -f "$dir/$f" ] || problem "$program: $f is not installed beside the program"
    grep -qxF "$f" "$dir/installed-files.txt" || problem "$program: $f is not in installed-files.txt"
  done
done

listing() { (cd "$prefix" && find . -printf '%p %y %s %m %T@ %l\n' | LC_ALL=C sort); }
chmod -R a-w "$prefix"
listing > "$work/before.txt"

declare -A pid
for program in zonepick digitpick; do
  for user in a b; do
    run=$work/$program-$user
    mkdir -p "$run/home" "$run/xdg"
    chmod 700 "$run/xdg"
    env -i PATH="$prefix/bin:/usr/bin:/bin" HOME="$run/home" XDG_RUNTIME_DIR="$run/xdg" LANG=C.UTF-8 \
      QT_QPA_PLATFORM=offscreen "$prefix/bin/$program" > "$run/stdout" 2> "$run/stderr" &
    pid[$program-$user]=$!
    pids+=($!)
  done
done
sleep 5
for program in zonepick digitpick; do
  for user in a b; do
    run=$work/$program-$user
    p=${pid[$program-$user]}
    if kill -0 "$p" 2>/dev/null; then
      kill "$p"
      wait "$p" 2>/dev/null || true
    else
      wait "$p" 2>/dev/null && rc=0 || rc=$?
      problem "$program (user $user) ended within 5 s, exit status $rc"
    fi
    # The offscreen platform's own note on every window it shows is no error.
    grep -vxF 'This plugin does not support propagateSizeHints()' "$run/stderr" > "$run/errors" || true
    if [ -s "$run/errors" ]; then
      problem "$program (user $user) wrote to stderr:"
      sed 's/^/  /' "$run/errors"
    fi
    app=$run/home/.local/share/$program
    [ -d "$app" ] || { problem "$program (user $user) made no App folder $app"; continue; }
    while IFS= read -r f; do
      [ -n "$f" ] || continue
      cmp -s "$prefix/lib/$program/$f" "$app/$f" || problem "$program (user $user): App holds no copy of $f"
    done < "$prefix/lib/$program/installed-files.txt"
  done
done

listing > "$work/after.txt"
if ! diff -u "$work/before.txt" "$work/after.txt" > "$work/diff.txt"; then
  problem "the programs changed the installed prefix:"
  cat "$work/diff.txt"
fi
[ "$fail" -eq 0 ] && echo "both programs started from the prefix for two fresh users"
exit "$fail"
