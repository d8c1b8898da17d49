#!/usr/bin/env bash
# The demo: the Ranklet on a generated sample game.
#   With a display: the desktop window, as the game would start it.
#   Without one: the script backend chooses the first title, exports the ratings report and the
#   contender list through the window's own buttons, and the two files are printed.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

"$ROOT/build/kav-gamegen" --seed 7 --wrestlers 150 --cards 300 "$WORK"
cd "$WORK/game"

if [ -z "${KAV_DEMO_SCRIPT:-}" ] && [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  "$ROOT/build/kavplugin" '.\plugins' KAVRNKLT 1
  exit 0
fi

"$ROOT/build/kavplugin" --script - '.\plugins' KAVRNKLT 1 >"$WORK/events.jsonl" <<'SCRIPT'
# Singles ratings of every gender, weight class and brand; the first title and its contenders.
select 1023 0
click 1027
click 1091
close
SCRIPT

# The game's files are Windows-1252 text with CR LF line ends.
show() { tr -d '\r' <"$1" | { iconv -f WINDOWS-1252 -t UTF-8 2>/dev/null || cat; }; }
echo "== The Ranklet's ratings report (Ex&port Ratings)"
show KAVRNKLT/ratings.tmp
echo
echo "== The first title's champion and top contenders (Export)"
show contenders.txt
