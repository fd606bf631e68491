#!/usr/bin/env bash
# The check of unreferenced functions over a planted tree: it must name, with
# where each is declared, a function only a test calls, inline, template and
# in-class ones that only a test or nothing calls, and an out-of-line member
# only a test calls; it must leave alone the used ones of each kind, a
# function its own file calls and inlines, a constexpr function only constant
# expressions use, virtual overrides, pure virtual, defaulted and
# macro-declared members and main(); it must pass once the kept list gives
# the named ones and refuse a kept name that is no longer defined. Over a
# build whose objects, all or one, were compiled from a copy of the sources
# at another path, it must say where they were compiled and how to build
# this tree, fail and list nothing.
set -uo pipefail
check=${1:?usage: test_check_unreferenced.sh path/to/check-unreferenced}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
src=$work/src build=$work/build
mkdir -p "$src/common" "$src/zonepick" "$src/tests" "$build/common" "$build/zonepick/CMakeFiles/zonepick.dir" \
    "$build/digitpick/CMakeFiles/digitpick.dir" "$build/tests"
cat >"$src/common/lib.h" <<'CPP'
#pragma once
namespace common {
int calledByMain();
int calledByTest();
int callsHere();
inline int inlineCalledByMain(int x) { return x * 3; }
inline int inlineCalledByTest(int x) { return x * 5; }
inline int inlineCalledByNothing(int x) { return x * 7; }
constexpr int onlyInConstants(int x) { return x + 1; }
constexpr int constantOfNothing(int x) { return x + 2; }
template <typename T>
T templateCalledByMain(T t) {
    return t + 2;
}
template <typename T>
T templateCalledByNothing(T t) {
    return t + 3;
}
struct Box {
    int v = 0;
    Box() = default;
    Box(const Box&) = default;
    int memberCalledByMain() const { return v + 1; }
    int memberCalledByTest() const { return v + 2; }
    int memberCalledByNothing() const { return v + 3; }
    int outOfLineCalledByTest() const;
};
struct Shape {
    virtual ~Shape() = default;
    virtual int area() const = 0;
};
struct Square : Shape {
    int side = 2;
    int area() const override { return side * side; }
};
#define DECLARES_HELPER \
    static int helper() { return 9; }
struct Made {
    DECLARES_HELPER
    int x = 0;
};
Shape* makeSquare();
}  // namespace common
CPP
cat >"$src/common/lib.cpp" <<'CPP'
#include "common/lib.h"
namespace common {
static_assert(onlyInConstants(1) == 2);
int calledByMain() {
    Made m;
    Box b;
    return inlineCalledByMain(m.x + 1) + templateCalledByMain(1) + b.memberCalledByMain();
}
int calledByTest() { return 2; }
int Box::outOfLineCalledByTest() const { return v + 4; }
int calledHere(int x) { return x * x + 1; }
int callsHere() { return calledHere(3) + 1; }
Shape* makeSquare() { return new Square; }
}  // namespace common
CPP
cat >"$src/zonepick/main.cpp" <<'CPP'
#include "common/lib.h"
int main() { return common::calledByMain() + common::callsHere() + common::makeSquare()->area(); }
CPP
cat >"$src/tests/test.cpp" <<'CPP'
#include "common/lib.h"
int testMain() {
    common::Box b;
    return common::calledByTest() + common::inlineCalledByTest(2) + b.memberCalledByTest() +
           b.outOfLineCalledByTest();
}
CPP
cxx() { g++ -std=c++20 -O2 -g -fPIC -I"$src" -c "$@"; }
cxx "$src/common/lib.cpp" -o "$build/common/lib.cpp.o" &&
    cxx "$src/zonepick/main.cpp" -o "$build/zonepick/CMakeFiles/zonepick.dir/main.cpp.o" &&
    cp "$build/zonepick/CMakeFiles/zonepick.dir/main.cpp.o" "$build/digitpick/CMakeFiles/digitpick.dir/main.cpp.o" &&
    cxx "$src/tests/test.cpp" -o "$build/tests/test.cpp.o" || exit 1
ar rcs "$build/common/libcommon.a" "$build/common/lib.cpp.o"
for a in common/libplatform.a common/libbetlist.a zonepick/libzonepick_core.a digitpick/libdigitpick_core.a; do
    mkdir -p "$build/$(dirname "$a")"
    ar rcs "$build/$a"
done

