#!/usr/bin/env bash
# The help's lesson lab: the plan the help prints is examples/labs/lesson.ini, byte for byte, and
# the numbers the help quotes are the ones that plan gives (run in full: 16 runs of 600,000 ticks).
#
# Usage: lesson_lab_test.sh TIRHAN_SIM HELP.htm LESSON.ini WORK
set -uo pipefail
sim=$1 help=$2 plan=$3 work=$4
rm -rf "$work"
mkdir -p "$work"
failures=0
check() {
  local what=$1
  shift
  if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; failures=$((failures + 1)); fi
}
quoted() { grep -qF -- "$1" "$help" || { echo "the help lacks: $1"; return 1; }; }

# The plan between <pre id="lesson-plan"> and </pre> (it holds no markup).
awk '/<pre id="lesson-plan">/ { on = 1; sub(/.*<pre id="lesson-plan">/, "") }
     on && /<\/pre>/ { sub(/<\/pre>.*/, ""); if ($0 != "") print; exit }
     on { print }' "$help" >"$work/printed.ini"
check "the help prints the lesson's plan" cmp "$work/printed.ini" "$plan"

"$sim" lab "$plan" --out "$work/lesson" >/dev/null || { echo "FAILED: the lesson's lab"; exit 1; }

# The cells of column NAME in the rows of FILE whose columns K1 and K2 (by name) hold V1 and V2.
cells() { # FILE NAME K1 V1 [K2 V2]
  awk -F, -v name="$2" -v k1="$3" -v v1="$4" -v k2="${5:-}" -v v2="${6:-}" '
    NR == 1 { for (i = 1; i <= NF; i++) at[$i] = i; next }
    $at[k1] == v1 && (k2 == "" || $at[k2] == v2) { print $at[name] }' "$1"
}
# A number written with four decimals, as the help writes it: two decimals, a decimal comma.
two() {
  awk -v x="$1" -v sign="${2:-}" 'BEGIN {
    neg = x ~ /^-/; sub(/^[-+]/, "", x); split(x, p, ".")
    n = p[1] * 10000 + substr(p[2] "0000", 1, 4); r = int((n + 50) / 100)
    s = sprintf("%d,%02d", int(r / 100), r % 100)
    if (neg) s = "-" s; else if (sign != "") s = "+" s
    print s }'
}
runs=$work/lesson/runs.csv summary=$work/lesson/summary.csv contrasts=$work/lesson/contrasts.csv
for condition in ровная отбор; do
  end=(condition "$condition" tick 600000)
  mean=$(cells "$summary" mean_colour "${end[@]}")
  low=$(cells "$summary" ci_low "${end[@]}")
  high=$(cells "$summary" ci_high "${end[@]}")
  finals=$(cells "$runs" final_mean_colour condition "$condition" | sort -n)
  row="<td>$condition</td><td>$(two "$mean")</td><td>$(two "$low") – $(two "$high")</td>"
  row+="<td>от $(two "$(head -1 <<<"$finals")") до $(two "$(tail -1 <<<"$finals")")</td>"
  check "the help quotes $condition's end" quoted "$row"
done
for at in 100000 300000 end; do
  of() { cells "$contrasts" "$1" condition отбор at "$at"; }
  difference=$(of difference) se=$(of se) t=$(of t) p=$(of p)
  plus=$(of plus) minus=$(of minus) ties=$(of ties)
  case $at in end) when="в конце" ;; *) when="такт ${at%000} 000" ;; esac
  [ "$(awk -v p="$p" 'BEGIN { print (p < 0.001) }')" = 1 ] && shown="&lt; 0,001" || shown=$p
  row="<td>$when</td><td>$(two "$difference" +) ± $(two "$se")</td><td>$(two "$t")</td>"
  row+="<td>$shown</td><td>$plus / $minus / $ties</td>"
  check "the help quotes the contrast at $at" quoted "$row"
done

[ "$failures" -eq 0 ] || { echo "$failures checks FAILED"; exit 1; }
echo "every check passed"
