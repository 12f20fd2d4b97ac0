#!/usr/bin/env bash
# Installs what is missing, builds, runs every test through CTest, and checks
# that the sources are formatted.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
install_packages
build
export QT_QPA_PLATFORM=offscreen
status=0
(cd "$BUILD_DIR" && ctest --output-on-failure -j "$(nproc)" "$@") || status=$?
"$ROOT/scripts/format.sh" --check || status=1
exit $status
