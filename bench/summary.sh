#!/bin/sh
# The table that ends `make bench`: every figure of every bench against its
# goal (median of its runs, worst and best, the load average when measured).
f="$1"
[ -f "$f" ] || { echo "no figures were recorded"; exit 0; }
echo
echo "every figure of the benches against its goal"
awk -F '\t' '
  { printf "%-16s %-62s %11.3f %11.3f %11.3f %4d %5.1f  %-9s %-12s %s\n", $1, substr($2, 1, 62), $3, $4, $5, $6, $7, $8, $9, $10
    if ($10 == "MISSED") missed++ }
  BEGIN { printf "%-16s %-62s %11s %11s %11s %4s %5s  %-9s %-12s\n", "bench", "figure", "median", "worst", "best", "runs", "load", "unit", "goal" }
  END { printf "\n%d figure(s) missed their goal\n", missed + 0 }' "$f"
