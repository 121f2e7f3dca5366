#!/usr/bin/env python3
"""Reads what bench/run.sh measured in DIR and prints every row, with its
target and whether it was met; with --doc FILE, writes the rows into FILE's
tables too (docs/performance.md), each between its markers

    <!-- bench:NAME -->  ...  <!-- /bench:NAME -->

(NAME: when, startup, desktop, cues, sets, web, engines, lighthouse,
slow-link, windows, release), so that every figure in a table is one that
this run printed, on the date and machine that the `when` block names.
Rows from a script of bench/hooks/ come from DIR/NAME.rows, one JSON object
a line: {"table", "what", "figure", "target", "met", "note"}."""
import datetime
import glob
import json
import os
import platform
import re
import statistics
import subprocess
import sys

args = sys.argv[1:]
doc = None
if "--doc" in args:
    i = args.index("--doc")
    doc = args[i + 1]
    del args[i:i + 2]
out = args[0]


def path(name):
    return os.path.join(out, name)


def callgrind_total(name):
    try:
        with open(path(name)) as f:
            for line in f:
                if line.startswith(("totals:", "summary:")):
                    return int(line.split()[1])
    except FileNotFoundError:
        pass
    return None


def pairs(name):
    rows = []
    try:
        with open(path(name)) as f:
            for line in f:
                if "=" in line:
                    rows.append({k: float(v) for k, v in (w.split("=", 1) for w in line.split())})
    except FileNotFoundError:
        pass
    return rows


def merged(name):
    return {k: v for r in pairs(name) for k, v in r.items()}


def median(name, key):
    values = [r[key] for r in pairs(name) if key in r]
    return statistics.median(values) if values else None


def fmt(v, unit="", digits=0):
    if v is None:
        return "n/a"
    return f"{v:,.{digits}f}{unit}"


TABLES = ["startup", "desktop", "cues", "sets", "web", "engines", "lighthouse", "slow-link", "windows", "release"]
rows = []  # dicts: table, what, figure, target, met (True, False or None), note


def row(table, what, figure, note="", target="", met=None):
    rows.append({"table": table, "what": what, "figure": figure, "target": target, "met": met, "note": note})


def at_most(value, limit):
    return None if value is None else value <= limit


# --- start-up, size, memory -------------------------------------------------
game_i = [callgrind_total(f"startup-game-{k}.cg.1") for k in (1, 2)]
floor_i = [callgrind_total(f"startup-floor-{k}.cg.1") for k in (1, 2)]
minute = [callgrind_total(f"minute-{k}.cg") for k in (1, 2)]


def spread(values):
    v = [x for x in values if x]
    return f"two runs differ by {100 * (max(v) - min(v)) / min(v):.3f} %" if len(v) == 2 else ""


if game_i[0] and floor_i[0]:
    ratio = game_i[0] / floor_i[0]
    row("startup", "start-up to first frame, instructions (callgrind)", fmt(ratio, " ×", 2),
        f"{game_i[0] / 1e6:.2f} M, floor {floor_i[0] / 1e6:.2f} M; game {spread(game_i)}, floor {spread(floor_i)}",
        "≤ 1.4 ×", at_most(ratio, 1.4))
game_2x = callgrind_total("startup-game-2x.cg.1")
if game_2x and game_i[0]:
    ratio = game_2x / game_i[0]
    row("startup", "start-up to first frame at twice the size, instructions", fmt(ratio, " ×", 2),
        f"{game_2x / 1e6:.2f} M against the 1:1 start's {game_i[0] / 1e6:.2f} M", "≤ 1.5 ×", at_most(ratio, 1.5))
g, fl = median("startup-game.txt", "frame_us"), median("startup-floor.txt", "frame_us")
if g and fl:
    runs = len(pairs("startup-game.txt"))
    row("startup", "start-up to first frame, wall (Xvfb -noreset)", fmt(g / fl, " ×", 2),
        f"{g / 1000:.1f} ms, floor {fl / 1000:.1f} ms; medians of {runs} each, interleaved", "≤ 1.3 ×",
        at_most(g / fl, 1.3))
gl = max((r.get("gl", 0) for r in pairs("startup-game.txt")), default=None)
fonts = max((r.get("fonts", 0) for r in pairs("startup-game.txt")), default=None)
if gl is not None:
    row("startup", "libraries mapped at the first frame",
        f"OpenGL {'yes' if gl else 'no'}, fonts {'yes' if fonts else 'no'}", "sound and pads come up after it",
        "no OpenGL, no fonts", not gl and not fonts)
