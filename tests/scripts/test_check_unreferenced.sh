#!/usr/bin/env bash
# The check of unreferenced functions must name a function of the trees that
# no object calls, pass it once the kept list gives it, leave a function
# called from another object or from its own alone, and refuse a kept name
# that is no longer defined.
set -uo pipefail
check=${1:?usage: test_check_unreferenced.sh path/to/check-unreferenced}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
build=$work/build
mkdir -p "$build/common" "$build/zonepick/CMakeFiles/zonepick.dir" "$build/digitpick/CMakeFiles/digitpick.dir" \
    "$build/tests"
cat >"$work/lib.cpp" <<'CPP'
namespace common {
int calledByMain() { return 1; }
int calledByTest() { return 2; }
__attribute__((noinline)) int calledHere() { return 3; }
int callsHere() { return calledHere() + 1; }
int calledByNothing() { return 4; }
}
CPP
cat >"$work/main.cpp" <<'CPP'
namespace common { int calledByMain(); }
int main() { return common::calledByMain(); }
CPP
cat >"$work/test.cpp" <<'CPP'
namespace common { int calledByTest(); int callsHere(); }
int testMain() { return common::calledByTest() + common::callsHere(); }
CPP
g++ -O2 -c "$work/lib.cpp" -o "$build/common/CMakeFiles_lib.o" &&
    g++ -O2 -c "$work/main.cpp" -o "$build/zonepick/CMakeFiles/zonepick.dir/main.cpp.o" &&
    cp "$build/zonepick/CMakeFiles/zonepick.dir/main.cpp.o" "$build/digitpick/CMakeFiles/digitpick.dir/main.cpp.o" &&
    g++ -O2 -c "$work/test.cpp" -o "$build/tests/test.o" || exit 1
ar rcs "$build/common/libcommon.a" "$build/common/CMakeFiles_lib.o"
for a in common/libplatform.a common/libbetlist.a zonepick/libzonepick_core.a digitpick/libdigitpick_core.a; do
    mkdir -p "$build/$(dirname "$a")"
    ar rcs "$build/$a"
done

failures=0
expect() {  # expected-status list-text what
    printf '%s' "$2" >"$work/kept.txt"
    bash "$check" "$build" "$work/kept.txt" >"$work/out" 2>&1
    local got=$?
    if [[ $got != "$1" ]]; then
        echo "FAIL: $3: exit $got, expected $1"
        cat "$work/out"
        failures=$((failures + 1))
    fi
}

expect 1 '' 'an uncalled function'
grep -q '^  common::calledByNothing()$' "$work/out" || {
    echo "FAIL: the uncalled function is not named"
    cat "$work/out"
    failures=$((failures + 1))
}
if grep -qE 'calledByMain|calledByTest|calledHere|callsHere' "$work/out"; then
    echo "FAIL: a called function is named"
    cat "$work/out"
    failures=$((failures + 1))
fi
expect 0 $'# kept for a reason\ncommon::calledByNothing()\n' 'the uncalled function kept'
expect 1 $'# kept\ncommon::calledByNothing()\ncommon::goneLongAgo()\n' 'a kept name no longer defined'
grep -q 'common::goneLongAgo()' "$work/out" || {
    echo "FAIL: the kept name no longer defined is not named"
    failures=$((failures + 1))
}

if ((failures)); then
    echo "$failures case(s) failed"
    exit 1
fi
echo "all cases passed"
