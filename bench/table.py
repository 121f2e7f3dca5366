#!/usr/bin/env python3
"""Reads what bench/run.sh measured in DIR and prints one table."""
import json
import os
import platform
import re
import statistics
import subprocess
import sys

out = sys.argv[1]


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
                rows.append({k: float(v) for k, v in (w.split("=") for w in line.split())})
    except FileNotFoundError:
        pass
    return rows


def median(name, key):
    values = [r[key] for r in pairs(name) if key in r]
    return statistics.median(values) if values else None


def fmt(v, unit="", digits=0):
    if v is None:
        return "n/a"
    return f"{v:,.{digits}f}{unit}"


rows = []  # (what, figure, note)

cpu = next((l.split(":", 1)[1].strip() for l in open("/proc/cpuinfo") if l.startswith("model name")), "?")
sdl = subprocess.run(["sdl2-config", "--version"], capture_output=True, text=True).stdout.strip()
print(f"Machine: {cpu}, {os.cpu_count()} CPUs, Linux {platform.release()}, SDL {sdl}, Xvfb")
print()

with open(path("micro.json")) as f:
    micro = {b["name"]: b for b in json.load(f)["benchmarks"]}
overhead = micro.get("PausedPreparationAlone", {}).get("real_time", 0.0)
for name, what, paused in [
    ("TickWithNothingToDo", "tick with nothing to do", False),
    ("StepMovingThreeFoods", "step moving three foods", True),
    ("CatchAtATick", "catch at a tick", True),
    ("ComposeAStepsDirtyRectangles", "compose a step's dirty rectangles", False),
    ("ComposeTheFullWindow", "compose the full window", False),
    ("KeyPressDuringPlay", "key press during play (handler)", True),
    ("KeyPressHandledAndRepainted", "key press handled, composed, pushed", False),
]:
    b = micro.get(name)
    if not b:
        continue
    t = b["real_time"] - (overhead if paused else 0.0)
    allocs = b.get("allocs/op", 0.0)
    note = f"{allocs:.0f} allocations/op" + (f" (less {overhead:.0f} ns of paused preparation)" if paused else "")
    rows.append((what, fmt(t / 1000, " us", 3), note))

ops = {}
for i in range(1, 10):
    name = f"ops.cg.{i}"
    if not os.path.exists(path(name)):
        break
    with open(path(name)) as f:
        text = f.read()
    trigger = re.search(r"Client Request: (\S+)", text)
    if trigger:
        ops[trigger.group(1)] = callgrind_total(name) / 1000
for key, what in [
    ("compose-step-rects", "instructions: compose a step's rectangles"),
    ("compose-full-window", "instructions: compose the full window"),
    ("tick-nothing-to-do", "instructions: tick with nothing to do"),
    ("key-handled-and-repainted", "instructions: key press to pushed repaint"),
]:
    rows.append((what, fmt(ops.get(key)), "callgrind, mean of 1000"))

game_i = [callgrind_total(f"startup-game-{k}.cg.1") for k in (1, 2)]
floor_i = [callgrind_total(f"startup-floor-{k}.cg.1") for k in (1, 2)]
minute = [callgrind_total(f"minute-{k}.cg") for k in (1, 2)]


def spread(values):
    v = [x for x in values if x]
    return f"runs differ by {100 * (max(v) - min(v)) / min(v):.3f} %" if len(v) == 2 else ""


if game_i[0] and floor_i[0]:
    rows.append(("instructions: start to first frame, game", fmt(game_i[0]), spread(game_i)))
    rows.append(("instructions: start to first frame, floor", fmt(floor_i[0]), spread(floor_i)))
    rows.append(("  ratio game / floor", fmt(game_i[0] / floor_i[0], " x", 2), "target <= 1.4 x"))
game_2x = callgrind_total("startup-game-2x.cg.1")
if game_2x and game_i[0]:
    rows.append(("instructions: start to first frame at 2x", fmt(game_2x),
                 f"{game_2x / game_i[0]:.2f} x the 1:1 start; target <= 1.5 x"))