mg, mga, mf = (median(n, "maxrss_kb") for n in ("memory-game.txt", "memory-game-audio.txt", "memory-floor.txt"))
if mg and mf:
    row("startup", "peak memory, game, no sound card (SDL's real back-ends tried, none opened)",
        fmt(mg / 1024, " MB", 1), f"floor {mf / 1024:.1f} MB; 1.5 s after the first frame, median of 3; "
        "the back-ends' libraries are loaded to be tried", "≤ 1.6 × the floor", at_most(mg / mf, 1.6))
    if mga:
        row("startup", "peak memory, game, sound device open (SDL's dummy driver)", fmt(mga / 1024, " MB", 1),
            f"floor {mf / 1024:.1f} MB: {mga / mf:.2f} ×", "≤ 1.6 × the floor", at_most(mga / mf, 1.6))
size = median("program-size.txt", "bytes")
if size:
    row("startup", "the program, stripped", fmt(size / 1e6, " MB", 2), "every picture set built in")
size = median("package-size.txt", "bytes")
if size:
    row("startup", "the .deb", fmt(size / 1e6, " MB", 2), "", "< 5 MB", size < 5e6)
if minute[0]:
    row("startup", "a scripted minute of play through the replay tool", fmt(minute[0] / 1e6, " M instructions", 2),
        spread(minute))

# --- the desktop loop: micro rows, instructions, latency, CPU, pads ----------
try:
    with open(path("micro.json")) as f:
        bench = json.load(f)["benchmarks"]
except FileNotFoundError:
    bench = []
runs_of = {}
for b in bench:
    if b.get("run_type", "iteration") != "iteration":
        continue
    runs_of.setdefault(b["run_name"].split("/")[0], []).append(b)
for name, what in [
    ("ClockReadAlone", "two clock reads (in each row timed alone below)"),
    ("TickWithNothingToDo", "tick with nothing to do"),
    ("StepMovingThreeFoods", "step moving three foods, timed alone"),
    ("CatchAtATick", "catch at a tick, timed alone"),
    ("KeyPressDuringPlay", "key press during play, handler, timed alone"),
    ("ComposeAStepsDirtyRectangles", "compose a step's dirty rectangles"),
    ("ComposeTheFullWindow", "compose the full window"),
    ("KeyPressHandledAndRepainted", "key press handled, composed and pushed (headless)"),
]:
    reps = runs_of.get(name)
    if not reps:
        continue
    t = sorted(r["real_time"] for r in reps)  # ns
    # Allocations in each run, over all its operations: a buffer that grows
    # once, at the first operation, is one in a million, not one per operation.
    made = max(round(r.get("allocs/op", 0.0) * r["iterations"]) for r in reps)
    ops = min(r["iterations"] for r in reps)
    note = f"median of {len(t)} runs, runs {t[0]:,.0f} to {t[-1]:,.0f} ns"
    if name != "ClockReadAlone":
        note += f"; at most {made} allocations in a run of {ops:,} or more operations"
    row("desktop", what, fmt(statistics.median(t), " ns"), note,
        "" if name == "ClockReadAlone" else "no allocation per operation",
        None if name == "ClockReadAlone" else made <= 1)

ops = {}
for name in sorted(glob.glob(path("ops.cg.*"))):
    with open(name) as f:
        text = f.read()
    trigger = re.search(r"Client Request: (\S+)", text)
    total = re.search(r"^(?:totals|summary): (\d+)", text, re.M)
    if trigger and total:
        ops[trigger.group(1)] = int(total.group(1)) / 1000
for key, what, limit in [
    ("tick-nothing-to-do", "instructions: tick with nothing to do", None),
    ("step-moving-three-foods", "instructions: step moving three foods", None),
    ("catch-at-a-tick", "instructions: catch at a tick", None),
    ("key-handler", "instructions: key press during play, handler", None),
    ("compose-step-rects", "instructions: compose a step's dirty rectangles", 30000),
    ("compose-full-window", "instructions: compose the full window", 250000),
    ("key-handled-and-repainted", "instructions: key press handled, composed and pushed", None),
]:
    v = ops.get(key)
    if v is None:
        continue
    row("desktop", what, fmt(v, "", 0 if v >= 1000 else 1),
        "callgrind, mean of 1000; a preparation, where one is needed, not counted",
        f"≤ {limit:,}" if limit else "", at_most(v, limit) if limit else None)

