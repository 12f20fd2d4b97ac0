#!/usr/bin/env bash
# Generates the small media the conversion list's loading tests probe: lengths
# just under and at one second, pictures just under and at the smallest size
# taken, and a video without sound. Usage: make_list_media.sh <folder>
set -euo pipefail

DEST=${1:?usage: make_list_media.sh <folder>}
command -v ffmpeg > /dev/null || { echo "make_list_media: ffmpeg is missing" >&2; exit 1; }
mkdir -p "$DEST"
cd "$DEST"

Q=(-hide_banner -loglevel error -nostdin -y)
# WAV durations are exact, so the one-second limit is tested at its edge.
ffmpeg "${Q[@]}" -f lavfi -i sine=frequency=440:sample_rate=44100:duration=0.9 -c:a pcm_s16le short0.9.wav
ffmpeg "${Q[@]}" -f lavfi -i sine=frequency=440:sample_rate=44100:duration=1.0 -c:a pcm_s16le one1.0.wav
# ffv1 keeps odd sizes.
ffmpeg "${Q[@]}" -f lavfi -i testsrc=size=15x200:rate=10:duration=2 -c:v ffv1 tiny15x200.mkv
ffmpeg "${Q[@]}" -f lavfi -i testsrc=size=16x16:rate=10:duration=2 -c:v ffv1 tiny16x16.mkv
ffmpeg "${Q[@]}" -f lavfi -i testsrc=size=160x120:rate=10:duration=2 -c:v ffv1 silent.mkv
echo "list media made in $DEST"