rows.append(("instructions: a scripted minute (replay)", fmt(minute[0]), spread(minute)))
for name, what, note in (("program-size.txt", "size: the program, stripped", "every picture set built in"),
                         ("package-size.txt", "size: the .deb", "target < 5 MB")):
    size = median(name, "bytes")
    if size:
        rows.append((what, fmt(size / 1e6, " MB", 2), note))

g, fl = median("startup-game.txt", "frame_us"), median("startup-floor.txt", "frame_us")
runs = len(pairs("startup-game.txt"))
if g and fl:
    rows.append(("wall: start to first frame, game", fmt(g / 1000, " ms", 1), f"median of {runs}"))
    rows.append(("wall: start to first frame, floor", fmt(fl / 1000, " ms", 1), f"median of {runs}"))
    rows.append(("  ratio game / floor", fmt(g / fl, " x", 2), "target <= 1.3 x"))
gl = max((r.get("gl", 0) for r in pairs("startup-game.txt")), default=None)
fonts = max((r.get("fonts", 0) for r in pairs("startup-game.txt")), default=None)
rows.append(("libraries at the first frame", f"OpenGL {'yes' if gl else 'no'}, fonts {'yes' if fonts else 'no'}", ""))

mg, mga, mf = (median(n, "maxrss_kb") for n in ("memory-game.txt", "memory-game-audio.txt", "memory-floor.txt"))
if mg and mf:
    rows.append(("peak memory, game (no sound device)", fmt(mg / 1024, " MB", 1), "1.5 s after the first frame"))
    if mga:
        rows.append(("peak memory, game (sound device open)", fmt(mga / 1024, " MB", 1), "SDL's dummy audio driver"))
    rows.append(("peak memory, floor", fmt(mf / 1024, " MB", 1), ""))
    rows.append(("  ratio game / floor", fmt(max(mg, mga or 0) / mf, " x", 2), "target <= 1.6 x"))

lat, plain = pairs("latency.txt"), pairs("latency-plain.txt")
if lat:
    l = lat[0]
    rows.append(("key press to repaint on screen", fmt(l["median_us"], " us"),
                 f"median of {l['answered']:.0f}, 90th centile {l['p90_us']:.0f} us; target <= 200 us"))
if plain:
    p = plain[0]
    rows.append(("  the same for a plain SDL loop", fmt(p["median_us"], " us"),
                 f"median of {p['answered']:.0f}: the X server and wake-up path alone"))

for name, label in (("idle.txt", "no sound device"), ("idle-audio.txt", "sound device open")):
    r = pairs(name)
    if not r:
        continue
    r = r[0]
    rows.append((f"CPU before the first game ({label})", fmt(r["before_game_pct"], " %", 3), "over 10 s; target <= 0.1 %"))
    rows.append((f"CPU paused ({label})", fmt(r["paused_pct"], " %", 3), "over 10 s; target <= 0.1 %"))
    ratio = r["playing_pct"] / r["ticker_pct"] if r["ticker_pct"] > 0 else None
    rows.append((f"CPU playing ({label})", fmt(r["playing_pct"], " %", 3),
                 f"plain 50 ms loop {r['ticker_pct']:.3f} %, ratio {fmt(ratio, ' x', 2)}; target <= 2.5 x"))

pad = pairs("pad.txt")
if pad:
    p = pad[0]
    rows.append(("wake-ups waiting, no pad", fmt(p["nopad_wakeups_per_s"], " /s", 1),
                 f"CPU {p['nopad_cpu_pct']:.3f} %, over 5 s; target 0"))
    rows.append(("wake-ups waiting, a pad without a node", fmt(p["pad_wakeups_per_s"], " /s", 1),
                 f"CPU {p['pad_cpu_pct']:.3f} %, over 10 s; SDL's virtual pad, read every 19 ms (about 53 /s); "
                 "a pad with a node: the node watch below"))
    rows.append(("pad press to game", fmt(p["median_us"] / 1000, " ms", 1),
                 f"median of {p['presses']:.0f}, 90th centile {p['p90_us'] / 1000:.1f} ms, "
                 f"most {p['max_us'] / 1000:.1f} ms; target <= 20 ms"))

