#!/usr/bin/env bash
# Sets up, builds, creates the demo database (pointing the settings store at it
# only when no database is configured yet) and starts the console.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
"$root/scripts/setup.sh"
"$root/scripts/build.sh" --target TarnwickConsole console-demo-db
data="${XDG_DATA_HOME:-$HOME/.local/share}/TarnwickConsole"
mkdir -p "$data"
"$build/console-demo-db" --demo "$data/demo.db"
exec "$build/TarnwickConsole" "$@"