def rounds_ratio(games, plains, key):
    """The median of the rounds' ratios (the game's round against the plain
    loop's round beside it), and the lowest and highest of them."""
    r = sorted(g[key] / p[key] for g, p in zip(games, plains) if p.get(key))
    return (statistics.median(r), r[0], r[-1]) if r else (None, None, None)


lat, plain = pairs("latency.txt"), pairs("latency-plain.txt")
if lat and plain:
    ratio, low, high = rounds_ratio(lat, plain, "median_us")
    g_us = statistics.median(r["median_us"] for r in lat)
    p_us = statistics.median(r["median_us"] for r in plain)
    row("desktop", "key press to repaint on screen (Xvfb)", fmt(ratio, " ×", 2),
        f"the game {g_us:.0f} µs (its cook), a plain SDL loop {p_us:.0f} µs (its square), medians of the rounds' "
        f"medians; the median of {len(lat)} interleaved rounds' ratios, rounds {low:.2f} to {high:.2f} ×; "
        f"{sum(r['answered'] for r in lat):.0f} and {sum(r['answered'] for r in plain):.0f} presses, "
        f"{sum(r['in_pause'] for r in lat):.0f} in a blocking pause left out", "≤ 1.1 × the plain loop",
        at_most(ratio, 1.1))
for name, who in (("push-game.txt", "the game"), ("push-plain.txt", "the plain loop")):
    stamps = pairs(name)
    if stamps:
        row("desktop", f"of a key press to the screen, in {who}: its key to its push / the push",
            f"{statistics.median(r['to_push_us'] for r in stamps):.1f} / {statistics.median(r['push_us'] for r in stamps):.0f} µs",
            f"medians of {len(stamps)} presses; {statistics.median(r['rects'] for r in stamps):.0f} rectangle(s), "
            f"{statistics.median(r['pixels'] for r in stamps):,.0f} pixels pushed; SDL's wait and push timed from "
            "inside (bench/push_stamps.cpp)")

cues_made = merged("cues.txt")
closes = f"; the device closes after {cues_made['close_after_ms'] / 1000:g} s of silence" if "close_after_ms" in cues_made else ""
for name, label, limit in (("idle.txt", "no sound card", 2.5), ("idle-audio.txt", "sound device open", 1.3)):
    runs = pairs(name)
    if not runs:
        continue
    for key, phase in (("before_game_pct", "before the first game"), ("paused_pct", "paused")):
        v = sorted(r[key] for r in runs)
        row("desktop", f"CPU {phase}, {label}", fmt(statistics.median(v), " %", 3),
            f"over 10 s, the process's CPU clock; median of {len(v)} rounds, {v[0]:.3f} to {v[-1]:.3f} %"
            + (closes if limit < 2 else ""), "≤ 0.1 %", at_most(statistics.median(v), 0.1))
    r = sorted(x["playing_pct"] / x["ticker_pct"] for x in runs if x["ticker_pct"] > 0)
    ratio = statistics.median(r) if r else None
    row("desktop", f"CPU playing, {label}", fmt(ratio, " ×", 2),
        f"{statistics.median(x['playing_pct'] for x in runs):.3f} % against a plain 50 ms loop "
        f"{statistics.median(x['ticker_pct'] for x in runs):.3f} %"
        + (", the loop holding the same device" if limit < 2 else "")
        + f"; both over the same 10 s, the process's CPU clock; the median of {len(r)} rounds' ratios"
        + (f", {r[0]:.2f} to {r[-1]:.2f} ×" if r else ""),
        f"≤ {limit} × the plain loop", at_most(ratio, limit))

pad = merged("pad.txt")
if pad:
    row("desktop", "wake-ups of a waiting game, no pad", fmt(pad["nopad_wakeups_per_s"], " /s", 1),
        f"CPU {pad['nopad_cpu_pct']:.3f} %, over 5 s", "0", pad["nopad_wakeups_per_s"] < 0.5)
    row("desktop", "wake-ups of a waiting game, a pad without a node (SDL's virtual pad)",
        fmt(pad["pad_wakeups_per_s"], " /s", 1),
        f"CPU {pad['pad_cpu_pct']:.3f} %, over 10 s; read every 19 ms", "about 53 /s",
        at_most(pad["pad_wakeups_per_s"], 60))
    row("desktop", "pad press to the game's handler (virtual pad)", fmt(pad["median_us"] / 1000, " ms", 1),
        f"median of {pad['presses']:.0f}, 90th centile {pad['p90_us'] / 1000:.1f} ms, at most "
        f"{pad['max_us'] / 1000:.1f} ms", "≤ 20 ms", at_most(pad["max_us"] / 1000, 20))