for name, where in (("case-native.txt", "native"), ("case-wasm.txt", "WebAssembly, node")):
    for r in pairs(name):
        rows.append((f"case of the {r['factor']:.0f}x set finished, {where}", fmt(r["case_ms"], " ms", 1),
                     f"decoded without its grain ({r['bytes'] / 1024:.1f} KB) and speckled; median of 15, "
                     f"fastest {r['fastest_ms']:.1f} ms"))

node = pairs("node.txt")
if node:
    n = node[0]
    rows.append(("node watch wake-ups, no input", fmt(n["idle_wakeups_per_s"], " /s", 1),
                 f"{n['idle_calls_per_s']:.1f} calls /s, over 3 s: an untouched pad with a node; target 0"))
    rows.append(("node watch calls, input every 1 ms", fmt(n["stream_calls_per_s"], " /s", 1),
                 f"its thread waking {n['stream_wakeups_per_s']:.0f} /s; target <= 200 /s (one per 5 ms)"))
    rows.append(("node input to the watch's call", fmt(n["median_us"] / 1000, " ms", 3),
                 f"median of {n['presses']:.0f}, 90th centile {n['p90_us'] / 1000:.3f} ms, "
                 f"most {n['max_us'] / 1000:.3f} ms"))

web = {k: v for r in pairs("web.txt") for k, v in r.items()}
if web:
    rows.append(("web: page weight, gzipped", fmt(web["page_gzip_bytes"] / 1024, " KB", 1),
                 f"HTML {web['html'] / 1024:.1f} + start-up picture {web.get('start_up', 0) / 1024:.1f} + "
                 f"script {web['script'] / 1024:.1f} + module "
                 f"{web['module'] / 1024:.1f} KB; target <= 200 KB"))
    rows.append(("web: module size", fmt(web["module_bytes"] / 1024, " KB", 1), "kelda.wasm as served, uncompressed"))
    for r in pairs("web.txt"):
        if "set_bytes" in r:
            rows.append((f"web: picture set {r['set']:.0f}x", fmt(r["set_bytes"] / 1024, " KB", 1),
                         f"of which the case {r['case_bytes'] / 1024:.1f} KB"))
    rows.append(("web: first frame after navigation", fmt(web["first_frame_ms"], " ms", 1),
                 f"first contentful paint, median of {web['runs']:.0f}"))
    rows.append(("web: the same, floor page", fmt(web["floor_ms"], " ms", 1),
                 "a small module and one 373 x 229 picture on a canvas"))
    rows.append(("  ratio game / floor", fmt(web["first_frame_ms"] / web["floor_ms"], " x", 2), "target <= 1.3 x"))
    if "click_handled_ms" in web:
        rows.append(("web: a click on GAME handled, after navigation", fmt(web["click_handled_ms"], " ms", 1),
                     f"the click sent as soon as the picture is up (at {web['click_sent_ms']:.1f} ms), "
                     f"the press drawn; median of {web['runs']:.0f} first visits"))
    rows.append(("web: first frame, files kept by the worker", fmt(web["kept_ms"], " ms", 1),
                 "a later visit, served from the service worker's cache, median"))
    rows.append(("web: first frame, kelda.html from disk", fmt(web["single_ms"], " ms", 1),
                 f"the single file ({web['single_bytes'] / 1e6:.2f} MB, sets inside) opened as file://, median"))
    for key, what in (("waiting_pct", "before the first game"), ("paused_pct", "paused")):
        rows.append((f"web: script and layout, {what}", fmt(web[key], " %", 4), "of wall time; target <= 0.1 %"))
    ratio = web["playing_pct"] / web["plain_pct"] if web["plain_pct"] > 0 else None
    if "pad_waiting_pct" in web:
        rows.append(("web: script and layout, a pad connected, before the first game",
                     fmt(web["pad_waiting_pct"], " %", 4), "the pads read every 16 ms; without a pad nothing is read"))
        rows.append(("web: script and layout, a pad connected, playing", fmt(web["pad_playing_pct"], " %", 3),
                     "against the playing figure below, without a pad"))
    rows.append(("web: script and layout, playing", fmt(web["playing_pct"], " %", 3),
                 f"plain page repainting every 50 ms {web['plain_pct']:.3f} %, ratio {fmt(ratio, ' x', 2)}; "
                 "target <= 2.5 x"))
    rows.append(("web: key press to canvas update", fmt(web["key_median_ms"] * 1000, " us"),
                 f"median, within the key's task for {web['same_task']:.0f} of {web['presses']:.0f} presses "
                 f"(the rest fell in a pause), slowest {web['key_max_ms']:.2f} ms; target <= 1 ms"))

