#!/usr/bin/env bash
# Builds the particle-file fuzzer with clang's libFuzzer and runs it.
#   scripts/fuzz_plist.sh [SECONDS]   (default 300)
# New crashes land in build/fuzz_plist/crashes; the corpus grows in build/fuzz_plist/corpus,
# seeded from the particle fixtures in tests/engine/widget/data.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-300}"
out="$root/build/fuzz_plist"
mkdir -p "$out/corpus" "$out/crashes"

clang++-14 -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I"$root/engine" -isystem /usr/include/stb \
  "$root/tests/engine/widget/fuzz/plist_fuzz.cpp" \
  "$root/engine/widget/ParticleDefinition.cpp" "$root/engine/widget/PlistReader.cpp" \
  "$root/engine/render/Texture.cpp" "$root/engine/render/RenderBackend.cpp" \
  -lpugixml -lz -o "$out/plist_fuzz"

cp -n "$root"/tests/engine/widget/data/*.plist "$out/corpus/" 2>/dev/null || true
cd "$out"
exec ./plist_fuzz -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=2048 \
  -artifact_prefix="$out/crashes/" "$out/corpus"