node = merged("node.txt")
if node:
    row("desktop", "a pad with a device node, untouched: the node watch's wake-ups",
        fmt(node["idle_wakeups_per_s"], " /s", 1), f"over 3 s, over a pipe; {node['idle_calls_per_s']:.1f} calls /s",
        "0", node["idle_wakeups_per_s"] < 0.5)
    row("desktop", "the node watch's calls, input every 1 ms", fmt(node["stream_calls_per_s"], " /s", 1),
        f"its thread waking {node['stream_wakeups_per_s']:.0f} /s", "≤ 200 /s", at_most(node["stream_calls_per_s"], 200))
    row("desktop", "input on a node to the watch's call", fmt(node["median_us"], " µs"),
        f"median of {node['presses']:.0f}, 90th centile {node['p90_us']:.0f} µs, at most {node['max_us']:.0f} µs")

# --- cue latency and what a buffer costs --------------------------------------
cue_rows = [r for r in pairs("cues.txt") if "median_ms" in r]
game_samples = max((r["samples"] for r in cue_rows if r.get("game")), default=None)
for r in sorted(cue_rows, key=lambda r: -r["samples"]):
    own = r.get("game")
    row("cues", f"a cue asked for to its first samples handed to the device, {r['samples']:.0f}-sample buffer"
        + (" (the game's)" if own else ""), fmt(r["p90_ms"], " ms", 1),
        f"90th centile; median {r['median_ms']:.1f} ms, at most {r['max_ms']:.1f} ms, {r['cues']:.0f} cues; "
        f"in play the process wakes {r['wakeups_per_s']:.0f} /s, CPU {r['cpu_pct']:.2f} %",
        "≤ 15 ms" if own else "", at_most(r["p90_ms"], 15) if own else None)
    if own and r.get("reopened"):
        row("cues", "the same, the device closed (reopened for the cue)", fmt(r["reopened_median_ms"], " ms", 1),
            f"median of {r['reopened']:.0f}")

# --- the larger sets' cases ---------------------------------------------------
for name, where in (("case-native.txt", "natively"), ("case-wasm.txt", "as WebAssembly in node")):
    for r in pairs(name):
        row("sets", f"the {r['factor']:.0f}× set's case finished at load, {where}", fmt(r["case_ms"], " ms", 1),
            f"from its file without the grain ({r['bytes'] / 1024:.1f} KB); median of 15, fastest "
            f"{r['fastest_ms']:.1f} ms")

