#!/usr/bin/env bash
# The layer check must refuse an include that runs up a tree's layers and let
# every include down or sideways pass, and refuse code defined in a namespace
# other than its folder's.
set -uo pipefail
check=${1:?usage: test_check_layers.sh path/to/check-layers}

cases=(
    # expected  file                          include
    "pass common/lists/a.h                     common/base/b.h"
    "pass common/shell/a.cpp                   common/shell/b.h"
    "fail common/base/a.h                      common/shell/b.h"
    "fail common/platform/a.h                  common/betlist/b.h"
    "pass common/betlist/a.h                   common/platform/b.h"
    "fail common/shell/a.h                     zonepick/state/b.h"
    "pass zonepick/state/a.h                   common/shell/b.h"
    "fail zonepick/state/a.h                   digitpick/state/b.h"
    "fail zonepick/history/a.cpp               zonepick/Form1/Form1.h"
    "pass zonepick/Form1/a.cpp                 zonepick/picking/b.h"
    "fail zonepick/lists/a.cpp                 zonepick/filters/b.h"
    "pass zonepick/analysis/a.cpp              zonepick/Form1/Form1.h"
    "fail zonepick/prize/a.cpp                 zonepick/shell/b.h"
    "pass zonepick/main.cpp                    zonepick/shell/b.h"
    "fail zonepick/helpers/a.cpp               zonepick/state/b.h"
    "fail zonepick/state/a.cpp                 zonepick/helpers/b.h"
    "fail digitpick/picking/a.cpp              digitpick/Frmmain/Frmmain.h"
    "fail digitpick/Frmmain/a.cpp              digitpick/shell/b.h"
    "pass digitpick/Frmmain/a.cpp              digitpick/session/b.h"
    "fail digitpick/Form1/a.cpp                digitpick/state/b.h"
)

# Each case is one file with one include in an otherwise empty tree.
failures=0
for c in "${cases[@]}"; do
    read -r expected file include <<<"$c"
    tree=$(mktemp -d)
    mkdir -p "$tree/$(dirname "$file")"
    printf '#pragma once\n  #  include "%s"\n#include <vector>\n' "$include" >"$tree/$file"
    if bash "$check" "$tree" >"$tree/out" 2>&1; then got=pass; else got=fail; fi
    if [[ $got != "$expected" ]]; then
        echo "FAILED: $file including $include: expected $expected, got $got"
        sed 's/^/    /' "$tree/out"
        failures=$((failures + 1))
    fi
    rm -rf "$tree"
done
# The namespace a file defines code in must be its folder's: each case is
# one file holding CODE in an otherwise empty tree; a refusal names the
# file, the namespace found (or "the global namespace") and the one expected.
namespaces=(
    # file                        | pass, or the namespace found and the one expected | code
    "zonepick/session/a.h         | pass                                               | namespace zonepick::session { int f(); }"
    "zonepick/session/a.h         | namespace zonepick::shell, expected zonepick::session | namespace zonepick::shell { int f(); }"
    "zonepick/lists/a.h           | pass                                               | namespace zonepick::lists::six { struct S {}; }"
    "zonepick/lists/a.h           | namespace zonepick::listsx, expected zonepick::lists | namespace zonepick::listsx { struct S {}; }"
    "zonepick/lists/a.cpp         | namespace zonepick::filters, expected zonepick::lists | namespace zonepick::lists {} namespace zonepick::filters { using X = int; }"
    "common/base/a.h              | pass                                               | namespace common { inline namespace base { struct S { int f() { return 1; } }; } }"
    "common/base/a.h              | namespace common, expected common::base            | namespace common { struct S {}; }"
    "common/base/a.h              | namespace common::lists, expected common::base     | namespace common { inline namespace lists { void g() {} } }"
    "common/base/a.h              | pass                                               | namespace common::betlist { class BetList; enum class Flag : int; } namespace common { inline namespace base {} }"
    "common/base/a.h              | namespace common::betlist, expected common::base   | namespace common::betlist { class BetList {}; }"
    "common/platform/alias.h      | pass                                               | namespace common::platform {} namespace plat = common::platform;"
    "zonepick/lists/a.cpp         | pass                                               | namespace { int x = 0; } namespace zonepick::lists { namespace { int y; } }"
    "zonepick/lists/a.cpp         | the global namespace, expected zonepick::lists     | int x;"
    "zonepick/lists/a.cpp         | pass                                               | // namespace zonepick::shell { int f(); }
namespace zonepick::lists { const char* s = \"namespace x { }\"; const char* r = R\"(} namespace y {)\"; }"
    "digitpick/Frmmain/a.cpp      | namespace digitpick::shell, expected digitpick::Frmmain | namespace digitpick { namespace shell { void f() {} } }"
    "digitpick/Frmmain/a.cpp      | pass                                               | namespace digitpick { inline namespace Frmmain { void f() {} } }"
    "zonepick/main.cpp            | pass                                               | int main() { return 0; }"
    "zonepick/core_anchor.cpp     | pass                                               | namespace zonepick { int anchor = 0; }"
    "zonepick/core_anchor.cpp     | namespace digitpick, expected zonepick             | namespace digitpick { int anchor = 0; }"
)
for c in "${namespaces[@]}"; do
    IFS='|' read -r file expected code <<<"${c//$'\n'/$'\r'}"
    file=$(echo $file) expected=$(echo $expected) code=${code# }
    tree=$(mktemp -d)
    mkdir -p "$tree/$(dirname "$file")"
    printf '#pragma once\n%s\n' "${code//$'\r'/$'\n'}" >"$tree/$file"
    if bash "$check" "$tree" >"$tree/out" 2>&1; then got=pass; else got=fail; fi
    if [[ $expected == pass ]]; then
        [[ $got == pass ]]
    else
        [[ $got == fail ]] && grep -qxF "$file: defines code in $expected" "$tree/out"
    fi || {
        echo "FAILED: $file holding: $code: expected $expected, got $got"
        sed 's/^/    /' "$tree/out"
        failures=$((failures + 1))
    }
    rm -rf "$tree"
done

echo "$((${#cases[@]} + ${#namespaces[@]})) cases, $failures failed"
((failures == 0))
