#!/usr/bin/env bash
# The demo: the Ranklet with the script backend on a generated sample game (kav-gamegen),
# printing its events.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
GAME=$(mktemp -d)
trap 'rm -rf "$GAME"' EXIT
"$ROOT/build/kav-gamegen" --seed 1 --wrestlers 300 --cards 200 "$GAME"
cd "$GAME/game"
echo 'dump' | "$ROOT/build/kavplugin" --script - '.\plugins' KAVRNKLT 1
