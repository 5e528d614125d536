#!/bin/sh
# The README's plot of the light a sensor received over a lantern's swing:
# runs the scene of docs/pictures/lamps.script (up to its first `step`) for
# 300 passes with `figures`, and draws the first body's received light (the
# windmill, the sensor) against the pass as an SVG line chart.
# Usage: tools/sensor_plot.sh [TUMBLE-SIM] > docs/pictures/sensor.svg
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
sim=${1:-$root/build/debug/tools/tumble-sim}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
{
  sed -n '/^step /q; p' "$root/docs/pictures/lamps.script"
  echo "figures $work/figures.csv"
  echo "step 300"
} | "$sim" --no-times >/dev/null
awk -F, '
  NR == 1 { next }
  {
    split($7, each, " ")
    pass[++n] = $1
    light[n] = each[1] + 0
    if (light[n] > most) most = light[n]
  }
  END {
    w = 600; h = 200; left = 50; top = 20
    if (most <= 0) most = 1
    top_value = most * 1.1
    printf "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" font-family=\"sans-serif\" font-size=\"12\">\n", w + left + 20, h + top + 45
    printf "<rect width=\"100%%\" height=\"100%%\" fill=\"white\"/>\n"
    printf "<text x=\"%d\" y=\"14\">light the windmill (the sensor) received, pass by pass</text>\n", left
    printf "<line x1=\"%d\" y1=\"%d\" x2=\"%d\" y2=\"%d\" stroke=\"black\"/>\n", left, top + h, left + w, top + h
    printf "<line x1=\"%d\" y1=\"%d\" x2=\"%d\" y2=\"%d\" stroke=\"black\"/>\n", left, top, left, top + h
    for (v = 0; v <= top_value; v += 10) {
      y = top + h - v / top_value * h
      printf "<text x=\"%d\" y=\"%.1f\" text-anchor=\"end\">%d</text>\n", left - 5, y + 4, v
      printf "<line x1=\"%d\" y1=\"%.1f\" x2=\"%d\" y2=\"%.1f\" stroke=\"#ddd\"/>\n", left, y, left + w, y
    }
    for (p = 0; p <= pass[n]; p += 60) {
      x = left + p / pass[n] * w
      printf "<text x=\"%.1f\" y=\"%d\" text-anchor=\"middle\">%d</text>\n", x, top + h + 15, p
    }
    printf "<text x=\"%d\" y=\"%d\" text-anchor=\"middle\">pass (60 a second)</text>\n", left + w / 2, top + h + 35
    printf "<polyline fill=\"none\" stroke=\"#d08000\" stroke-width=\"1.5\" points=\""
    for (i = 1; i <= n; ++i) printf "%.1f,%.1f ", left + pass[i] / pass[n] * w, top + h - light[i] / top_value * h
    printf "\"/>\n</svg>\n"
  }' "$work/figures.csv"