# --- the web edition in Chromium ----------------------------------------------
web = merged("web.txt")
if web:
    weight = web["page_gzip_bytes"] / 1024
    row("web", "page weight, gzipped", fmt(weight, " KB", 1),
        f"HTML {web['html'] / 1024:.1f} + start-up picture {web['start_up'] / 1024:.1f} + script "
        f"{web['script'] / 1024:.1f} + module {web['module'] / 1024:.1f} + cues {web['cue_bytes'] / 1024:.1f} KB",
        "≤ 200 KB", at_most(weight, 200))
    row("web", "the module, kelda.wasm", fmt(web["module_bytes"] / 1024, " KB", 1), "as served, uncompressed")
    for r in pairs("web.txt"):
        if "set_bytes" in r:
            row("web", f"the {r['set']:.0f}× picture set", fmt(r["set_bytes"], " B"),
                f"of which its case {r['case_bytes']:,.0f} B; fetched only at a factor that uses it")
    if "picture_ratio" in web:
        row("web", "first paint: the start-up picture shown", fmt(web["picture_ratio"], " ×", 2),
            f"{web['picture_ms']:.1f} ms, a floor page of one PNG of the same bytes {web['floor_picture_ms']:.1f} ms; "
            f"the picture's load, then the next animation frame; median of {web['first_runs']:.0f} rounds' ratios, "
            "first visits, interleaved" + (f"; the picture asked for at {web['picture_asked_ms']:.1f} ms, its last "
            f"byte in at {web['picture_in_ms']:.1f}, loaded at {web['picture_load_ms']:.1f} (the floor's "
            f"{web['floor_picture_asked_ms']:.1f}, {web['floor_picture_in_ms']:.1f}, {web['floor_picture_load_ms']:.1f})"
            if "picture_asked_ms" in web else ""), "≤ 1.1 ×", at_most(web["picture_ratio"], 1.1))
        row("web", "the module's first canvas frame shown", fmt(web["canvas_ratio"], " ×", 2),
            f"{web['canvas_ms']:.1f} ms, the floor page's put {web['floor_canvas_ms']:.1f} ms; the first put, then "
            f"the next animation frame; median of {web['first_runs']:.0f} rounds' ratios", "≤ 1.2 ×",
            at_most(web["canvas_ratio"], 1.2))
    if "click_handled_ms" in web:
        row("web", "a click on GAME sent as soon as a picture is up, handled", fmt(web["click_handled_ms"], " ms", 1),
            f"sent at {web['click_sent_ms']:.1f} ms after navigation, the press drawn; median of {web['runs']:.0f}")
    row("web", "start-up picture shown, a later visit (files from the service worker)", fmt(web["kept_ms"], " ms", 1),
        "median")
    row("web", "start-up picture shown, kelda.html from disk", fmt(web["single_ms"], " ms", 1),
        f"the single file, {web['single_bytes'] / 1e6:.2f} MB, opened as file://; median")
    for key, what in (("waiting_pct", "before the first game"), ("paused_pct", "paused")):
        row("web", f"script and layout, {what}", fmt(web[key], " %", 4), "of wall time, 10 s", "≤ 0.1 %",
            at_most(web[key], 0.1))
    if "pad_waiting_pct" in web:
        floor = (f"; read every {web['pad_read_every_ms']:.0f} ms, and a page that only reads the same pad as "
                 f"often costs {web['pad_floor_pct']:.4f} % itself" if "pad_floor_pct" in web else "")
        row("web", "script and layout, a pad connected, before the first game", fmt(web["pad_waiting_pct"], " %", 4),
            "of wall time, 10 s, a scripted pad at rest" + floor, "≤ 0.1 %", at_most(web["pad_waiting_pct"], 0.1))
        if "pad_start_ms" in web:
            row("web", "a pad's Start, waiting, to the game started", fmt(web["pad_start_max_ms"], " ms", 1),
                f"the slowest of {web['pad_starts']:.0f}, median {web['pad_start_ms']:.1f} ms", "≤ 100 ms",
                at_most(web["pad_start_max_ms"], 100))
        row("web", "script and layout, a pad connected, playing", fmt(web["pad_playing_pct"], " %", 3),
            "of wall time, 10 s")
    ratio = web["playing_pct"] / web["plain_pct"] if web["plain_pct"] > 0 else None
    row("web", "script and layout, playing", fmt(ratio, " ×", 2),
        f"{web['playing_pct']:.3f} % against a plain page repainting every 50 ms {web['plain_pct']:.3f} %",
        "≤ 2.5 ×", at_most(ratio, 2.5))
    row("web", "key press to canvas update, within the key's task", fmt(web["key_median_ms"] * 1000, " µs"),
        f"median of {web['same_task']:.0f} of {web['presses']:.0f} presses (the rest fell in a pause), "
        f"slowest {web['key_max_ms']:.2f} ms", "≤ 1 ms", at_most(web["key_median_ms"], 1))
    if "cue_ms" in web:
        row("web", "a cue started (AudioBufferSourceNode.start) to its sound out", fmt(web["cue_ms"], " ms", 1),
            f"median of {web['cues']:.0f}: the wait for a suspended context to run, median "
            f"{web['cue_resume_ms']:.1f} ms, and the context's own latency, base {web['cue_base_ms']:.1f} + output "
            f"{web['cue_output_ms']:.1f} ms (latencyHint 'interactive'); Chromium headless, no sound card")

# --- each browser engine ------------------------------------------------------
try:
    with open(path("engines.txt")) as f:
        engines = [dict(w.split("=", 1) for w in line.split()) for line in f if line.strip()]
except FileNotFoundError:
    engines = []
