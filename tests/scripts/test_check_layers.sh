#!/usr/bin/env bash
# The layer check must refuse an include that runs up a tree's layers and let
# every include down or sideways pass: each case is one file with one include
# in an otherwise empty tree.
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
echo "${#cases[@]} cases, $failures failed"
((failures == 0))