# The web edition on a slow link (bench/web/slow_link.js, its model in bench/web/link.js).
slow = {k: v for r in pairs("slow-link.txt") for k, v in r.items()}
if "slow_sharp_ms" in slow:
    link = (f"{slow['link_bytes_per_s'] * 8 / 1e6:.1f} Mbit/s, {slow['rtt_ms']:.0f} ms, HTTPS gzipped; "
            f"a first visit at {slow['viewport_w']:.0f} x {slow['viewport_h']:.0f} (factor {slow['factor']:.0f})")
    rows.append(("web, slow link: first frame, whole", fmt(slow["slow_first_frame_ms"], " ms"),
                 f"{link}, HTTP/2, median of {slow['slow_runs']:.0f}: the page's start-up picture loaded, or the "
                 f"module's first frame if sooner ({slow['slow_module_frame_ms']:,.0f} ms; the module in at "
                 f"{slow['slow_wasm_end_ms']:,.0f} ms); first paint {slow['slow_fcp_ms']:,.0f} ms"))
    rows.append(("web, slow link: sharp picture", fmt(slow["slow_sharp_ms"], " ms"),
                 f"the 3x set shown; runs {slow['slow_sharp_min_ms']:,.0f} to {slow['slow_sharp_max_ms']:,.0f} ms; "
                 f"its case asked at {slow['slow_case_start_ms']:,.0f}, in at {slow['slow_case_end_ms']:,.0f} ms; "
                 f"{slow['slow_bytes_to_sharp'] / 1024:,.0f} KB over the link by then, "
                 f"{slow['slow_requests_to_sharp']:.0f} requests; target <= 3,000 ms"))
    if "slow_h1_sharp_ms" in slow:
        rows.append(("web, slow link, HTTP/1.1: sharp picture", fmt(slow["slow_h1_sharp_ms"], " ms"),
                     f"first frame whole {slow['slow_h1_first_frame_ms']:,.0f} ms; a host without HTTP/2 "
                     f"(up to 6 connections, one request at a time on each), median of {slow['slow_h1_runs']:.0f}"))
    rows.append(("web, slow link: the link's own check", fmt(slow["check_alone_ms"], " ms"),
                 f"400,000 B on a new connection, the model {slow['check_alone_model_ms']:,.0f} ms "
                 f"(2 s and 3 round trips); two 200,000 B at once {slow['check_shared_ms']:,.0f} ms, "
                 f"the model {slow['check_shared_model_ms']:,.0f} ms"))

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
    how = (f"Lighthouse {lh['lighthouse']}, {lh['form']} {lh['screen'].replace('x', ' x ')}, "
           f"{lh['throttling']}d throttling, median of {lh['runs']} loads")
    rows.append(("web: Lighthouse first contentful paint", fmt(float(lh["fcp_ms"]), " ms"),
                 f"{how}; as loaded, unthrottled: {lh['observed_fcp_ms']} ms"))
    if lh["tbt_ms"] == "none":
        rows.append(("web: Lighthouse total blocking time", fmt(float(lh["observed_blocking_ms"]), " ms"),
                     f"Lighthouse gives none ({lh['tbt_error']}: a canvas is no largest-contentful-paint "
                     "candidate); this is the same sum (each task's time over 50 ms) of the tasks it recorded "
                     f"after the first contentful paint, unthrottled; the longest task {lh['longest_task_ms']} ms"))
    else:
        rows.append(("web: Lighthouse total blocking time", fmt(float(lh["tbt_ms"]), " ms"), how))
    rows.append(("web: Lighthouse cumulative layout shift", fmt(float(lh["cls"]), "", 3), ""))
    rows.append(("web: Lighthouse total byte weight", fmt(float(lh["bytes"]) / 1024, " KB", 1),
                 "as the bench's server sends it, uncompressed"))
    score = lambda k: "n/a" if lh[k] == "none" else fmt(float(lh[k]) * 100)
    rows.append(("web: Lighthouse accessibility / best practices", f"{score('accessibility')} / "
                 f"{score('best_practices')}", "below 1: " + ("; ".join(below) or "no audit") +
                 ("; no performance score: it needs a largest contentful paint" if lh["performance"] == "none"
                  else f"; performance {score('performance')}")))