for e in engines:
    name, n = e["engine"], {k: float(v) for k, v in e.items() if k != "engine"}
    if "picture_ratio" in n:
        row("engines", f"{name}: first paint, the start-up picture shown", fmt(n["picture_ratio"], " ×", 2),
            f"{n['picture_ms']:.1f} ms, floor {n['floor_picture_ms']:.1f} ms; median of {n['runs']:.0f} rounds' ratios",
            "≤ 1.1 ×", at_most(n["picture_ratio"], 1.1))
        row("engines", f"{name}: the module's first canvas frame shown", fmt(n["canvas_ratio"], " ×", 2),
            f"{n['canvas_ms']:.1f} ms, floor {n['floor_canvas_ms']:.1f} ms; median of {n['runs']:.0f} rounds' ratios",
            "≤ 1.2 ×", at_most(n["canvas_ratio"], 1.2))
    ratio = n["playing_cpu_pct"] / n["plain_cpu_pct"] if n["plain_cpu_pct"] > 0 else None
    row("engines", f"{name}: CPU playing", fmt(ratio, " ×", 2),
        f"{n['playing_cpu_pct']:.2f} % against the plain page's {n['plain_cpu_pct']:.2f} %; the browser's whole "
        f"process tree over {n['window_s']:.0f} s" + ("" if n["still_playing"] else "; the game was over before the end"),
        "≤ 2.5 ×", at_most(ratio, 2.5))

# --- Lighthouse -------------------------------------------------------------
lh, below = {}, []
try:
    with open(path("lighthouse.txt")) as f:
        for line in f:
            if line.startswith("below "):
                below.append(line.split(" ", 2)[2].strip())
            else:
                lh.update(w.split("=", 1) for w in line.split())
except FileNotFoundError:
    pass
if lh:
    how = (f"Lighthouse {lh['lighthouse']}, {lh['form']} {lh['screen'].replace('x', ' × ')}, "
           f"{lh['throttling']}d throttling, median of {lh['runs']} loads")
    row("lighthouse", "first contentful paint, simulated", fmt(float(lh["fcp_ms"]), " ms"),
        f"{how}; as loaded, unthrottled, {lh['observed_fcp_ms']} ms")
    if lh["tbt_ms"] == "none":
        row("lighthouse", "total blocking time (worked out from its record)", fmt(float(lh["observed_blocking_ms"]), " ms"),
            f"Lighthouse gives none ({lh['tbt_error']}); the tasks after the first paint, unthrottled, the longest "
            f"{lh['longest_task_ms']} ms")
    else:
        row("lighthouse", "total blocking time", fmt(float(lh["tbt_ms"]), " ms"), how)
    row("lighthouse", "cumulative layout shift", fmt(float(lh["cls"]), "", 3), "")
    row("lighthouse", "total byte weight", fmt(float(lh["bytes"]) / 1024, " KB", 1),
        "everything the load fetched, uncompressed as the bench's server sends it")
    score = lambda k: None if lh[k] == "none" else float(lh[k]) * 100
    a, bp = score("accessibility"), score("best_practices")
    row("lighthouse", "accessibility / best practices", f"{fmt(a)} / {fmt(bp)}",
        "below 1: " + ("; ".join(below) or "no audit") +
        ("; no performance score (it needs a largest contentful paint)" if lh["performance"] == "none"
         else f"; performance {fmt(score('performance'))}"), "≥ 95", a is not None and bp is not None and min(a, bp) >= 95)

