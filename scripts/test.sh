#!/usr/bin/env bash
# Installs what is missing, builds, runs every test through CTest, and checks
# that the sources are formatted.
# --sanitize builds with AddressSanitizer and UndefinedBehaviorSanitizer in
# build-asan/ and runs the same tests there, leak checking on.
SANITIZE=0
if [ "${1:-}" = "--sanitize" ]; then
    SANITIZE=1
    shift
    BUILD_DIR="${BUILD_DIR:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/build-asan}"
fi
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
install_packages
if [ "$SANITIZE" -eq 1 ]; then
    build -DTRANSCODER_ASAN=ON
else
    build
fi
export QT_QPA_PLATFORM=offscreen
status=0
(cd "$BUILD_DIR" && ctest --output-on-failure -j "$(nproc)" "$@") || status=$?
if [ "$SANITIZE" -eq 0 ]; then
    "$ROOT/scripts/format.sh" --check || status=1
fi
exit $status
