#!/usr/bin/env python3
"""Finds the cues in what the game sent to its sound output and checks them
against the cues that the rules requested for the same game.

    cues.py OUTPUT.raw ASSETS_DIR TRACE [MIN_CUES]

OUTPUT.raw is the output as SDL's disk driver writes it: 16-bit mono samples
at the mixer's 44100 Hz, the rate of the cue files themselves, so that each
cue is found in it sample for sample (the mixer adds voices that sound
together; those are taken apart here). TRACE is kelda-replay's trace of the
same game without the S press: what the rules ask for, in order. Passes when
the sounds heard are the trace's audible cues from the first on, at least
MIN_CUES of them, and when after the last one at least a second and a half
of the output is silence, which it never is in play unless S has silenced it.
"""
import struct
import sys

RATE = 44100


def read_wave(path):
    data = open(path, "rb").read()
    at = 12
    while at + 8 <= len(data):
        kind, size = data[at:at + 4], struct.unpack("<I", data[at + 4:at + 8])[0]
        if kind == b"data":
            body = data[at + 8:at + 8 + size]
            return list(struct.unpack("<%dh" % (len(body) // 2), body))
        at += 8 + size + (size & 1)
    sys.exit(f"{path}: no data chunk")


def players(assets):
    """The player names of window.txt and the samples of each one's file."""
    out = {}
    for line in open(f"{assets}/window.txt"):
        words = line.split()
        if len(words) == 3 and words[0] == "player":
            out[words[1]] = read_wave(f"{assets}/{words[2]}")
    return out


def requested(trace, sounds):
    """The cues of the trace that sound: a request while the same cue still
    sounds carries it on rather than starting it again."""
    heard, busy_until, now = [], {}, 0.0
    for line in open(trace):
        words = line.split()
        if not words:
            continue
        if words[0].startswith("@"):
            now = float(words[0][1:])
        elif words[0] == "sleep":
            now += float(words[1])
        elif words[0] == "cue":
            name = words[1]
            if now >= busy_until.get(name, -1.0):
                heard.append(name)
                busy_until[name] = now + len(sounds[name]) * 1000.0 / RATE
    return heard


def found(raw, sounds):
    """(start, name) of every cue in the output, in order."""
    residual = list(struct.unpack("<%dh" % (len(raw) // 2), raw[: len(raw) // 2 * 2]))
    leads = {name: next(i for i, s in enumerate(samples) if s) for name, samples in sounds.items()}
    names = sorted(sounds)
    # One cue, or two that began together.
    guesses = [[n] for n in names] + [[a, b] for a in names for b in names if a < b]
    heard = []
    window = 256
    i = 0
    while i < len(residual):
        if residual[i] == 0:
            i += 1
            continue
        placed = None
        for guess in guesses:
            for lead_of in guess:
                start = i - leads[lead_of]
                if start < 0:
                    continue
                ok = True
                for k in range(i, min(i + window, len(residual))):
                    want = sum(sounds[n][k - start] for n in guess if k - start < len(sounds[n]))
                    if residual[k] != max(-32768, min(32767, want)):
                        ok = False
                        break
                if ok:
                    placed = (start, guess)
                    break
            if placed:
                break
        if not placed:
            sys.exit(f"FAIL: a sound at {i * 1000 // RATE} ms of the output is none of the cues")
        start, guess = placed
        for n in guess:
            for k, s in enumerate(sounds[n]):
                if start + k < len(residual):
                    residual[start + k] -= s
            heard.append((start, n))
        i += 1
    return heard, len(residual)


def main():
    raw_path, assets, trace = sys.argv[1:4]
    min_cues = int(sys.argv[4]) if len(sys.argv) > 4 else 1
    sounds = players(assets)
    want = requested(trace, sounds)
    heard, length = found(open(raw_path, "rb").read(), sounds)
    names = [n for _, n in heard]
    print("requested:", " ".join(want))
    print("heard:    ", " ".join(names))
    if len(names) < min_cues:
        sys.exit(f"FAIL: {len(names)} cues heard, fewer than {min_cues}")
    if names != want[: len(names)]:
        sys.exit("FAIL: the cues heard are not those the rules requested, in their order")
    if len(names) == len(want):
        sys.exit("FAIL: every requested cue was heard: S silenced nothing")
    quiet = (length - (heard[-1][0] + len(sounds[heard[-1][1]]))) / RATE
    if quiet < 1.5:
        sys.exit(f"FAIL: only {quiet:.2f} s of silence after the last cue")
    print(f"PASS: {len(names)} cues in order, then {quiet:.1f} s of silence")


main()