# --- on a slow link -----------------------------------------------------------
slow = merged("slow-link.txt")
if "slow_sharp_ms" in slow:
    row("slow-link", "the link's own check: 400,000 B on a new connection", fmt(slow["check_alone_ms"], " ms"),
        f"the model {slow['check_alone_model_ms']:,.0f} ms; two 200,000 B at once {slow['check_shared_ms']:,.0f} ms, "
        f"the model {slow['check_shared_model_ms']:,.0f} ms")
    row("slow-link", "first paint (first contentful paint)", fmt(slow["slow_fcp_ms"], " ms"),
        f"HTTP/2, median of {slow['slow_runs']:.0f}, factor {slow['factor']:.0f} at {slow['viewport_w']:.0f} × "
        f"{slow['viewport_h']:.0f}")
    row("slow-link", "first frame whole (the start-up picture, or the module's frame if sooner)",
        fmt(slow["slow_first_frame_ms"], " ms"),
        f"the module's own first frame {slow['slow_module_frame_ms']:,.0f} ms, the module in at "
        f"{slow['slow_wasm_end_ms']:,.0f} ms")
    row("slow-link", "sharp picture (the 3× set's, read back)", fmt(slow["slow_sharp_ms"], " ms"),
        f"runs {slow['slow_sharp_min_ms']:,.0f} to {slow['slow_sharp_max_ms']:,.0f} ms; the case asked at "
        f"{slow['slow_case_start_ms']:,.0f}, in at {slow['slow_case_end_ms']:,.0f} ms; "
        f"{slow['slow_bytes_to_sharp'] / 1024:,.0f} KB and {slow['slow_requests_to_sharp']:.0f} requests by then",
        "≤ 2,200 ms", at_most(slow["slow_sharp_ms"], 2200))
    if "slow_h1_sharp_ms" in slow:
        row("slow-link", "the same over HTTP/1.1: sharp picture", fmt(slow["slow_h1_sharp_ms"], " ms"),
            f"first frame whole {slow['slow_h1_first_frame_ms']:,.0f} ms; up to 6 connections, one request at a "
            f"time on each; median of {slow['slow_h1_runs']:.0f}")
        if "slow_h1_fcp_ms" in slow:
            row("slow-link", "the same over HTTP/1.1: first paint", fmt(slow["slow_h1_fcp_ms"], " ms"), "")

# --- the web edition for every screen (bench/web/every_player.js) -------------
every = merged("every-player.txt")
if "phone_slow_sharp_ms" in every:
    row("slow-link", "sharp picture on a phone held sideways (844 × 390 at 3, the 4× set's, read back)",
        fmt(every["phone_slow_sharp_ms"], " ms"),
        f"HTTP/2, median of {every['phone_slow_runs']:.0f}, runs {every['phone_slow_sharp_min_ms']:,.0f} to "
        f"{every['phone_slow_sharp_max_ms']:,.0f} ms; first frame whole {every['phone_slow_first_frame_ms']:,.0f} ms; "
        f"{every['phone_slow_bytes_to_sharp'] / 1024:,.0f} KB and {every['phone_slow_requests_to_sharp']:.0f} requests "
        f"by then", "≤ 2,500 ms", at_most(every["phone_slow_sharp_ms"], 2500))
for device, what in (("phone", "a phone, 390 × 844 at 3 either way up"), ("laptop", "a laptop, 1366 × 768 at 1")):
    if f"{device}_visit_requests" in every:
        sets = "×, ".join(str(every[f"{device}_kept_sets"]).split(".")[0]) + "×"
        row("web", f"first visit on {what}: requests and bytes", f"{every[f'{device}_visit_requests']:.0f}, "
            f"{every[f'{device}_visit_bytes'] / 1024:,.0f} KB",
            f"on 127.0.0.1 until the worker has kept the page and the sets for every size of the screen ({sets}); "
            f"the page itself asked for {every[f'{device}_visit_page_requests']:.0f} time(s)", "the page once",
            every[f"{device}_visit_page_requests"] == 1)
        row("web", f"kept for offline play on {what}", fmt(every[f"{device}_kept_bytes"] / 1024, " KB"),
            f"of which the picture sets {every[f'{device}_kept_set_bytes'] / 1024:,.0f} KB")

# --- the Windows edition under Wine -------------------------------------------
size = merged("windows-size.txt")
if size:
    row("windows", "kelda.exe, stripped", fmt(size["exe_bytes"] / 1e6, " MB", 2), "static: SDL and the C++ run-time inside")
    row("windows", "the zip", fmt(size["zip_bytes"] / 1e6, " MB", 2), "every picture set", "≤ 3 MB",
        at_most(size["zip_bytes"], 3e6))
g, fl = median("windows-startup-game.txt", "frame_us"), median("windows-startup-floor.txt", "frame_us")
if g and fl:
    row("windows", "start-up to first frame under Wine", fmt(g / fl, " ×", 2),
        f"{g / 1000:.1f} ms, floor {fl / 1000:.1f} ms; medians of {len(pairs('windows-startup-game.txt'))} and "
        f"{len(pairs('windows-startup-floor.txt'))}", "≤ 1.3 ×", at_most(g / fl, 1.3))
