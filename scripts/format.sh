#!/usr/bin/env bash
# The C++ sources in the one format .clang-format describes.
#   scripts/format.sh           reformats every source in place
#   scripts/format.sh --check   changes nothing; fails and names the files
#                               that are not formatted
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# The rule is written for clang-format 14, the one Debian 12 ships; other
# versions lay some lines out otherwise.
CLANG_FORMAT="${CLANG_FORMAT:-$(command -v clang-format-14 || command -v clang-format || true)}"
if [ -z "$CLANG_FORMAT" ]; then
    echo "format.sh: clang-format is not installed (Debian package clang-format)." >&2
    exit 2
fi

cd "$ROOT"
if [ ! -f .clang-format ] || ! "$CLANG_FORMAT" --dump-config app/main_entry.cpp >/dev/null; then
    echo "format.sh: $ROOT/.clang-format is missing or not understood by $CLANG_FORMAT." >&2
    exit 2
fi
mapfile -t files < <(git ls-files -- '*.cpp' '*.h')

case "${1:-}" in
--check)
    # clang-format names each unformatted file in a "file:line:col: error" line.
    mapfile -t unformatted < <(printf '%s\0' "${files[@]}" \
        | xargs -0 -n 16 -P "$(nproc)" "$CLANG_FORMAT" --dry-run --Werror 2>&1 \
        | sed -n 's/^\(.*\):[0-9]*:[0-9]*: error:.*/\1/p' | sort -u)
    if [ ${#unformatted[@]} -gt 0 ]; then
        printf 'Not formatted: %s\n' "${unformatted[@]}" >&2
        echo "Run scripts/format.sh to format them." >&2
        exit 1
    fi
    ;;
"")
    "$CLANG_FORMAT" -i "${files[@]}"
    ;;
*)
    echo "usage: scripts/format.sh [--check]" >&2
    exit 2
    ;;
esac