# The web edition in each browser engine, against the floor page in the same engine.
try:
    with open(path("engines.txt")) as f:
        engines = [dict(w.split("=") for w in line.split()) for line in f if line.strip()]
except FileNotFoundError:
    engines = []
for e in engines:
    name, n = e["engine"], {k: float(v) for k, v in e.items() if k != "engine"}
    rows.append((f"web ({name}): first frame after navigation", fmt(n["first_frame_ms"], " ms", 1),
                 f"floor page {n['floor_ms']:.1f} ms, ratio {fmt(n['first_frame_ms'] / n['floor_ms'], ' x', 2)}; "
                 f"first contentful paint, median of {n['runs']:.0f}, each visit on a new origin"))
    rows.append((f"web ({name}): CPU while playing", fmt(n["playing_cpu_pct"], " %", 2),
                 f"plain page repainting every 50 ms {n['plain_cpu_pct']:.2f} %, ratio "
                 f"{fmt(n['playing_cpu_pct'] / n['plain_cpu_pct'] if n['plain_cpu_pct'] > 0 else None, ' x', 2)}; "
                 f"the browser's whole process tree over {n['window_s']:.0f} s"
                 + ("" if n["still_playing"] else "; the game was over before the end")))

# The Windows edition under Wine (bench/windows.sh).
size = pairs("windows-size.txt")
if size:
    rows.append(("Windows: kelda.exe, stripped", fmt(size[0]["exe_bytes"] / 1e6, " MB", 2), "static: SDL and the C++ run-time inside"))
    rows.append(("Windows: the zip", fmt(size[0]["zip_bytes"] / 1e6, " MB", 2), "every picture set; target <= 3 MB"))
g, fl = median("windows-startup-game.txt", "frame_us"), median("windows-startup-floor.txt", "frame_us")
if g and fl:
    runs = len(pairs("windows-startup-game.txt"))
    rows.append(("Windows: start to first frame under Wine, game", fmt(g / 1000, " ms", 1), f"median of {runs}"))
    rows.append(("Windows: the same, floor", fmt(fl / 1000, " ms", 1), f"median of {len(pairs('windows-startup-floor.txt'))}"))
    rows.append(("  ratio game / floor", fmt(g / fl, " x", 2), "target <= 1.3 x"))
r = pairs("windows-idle.txt")
if r:
    r = r[0]
    rows.append(("Windows: CPU before the first game, Wine", fmt(r["before_game_pct"], " %", 3), "over 10 s; target <= 0.1 %"))
    rows.append(("Windows: CPU paused, Wine", fmt(r["paused_pct"], " %", 3), "over 10 s; target <= 0.1 %"))
    ratio = r["playing_pct"] / r["ticker_pct"] if r["ticker_pct"] > 0 else None
    rows.append(("Windows: CPU playing, Wine", fmt(r["playing_pct"], " %", 3),
                 f"plain 50 ms loop {r['ticker_pct']:.3f} %, ratio {fmt(ratio, ' x', 2)}; target <= 2.5 x"))
wk = pairs("windows-wakeups.txt")
if wk:
    rows.append(("Windows: context switches waiting, no pad, Wine", fmt(wk[0]["wakeups_per_s"], " /s", 1),
                 f"its {wk[0]['threads']:.0f} threads over 10 s, pointer away; resting on the window "
                 f"{wk[0].get('pointer_over_per_s', 0):.0f} /s (Wine's TrackMouseEvent looks every 400 ms); "
                 "Wine is not Windows"))

w1 = max(len(r[0]) for r in rows)
w2 = max(len(r[1]) for r in rows)
print(f"| {'what':<{w1}} | {'figure':>{w2}} | note")
print(f"|{'-' * (w1 + 2)}|{'-' * (w2 + 2)}|------")
for what, figure, note in rows:
    print(f"| {what:<{w1}} | {figure:>{w2}} | {note}")