r = merged("windows-idle.txt")
if r:
    for key, phase in (("before_game_pct", "before the first game"), ("paused_pct", "paused")):
        row("windows", f"CPU {phase}, Wine", fmt(r[key], " %", 3), "over 10 s, the process's CPU clock", "≤ 0.1 %",
            at_most(r[key], 0.1))
    ratio = r["playing_pct"] / r["ticker_pct"] if r["ticker_pct"] > 0 else None
    row("windows", "CPU playing, Wine", fmt(ratio, " ×", 2),
        f"{r['playing_pct']:.3f} % against the plain 50 ms loop's {r['ticker_pct']:.3f} % (built as the game is, "
        "holding the same sound device); 10 s", "≤ 2.5 ×", at_most(ratio, 2.5))
wk = merged("windows-wakeups.txt")
if wk:
    row("windows", "context switches of a waiting game, no pad, Wine", fmt(wk["wakeups_per_s"], " /s", 1),
        f"its {wk['threads']:.0f} threads over 10 s, the pointer away; resting on the window "
        f"{wk.get('pointer_over_per_s', 0):.0f} /s (Wine's TrackMouseEvent looks every 400 ms); Wine is not Windows")

# --- rows of the scripts in bench/hooks/ --------------------------------------
for name in sorted(glob.glob(path("*.rows"))):
    with open(name) as f:
        for line in f:
            if line.strip():
                r = json.loads(line)
                row(r.get("table", "release"), r["what"], r["figure"], r.get("note", ""), r.get("target", ""),
                    r.get("met"))

# --- printing and writing -----------------------------------------------------
cpu = next((l.split(":", 1)[1].strip() for l in open("/proc/cpuinfo") if l.startswith("model name")), "?")
sdl = subprocess.run(["sdl2-config", "--version"], capture_output=True, text=True).stdout.strip()
# Written by run.sh as it starts: the day and the commit measured.
try:
    with open(path("when.txt")) as f:
        when = dict(w.split("=", 1) for w in f.read().split())
except FileNotFoundError:
    when = {}
taken = when.get("date", datetime.date.today().isoformat())
commit = when.get("commit", "")
# Read every 30 s by run.sh: how busy the shared machine was meanwhile.
load = [r["load"] for r in pairs("load.txt")]
busy = (f"; the machine's load average (1 min) over the run: median {statistics.median(load):.1f}, "
        f"{min(load):.1f} to {max(load):.1f}, from {len(load)} readings" if load else "")
machine = (f"{taken}, the code of commit {commit or '?'} (the last to change more than the docs): {cpu}, {os.cpu_count()} CPUs (shared), Linux {platform.release()}, "
           f"SDL {sdl}, Xvfb, no sound card; Release build{busy}")


def verdict(met):
    return "" if met is None else ("met" if met else "**missed**")


print(f"Machine: {machine}")
print()
w1 = max(len(r["what"]) for r in rows)
w2 = max(len(r["figure"]) for r in rows)
w3 = max(len(r["target"]) for r in rows)
for t in TABLES:
    mine = [r for r in rows if r["table"] == t]
    if not mine:
        continue
    print(f"[{t}]  what | figure | target | met or missed | how")
    for r in mine:
        v = "" if r["met"] is None else ("met" if r["met"] else "MISSED")
        print(f"| {r['what']:<{w1}} | {r['figure']:>{w2}} | {r['target']:<{w3}} | {v:<6} | {r['note']}")
    print()
missed = [r for r in rows if r["met"] is False]
print(f"{sum(r['met'] is True for r in rows)} targets met, {len(missed)} missed" +
      (": " + "; ".join(r["what"] for r in missed) if missed else ""))


def markdown(table):
    lines = ["| what | figure | target | | how |", "|---|---|---|---|---|"]
    for r in rows:
        if r["table"] == table:
            cells = [r["what"], r["figure"], r["target"], verdict(r["met"]), r["note"]]
            lines.append("| " + " | ".join(c.replace("|", "\\|") for c in cells) + " |")
    return "\n".join(lines)


if doc:
    with open(doc) as f:
        text = f.read()
    blocks = {"when": f"Figures of `make bench` on {machine}."}
    blocks.update({t: markdown(t) for t in TABLES if any(r["table"] == t for r in rows)})
    for name, body in blocks.items():
        text, n = re.subn(rf"(<!-- bench:{re.escape(name)} -->\n).*?(\n<!-- /bench:{re.escape(name)} -->)",
                          lambda m: m.group(1) + body + m.group(2), text, flags=re.S)
        if not n:
            print(f"table.py: {doc} has no markers for {name}: not written", file=sys.stderr)
    with open(doc, "w") as f:
        f.write(text)
