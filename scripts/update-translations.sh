#!/usr/bin/env bash
# Refreshes data/translations/*.ts from the sources (lupdate over the code and
# forms of the libraries, without obsolete entries or source locations), so
# that the same sources always give the same file. Configures the build tree
# first when it has none.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
    cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja
fi
cmake --build "$BUILD_DIR" --target update_translations
