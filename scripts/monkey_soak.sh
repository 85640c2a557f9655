#!/usr/bin/env bash
# The monkey's soak, run apart from ./test: 100,000 random events on each of ten seeds under the
# address and undefined-behaviour sanitizers, a few seeds at a time.
#   scripts/monkey_soak.sh                 seeds 1 to 10, 100000 events each
#   scripts/monkey_soak.sh EVENTS SEED...  other counts and seeds
#   SOAK_PRESET=release scripts/monkey_soak.sh  the optimised build instead (about six times as fast)
#   SOAK_LIVENESS=K scripts/monkey_soak.sh  with the finisher's liveness check every K activity events and
#                                          after every lifted finger (a soft-lock fails the seed)
# Each run prints its JSON line; a failed run keeps its replay in build/<preset>/soak/ (replay it with
# the bride-sim line at the top of the file). Exit status 0 only when every run passed.
# SOAK_JOBS sets how many seeds run at once (at most four unless asked).
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/setup.sh"

events=${1:-100000}
[ $# -gt 0 ] && shift
seeds=("$@")
[ ${#seeds[@]} -eq 0 ] && seeds=(1 2 3 4 5 6 7 8 9 10)

bride_install_missing
preset=${SOAK_PRESET:-asan}
bride_build "$preset" --target bride-sim
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/scripts/lsan.supp:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export SDL_AUDIODRIVER=dummy LP_NUM_THREADS=0

out="$root/build/$preset/soak"
mkdir -p "$out"
jobs=${SOAK_JOBS:-$(( $(nproc 2>/dev/null || echo 2) > 4 ? 4 : $(nproc 2>/dev/null || echo 2) ))}

one() {
  local seed=$1 replay="$out/replay-$1.sim" log="$out/seed-$1.log"
  local live=()
  [ -n "${SOAK_LIVENESS:-}" ] && live=(--liveness "$SOAK_LIVENESS")
  if "$root/build/$preset/hosts/sim/bride-sim" --monkey "$events" --seed "$seed" --monkey-replay "$replay" "${live[@]}" \
      >"$out/seed-$seed.json" 2>"$log"; then
    rm -f "$replay" "$log"
    cat "$out/seed-$seed.json"
  else
    echo "seed $seed FAILED (exit $?): replay $replay, log $log"
    grep -m3 "^monkey:\|ERROR: \|runtime error" "$log"
    return 1
  fi
}

start=$(date +%s)
failed=0
running=0
for seed in "${seeds[@]}"; do
  one "$seed" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n || failed=1
    running=$((running - 1))
  fi
done
while [ "$running" -gt 0 ]; do
  wait -n || failed=1
  running=$((running - 1))
done
echo "soak ($preset): ${#seeds[@]} seeds x $events events in $(( $(date +%s) - start )) s: $([ $failed = 0 ] && echo passed || echo FAILED)"
exit $failed
