#!/usr/bin/env bash
# The demo: start-up with the script backend on an empty game folder, printing its events.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
GAME=$(mktemp -d)
trap 'rm -rf "$GAME"' EXIT
mkdir -p "$GAME/game" "$GAME/data"
cd "$GAME/game"
echo 'dump' | "$ROOT/build/kavplugin" --script - '.\plugins' KAVRNKLT 1
