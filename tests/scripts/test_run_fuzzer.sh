#!/usr/bin/env bash
# run-fuzzer's check of the seeds, with a real harness: fuzz_saved_picks,
# whose empty input (no edit, zonepick's file) is the good file it builds
# and so passes its reader's check, as libFuzzer runs it before a folder of
# seeds. Four seeds its reader refuses must fail the check all the same,
# each named; so must a seed named as meant to be refused that passes, and
# a name for no seed. Seeds that pass, those meant to be refused and
# refused regressions let the fuzzing run.
set -uo pipefail
script=${1:?usage: test_run_fuzzer.sh path/to/run-fuzzer path/to/fuzz_saved_picks}
harness=${2:?usage: test_run_fuzzer.sh path/to/run-fuzzer path/to/fuzz_saved_picks}
export FUZZ_SECONDS=1

# An edit program (sqlite_edits.h) on the first table, then the program
# chosen by the last byte (0 zonepick, 1 digitpick, whose file holds SAVE
# alone). Refused: digitpick's SAVE emptied, dropped, renamed, and a column
# of zonepick's SAVE dropped. Passing: no edit, and a cell set.
plant() {
    local dir=$1
    mkdir -p "$dir"
    printf '\x05\x00\x01\x00\x01\x7f\x01' >"$dir/emptied"
    printf '\x06\x00\x01\x00\x01\x7f\x01' >"$dir/dropped"
    printf '\x0a\x00\x01\x00\x01\x7f\x01' >"$dir/renamed"
    printf '\x07\x00\x01\x00\x01\x7f\x00' >"$dir/column-dropped"
}
good() {
    local dir=$1
    mkdir -p "$dir"
    printf '\x00' >"$dir/unedited"
    printf '\x00\x00\x01\x00\x01\x7f\x00' >"$dir/cell"
}

# expected | what the seeds are | what run-fuzzer must say of them (each
# line one it prints, "-" none)
cases=(
    "fail | refused                | seed refused/emptied of|seed refused/dropped of|seed refused/renamed of|seed refused/column-dropped of"
    "fail | refused good           | seed refused/emptied of|seed refused/column-dropped of"
    "pass | good                   | every seed of fuzz_saved_picks passed"
    "pass | good refused listed    | but the 4 meant to be refused"
    "fail | good listed-good       | seed good/cell of fuzz_saved_picks passes its reader's check (a set loaded), though"
    "fail | good listed-none       | names good/none, no seed"
    "pass | good regressions       | every seed of fuzz_saved_picks passed"
    "fail | regressions            | has no seed file"
    "fail | good long              | longer than its max_len 64"
)

failures=0
for c in "${cases[@]}"; do
    IFS='|' read -r expected seeds said <<<"$c"
    expected=$(echo $expected) seeds=$(echo $seeds)
    tree=$(mktemp -d)
    # The script with a list of its own beside it.
    mkdir -p "$tree/fuzz/refused"
    cp "$script" "$tree/fuzz/run-fuzzer"
    args=()
    for s in $seeds; do
        case $s in
        refused) plant "$tree/refused" && args+=("$tree/refused") ;;
        good) good "$tree/good" && args+=("$tree/good") ;;
        listed) printf '# the edits that take SAVE away\nrefused/emptied\nrefused/dropped  # dropped\n refused/renamed\nrefused/column-dropped\n' \
            >"$tree/fuzz/refused/fuzz_saved_picks" ;;
        listed-good) echo "good/cell" >"$tree/fuzz/refused/fuzz_saved_picks" ;;
        listed-none) echo "good/none" >"$tree/fuzz/refused/fuzz_saved_picks" ;;
        regressions) plant "$tree/regressions" ;;
        long) head -c 100 /dev/zero >"$tree/good/long" ;;
        esac
    done
    max_len=4096
    [[ $seeds == *long* ]] && max_len=64
    if QT_QPA_PLATFORM=offscreen bash "$tree/fuzz/run-fuzzer" "$harness" "$tree/corpus" "$max_len" "$tree/regressions" \
        "${args[@]}" >"$tree/out" 2>&1; then got=pass; else got=fail; fi
    missing=()
    IFS='|' read -ra lines <<<"$said"
    for line in "${lines[@]}"; do
        line=${line# }
        line=${line% }
        grep -qF -- "$line" "$tree/out" || missing+=("$line")
    done
    if [[ $got != "$expected" || ${#missing[@]} -gt 0 ]]; then
        echo "FAILED: seeds \"$seeds\": expected $expected, got $got"
        for m in "${missing[@]}"; do echo "    not said: $m"; done
        grep -a 'run-fuzzer\|inputs,' "$tree/out" | sed 's/^/    /'
        failures=$((failures + 1))
    fi
    rm -rf "$tree"
done
[[ $failures == 0 ]] && echo "all ${#cases[@]} cases pass"
exit $((failures > 0))
