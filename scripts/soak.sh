#!/usr/bin/env bash
# Long runs kept apart from ./test: every libFuzzer target for a bounded time, then the kill loop.
#   scripts/soak.sh [SECONDS_PER_FUZZER] [KILLS]      (defaults 120 and 1000)
#   scripts/soak.sh 0 1000                            only the kill loop
# Fuzzer findings land in build/fuzz/<target>/crashes: keep each as a test before mending it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-120}"
kills="${2:-1000}"
. "$root/scripts/setup.sh"
bride_install_missing

# --- fuzzers (clang's libFuzzer, the fuzz preset) ----------------------------------------------
if [ "$seconds" -gt 0 ]; then
  targets="image_fuzz plist_fuzz script_fuzz stored_strings_fuzz"
  bride_build fuzz --target $targets
  bride_build release --target assets  # the image fuzzer's seeds
  for target in $targets; do
    out="$root/build/fuzz/$target"
    mkdir -p "$out/corpus" "$out/crashes"
    case $target in
      image_fuzz) seeds=$(find "$root/build/release/assets" -name '*.png' -size -4k 2>/dev/null | head -n 20 || true) ;;
      plist_fuzz) seeds=$(ls "$root"/tests/engine/widget/data/*.plist) ;;
      script_fuzz) seeds=$(ls "$root"/tests/scripts/*.sim) ;;
      *) seeds=$(ls "$root/tests/fuzz/seeds/$target"/* 2>/dev/null || true) ;;
    esac
    for seed in $seeds; do cp -n "$seed" "$out/corpus/"; done
    echo "== $target for ${seconds}s"
    (cd "$out" && SDL_AUDIODRIVER=dummy LP_NUM_THREADS=0 "$root/build/fuzz/tests/fuzz/$target" \
      -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=2048 -timeout=10 \
      -artifact_prefix="$out/crashes/" "$out/corpus") 2>&1 | tee "$out/last-run.log"
  done
  echo "== inputs a second"
  for target in $targets; do
    done_line=$(grep -o 'Done [0-9]* runs in [0-9]* second' "$root/build/fuzz/$target/last-run.log" || true)
    [ -n "$done_line" ] || continue
    read -r _ runs _ _ secs _ <<< "$done_line"
    echo "  $target: $runs inputs in $secs s, $((runs / (secs > 0 ? secs : 1))) a second"
  done
fi

# --- kill loop ----------------------------------------------------------------------------------
# A scripted session on one store is killed (SIGKILL) at a random moment, again and again. After each
# kill the store must open undamaged and hold, as ints, every value whose write had returned: the driver
# prints a `stats` line only after the `store` line before it has returned.
[ "$kills" -gt 0 ] || exit 0
bride_build release --target bride-sim
sim="$root/build/release/hosts/sim/bride-sim"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
store="$work/settings.db"
writes=300
# The session of run $1: each run writes values of its own, so that a write lost in one run cannot
# hide behind the same value an earlier run left.
session() {
  for i in $(seq 1 "$writes"); do
    printf 'store kill_Write%d %d\nstats\ntap 320 568\n' "$i" $(($1 * writes + i))
  done > "$work/session.sim"
}
session 0

fail() {
  echo "kill loop: run $1: $2" >&2
  echo "stderr of the check:" >&2
  cat "$work/check.err" >&2 || true
  exit 1
}

# How long a session takes here from its start to its last line (a restart, on a store of its own): the
# kills fall anywhere within that.
"$sim" --store "$work/timing.db" "$work/session.sim" > /dev/null
started=${EPOCHREALTIME/./}
last=$started
while IFS= read -r _; do last=${EPOCHREALTIME/./}; done < <("$sim" --store "$work/timing.db" "$work/session.sim")
span_ms=$(( (last - started) / 1000 + 1 ))

echo "== kill loop: $kills kills within ${span_ms} ms"
for run in $(seq 1 "$kills"); do
  session "$run"
  "$sim" --store "$store" "$work/session.sim" > "$work/out" 2> "$work/err" &
  pid=$!
  at=$(( (RANDOM * 32768 + RANDOM) % span_ms ))
  sleep "$((at / 1000)).$(printf '%03d' $((at % 1000)))"
  kill -KILL "$pid" 2> /dev/null || true
  wait "$pid" 2> /dev/null || true
  returned=$(grep -c '^{' "$work/out" || true)

  echo dump | "$sim" --store "$store" --start EngineTestScene > "$work/check.out" 2> "$work/check.err" ||
    fail "$run" "the store did not open after the kill"
  grep -q 'damaged' "$work/check.err" && fail "$run" "the store was damaged by the kill"
  dump=$(head -n 1 "$work/check.out")
  for i in $(seq 1 "$returned"); do
    value=$((run * writes + i))
    [[ "$dump" =~ \"kill_Write$i\":$value[,}] ]] ||
      fail "$run" "kill_Write$i (returned before the kill) is not the int $value"
  done
  [ $((run % 100)) -eq 0 ] && echo "  $run kills, the store held"
done
echo "kill loop: $kills kills, every store opened and held every returned write"

# --- the monkey with liveness (optional: SOAK_LIVENESS=K) ---------------------------------------
# Ten seeds x 100,000 events, the finisher's liveness check every K activity events and after every
# lifted finger; a soft-lock fails its seed and keeps its replay in build/asan/soak/.
if [ -n "${SOAK_LIVENESS:-}" ]; then
  echo "== monkey with liveness every $SOAK_LIVENESS events"
  SOAK_LIVENESS="$SOAK_LIVENESS" "$root/scripts/monkey_soak.sh" 100000 || exit 1
fi