failures=0
fail() {
    echo "FAIL: $1"
    sed 's/^/    /' "$work/out"
    failures=$((failures + 1))
}
run() {  # expected-status kept-list-text what [build]
    printf '%s' "$2" >"$work/kept.txt"
    bash "$check" "${4:-$build}" "$work/kept.txt" "$src" >"$work/out" 2>&1
    local got=$?
    [[ $got == "$1" ]] || fail "$3: exit $got, expected $1"
}

# Each function nothing in the product references, as the check names it.
named=(
    'common::calledByTest()  (common/lib.cpp:9)'
    'common::inlineCalledByTest  (common/lib.h:7)'
    'common::inlineCalledByNothing  (common/lib.h:8)'
    'common::constantOfNothing  (common/lib.h:10)'
    'common::templateCalledByNothing  (common/lib.h:16)'
    'common::Box::memberCalledByTest() const  (common/lib.h:24)'
    'common::Box::memberCalledByNothing() const  (common/lib.h:25)'
    'common::Box::outOfLineCalledByTest() const  (common/lib.h:26)'
)
run 1 '' 'functions nothing in the product references'
for n in "${named[@]}"; do
    grep -qxF "  $n" "$work/out" || fail "not named: $n"
done
for n in calledByMain callsHere calledHere inlineCalledByMain templateCalledByMain memberCalledByMain \
    onlyInConstants 'Box::Box' area Shape helper makeSquare main; do
    if grep -qE "(^|::| )$n\b" "$work/out"; then fail "named though used or left out: $n"; fi
done
[[ $(grep -c '^  ' "$work/out") == "${#named[@]}" ]] || fail "not exactly the ${#named[@]} functions named"

kept=$'# kept for a reason\n'
for n in "${named[@]}"; do kept+="${n%  (*}"$'\n'; done
run 0 "$kept" 'every one kept'
run 1 "$kept"$'common::goneLongAgo()\n' 'a kept name no longer defined'
grep -q '^  common::goneLongAgo()$' "$work/out" || fail "the kept name no longer defined is not named"

# The same sources at another path, compiled there as a build of that clone
# compiles them: the source named absolute, or relative to the build folder
# (as a compiler cache's base_dir writes it).
clone=$work/clone
mkdir -p "$clone/build"
cp -r "$src" "$clone/src"
inClone() { (cd "$clone/build" && g++ -std=c++20 -O2 -g -fPIC "$@") || exit 1; }
elsewhere() {  # build-folder-to-make, then how the clone's objects name their sources: absolute|relative
    rm -rf "$1"
    cp -r "$build" "$1"
    if [[ $2 == absolute ]]; then
        inClone -I"$clone/src" -c "$clone/src/common/lib.cpp" -o lib.cpp.o
        inClone -I"$clone/src" -c "$clone/src/zonepick/main.cpp" -o main.cpp.o
        rm -f "$1/common/libcommon.a"
        ar rcs "$1/common/libcommon.a" "$clone/build/lib.cpp.o"
        cp "$clone/build/main.cpp.o" "$1/zonepick/CMakeFiles/zonepick.dir/main.cpp.o"
    else
        inClone -I../src -c ../src/zonepick/main.cpp -o main.cpp.o
    fi
    cp "$clone/build/main.cpp.o" "$1/digitpick/CMakeFiles/digitpick.dir/main.cpp.o"
}
for how in absolute relative; do
    elsewhere "$work/build-$how" "$how"
    run 2 '' "objects compiled in another folder ($how)" "$work/build-$how"
    grep -qF "  compiled in $clone/build (" "$work/out" || fail "$how: the folder they were compiled in is not named"
    grep -qF ", e.g. from $clone/src/" "$work/out" || fail "$how: the sources they name are not given"
    grep -qF "the check wants a build of this tree" "$work/out" || fail "$how: it does not say what the check wants"
    grep -qxF "  CCACHE_DISABLE=1 cmake --build $work/build-$how --clean-first" "$work/out" ||
        fail "$how: it does not say how to build this tree again"
    if grep -q '^  common::\|references' "$work/out"; then fail "$how: functions listed"; fi
done
grep -qF "1 of the product objects" "$work/out" && grep -qF "(1 object), e.g." "$work/out" ||
    fail "relative: the one object compiled elsewhere is not counted"

if ((failures)); then
    echo "$failures case(s) failed"
    exit 1
fi
echo "all cases passed"
