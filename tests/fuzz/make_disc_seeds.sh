#!/bin/bash
# Seeds for fuzz_dvdreader and fuzz_bdreader from the generated discs: one
# seed per structure file, its index byte first, as the targets read them.
#   make_disc_seeds.sh <fixtures folder> <dvd corpus> <bd corpus>
set -euo pipefail
fixtures=$1 dvd=$2 bd=$3
mkdir -p "$dvd" "$bd"
seed() { # <index> <file> <corpus>
    { printf "\\x$(printf %02x "$1")"; cat "$2"; } > "$3/seed_$1"
}
i=0
for f in VIDEO_TS/VIDEO_TS.IFO VIDEO_TS/VTS_01_0.IFO VIDEO_TS/VIDEO_TS.BUP VIDEO_TS/VTS_01_0.BUP; do
    seed $i "$fixtures/dvd/$f" "$dvd"; i=$((i + 1))
done
i=0
for f in BDMV/index.bdmv BDMV/MovieObject.bdmv BDMV/PLAYLIST/00800.mpls BDMV/PLAYLIST/00002.mpls \
         BDMV/CLIPINF/00000.clpi BDMV/CLIPINF/00001.clpi; do
    seed $i "$fixtures/bd/$f" "$bd"; i=$((i + 1))
done
