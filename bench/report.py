#!/usr/bin/env python3
"""Runs the benchmarks and writes the table of bench/README.md (between its table markers).

    python3 bench/report.py build/release [--before OTHER_BENCH_DIR] [--repetitions 9] [--save FILE]

Every figure is the median of the repetitions, each a run of the program (real time; GL frames end with
a pixel read back, so the GPU's work is inside them). With --before, the same benchmarks of another build
(say one of main) run in turns with these, run by run, and the table gives both and their ratio.
"""
import argparse
import json
import os
import re
import subprocess
import sys
import tempfile

# Programs and their arguments: the whole game drawn every frame takes a minute a run, so it is run apart;
# logic only, the median of five in one process (the first play of a process also starts GL).
BENCHES = [("scene_bench", []), ("render_bench", []), ("face_spa_bench", []), ("engine_frame_bench", []),
           ("startup_bench", []), ("store_bench", []), ("playthrough_bench", ["--benchmark_filter=LogicOnly", "--benchmark_repetitions=5"]),
           ("driver_process_bench", [])]
BEGIN, END = "<!-- table begin -->", "<!-- table end -->"


def run_once(exe, args):
    """One run of a benchmark program: results by name, each a dict of real_time (ms) and counters."""
    out = {}
    with tempfile.NamedTemporaryFile(suffix=".json") as f:
        subprocess.run([exe, *args, "--benchmark_out_format=json", f"--benchmark_out={f.name}"],
                       check=True, stdout=subprocess.DEVNULL, env={**os.environ, "SDL_AUDIODRIVER": "dummy"})
        data = json.load(open(f.name))
    for b in data["benchmarks"]:
        # Names as registered: without the timing suffixes the library adds.
        name = re.sub(r"/(real_time|manual_time|iterations:\d+|repeats:\d+)", "", b["name"])
        scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b.get("time_unit", "ns")]
        entry = {k: v for k, v in b.items() if isinstance(v, (int, float))}
        entry["ms"] = b["real_time"] * scale
        out[name] = entry
    return out


def median(values):
    values = sorted(values)
    n = len(values)
    return values[n // 2] if n % 2 else (values[n // 2 - 1] + values[n // 2]) / 2


def run(dirs, repetitions):
    """Medians by build, then by benchmark name. The builds take turns, run by run, so that a change in the
    shared machine's load falls on both alike."""
    runs = [dict() for _ in dirs]
    for bench, args in BENCHES:
        exes = [os.path.join(d, bench) for d in dirs]
        if not all(os.path.exists(e) for e in exes):
            print(f"skipping {bench}: not built in every folder", file=sys.stderr)
            continue
        for _ in range(repetitions):
            for i, exe in enumerate(exes):
                for name, entry in run_once(exe, args).items():
                    runs[i].setdefault(name, []).append(entry)
    return [{name: {k: median([e[k] for e in entries if k in e]) for k in entries[0]} for name, entries in r.items()}
            for r in runs]


def fmt(v, digits):
    if v is None:
        return "–"
    return f"{v:.{digits}f}"


class Table:
    def __init__(self, after, before):
        self.after, self.before = after, before
        self.lines = []

    def value(self, results, name, key):
        entry = results.get(name) if results else None
        return entry.get(key) if entry else None

    def cell(self, name, key, digits):
        a = self.value(self.after, name, key)
        if self.before is None:
            return fmt(a, digits)
        b = self.value(self.before, name, key)
        ratio = f" ({a / b:.2f}×)" if a is not None and b else ""
        return f"{fmt(b, digits)} → {fmt(a, digits)}{ratio}"

    def header(self, *columns):
        self.lines += ["", "| " + " | ".join(columns) + " |", "|" + "---|" * len(columns)]

    def row(self, *cells):
        self.lines.append("| " + " | ".join(cells) + " |")


def build(after, before):
    t = Table(after, before)
    scenes = sorted(n.split("/", 1)[1] for n in after if n.startswith("BM_EnterScene/"))
    t.lines.append("Per scene (at rest: after 12 s; busiest: the largest figure of any frame on the way). Overdraw is "
                   "the area of every quad drawn over the screen's area. The least draw calls are those its pages, "
                   "blends, programs and targets force where the drawing order allows (scene_bench says how they are "
                   "counted).")
    t.header("scene", "enter (ms)", "draw calls rest / busiest", "least calls rest / busiest", "quads rest / busiest",
             "overdraw rest / busiest", "texture MB rest / busiest")
    for s in scenes:
        n = f"BM_EnterScene/{s}"
        t.row(s, t.cell(n, "ms", 1), t.cell(n, "rest_calls", 0) + " / " + t.cell(n, "busy_calls", 0),
              t.cell(n, "rest_least_calls", 0) + " / " + t.cell(n, "busy_least_calls", 0),
              t.cell(n, "rest_quads", 0) + " / " + t.cell(n, "busy_quads", 0),
              t.cell(n, "rest_overdraw", 2) + " / " + t.cell(n, "busy_overdraw", 2),
              t.cell(n, "rest_textureMB", 1) + " / " + t.cell(n, "busy_textureMB", 1))
    t.header("work", "median", "unit")
    rows = [
        ("paint stroke, 1,000 DOT.png erase stamps, ours (the game's stroke painter)", "BM_Gles_DotStroke/painter", "ms", 2, "ms"),
        ("paint stroke, 1,000 DOT.png erase stamps, ours (prepared sprites where they fall)", "BM_Gles_DotStroke/sprites", "ms", 2, "ms"),
        ("paint stroke, the same stamps, SDL_Renderer software", "BM_Sdl_DotStroke/software", "ms", 2, "ms"),
        ("the same, SDL with the dot scaled once beforehand", "BM_Sdl_DotStroke/software_presized", "ms", 2, "ms"),
        ("40 full-screen sprites, 1 texture, ours", "BM_Gles_FullScreenSprites/1", "ms", 2, "ms"),
        ("40 full-screen sprites, 1 texture, SDL_Renderer software", "BM_Sdl_FullScreenSprites/software/1", "ms", 2, "ms"),
        ("face spa: one painting move of 40 units", "BM_PaintMove40Units", "ms", 3, "ms"),
        ("face spa: one shower frame, 20 drops falling", "BM_ShowerFrameAllDropsFalling", "ms", 3, "ms"),
        ("first start on a fresh store, to the first frame", "BM_FirstStartOnFreshStore", "ms", 2, "ms"),
        ("the same, drawn: EGL context, uploads, the GPU done", "BM_FirstStartOnFreshStoreDrawn", "ms", 2, "ms"),
        ("first launch's 800 store writes, our store", "BM_OurStore_FirstLaunch", "ms", 2, "ms"),
        ("the same writes, SQLite's default mode", "BM_RollbackJournalFull_FirstLaunch", "ms", 2, "ms"),
        ("one later store write, our store (synced)", "BM_OurStore_OneLaterWrite", "ms", 3, "ms"),
        ("the same write, WAL without a sync", "BM_WalNormal_OneLaterWrite", "ms", 3, "ms"),
        ("one frame of 500 animated sprites, null render", "BM_EngineFrame500Sprites", "ms", 3, "ms"),
        ("one frame of 10,000 animated sprites, logic only", "BM_EngineFrame10000SpritesLogicOnly", "ms", 3, "ms"),
        ("driver, 10 min session without drawing", "BM_DriverSession/render:0/seconds:600", "game_s_per_wall_s", 0, "game s / wall s"),
        ("driver, 1 min session drawing every frame", "BM_DriverSession/render:1/seconds:60", "game_s_per_wall_s", 0, "game s / wall s"),
        ("driver as a process, a 10 min face-spa session, start included", "BM_DriverProcessFaceSpa600s", "game_s_per_wall_s", 0, "game s / wall s"),
        ("driver as a process, the whole-game play-through's peak memory", "BM_DriverProcessWholeGame", "peak_MB", 1, "MB"),
        ("whole-game play-through, logic only", "BM_WholeGameLogicOnly_median", "ms", 0, "ms"),
        ("the same, game seconds per wall second", "BM_WholeGameLogicOnly_median", "game_s_per_wall_s", 0, "game s / wall s"),
    ]
    for what, name, key, digits, unit in rows:
        t.row(what, t.cell(name, key, digits), unit)
    return "\n".join(t.lines) + "\n"


def main():
    p = argparse.ArgumentParser()
    p.add_argument("bench_dir", help="the build folder (its bench/ holds the programs) or the bench folder")
    p.add_argument("--before", help="another build's bench folder, run alongside for before → after")
    p.add_argument("--repetitions", type=int, default=9)
    p.add_argument("--save", help="also keep the medians in this JSON file")
    p.add_argument("--load", help="write the table from medians kept by --save, running nothing")
    p.add_argument("--readme", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "README.md"))
    args = p.parse_args()
    bench_dir = args.bench_dir
    if os.path.isdir(os.path.join(bench_dir, "bench")):
        bench_dir = os.path.join(bench_dir, "bench")
    if args.load:
        saved = json.load(open(args.load))
        before, after = saved["before"], saved["after"]
    else:
        results = run([bench_dir] + ([args.before] if args.before else []), args.repetitions)
        after, before = results[0], results[1] if args.before else None
        if args.save:
            json.dump({"before": before, "after": after}, open(args.save, "w"), indent=1)
    table = build(after, before)
    text = open(args.readme).read() if os.path.exists(args.readme) else f"# Benchmarks\n\n{BEGIN}\n{END}\n"
    head, rest = text.split(BEGIN, 1)
    tail = rest.split(END, 1)[1]
    open(args.readme, "w").write(f"{head}{BEGIN}\n{table}{END}{tail}")
    print(table)


if __name__ == "__main__":
    main()
