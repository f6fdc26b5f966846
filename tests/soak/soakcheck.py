#!/usr/bin/env python3
"""Checks a soak run's goals from what it left in OUTDIR.

    soakcheck.py OUTDIR

- no log line tells of an overrun or of a reader that fell a ring behind;
- the recording holds the recorded time x 20 kHz frames, within 1 s;
- on every channel every inner half period of the test pulse is exactly 200 frames;
- resident memory outside the two sample rings grows at most 16 MiB from minute 2 of the
  recording to its end (judged only when the recording is long enough; reported always).
Prints the figures; exits with 1 when a goal is missed."""
import glob
import os
import re
import shutil
import sys

import numpy as np

RATE_HZ = 20000
HALF_PERIOD = 200  # 10 ms at 20 kHz
FRAME_TOLERANCE = RATE_HZ  # 1 s
MEMORY_FROM_S = 120
MEMORY_LIMIT_KB = 16 * 1024
OVERRUN = re.compile(r"overrun|fell a whole ring behind|lost samples", re.IGNORECASE)

failures = []


def fail(text):
    failures.append(text)
    print("MISSED: " + text)


def read_log(outdir):
    started = stopped = recorded = None
    with open(os.path.join(outdir, "morvane.log"), errors="replace") as log:
        lines = log.read().splitlines()
    for line in lines:
        m = re.search(r"soak: recording started at monotonic (\d+) ms", line)
        if m:
            started = int(m.group(1))
        m = re.search(r"soak: recording stopped at monotonic (\d+) ms after ([0-9.]+) s", line)
        if m:
            stopped, recorded = int(m.group(1)), float(m.group(2))
        if "soak: FAILED" in line:
            fail("driver: " + line.split("soak: FAILED: ", 1)[-1])
    overruns = [line for line in lines if OVERRUN.search(line)]
    print(f"overrun lines: {len(overruns)}")
    for line in overruns[:10]:
        print("  " + line)
    if overruns:
        fail(f"{len(overruns)} overrun lines in the log")
    if started is None or stopped is None:
        fail("the log holds no recording start and stop")
    return started, stopped, recorded


def open_recording(outdir):
    """The recording through neo's raw reader, from a copy whose creator reads "Clampex"
    (neo opens only files of a few named creators; same length, so no offset moves)."""
    from neo.rawio import AxonRawIO

    files = sorted(glob.glob(os.path.join(outdir, "recordings", "*.abf")))
    if len(files) != 1:
        fail(f"expected one recording, found {files}")
        return None, None
    copy = os.path.join(outdir, "neo-copy.abf")
    shutil.copyfile(files[0], copy)
    with open(copy, "r+b") as f:
        # Section table entry 9 is the strings section: block index, bytes, entries.
        f.seek(76 + 9 * 16)
        block = int.from_bytes(f.read(4), "little")
        f.seek(block * 512)
        strings = f.read(4096)
        at = strings.find(b"Morvane\x00")
        if at >= 0:
            f.seek(block * 512 + at)
            f.write(b"Clampex")
    reader = AxonRawIO(filename=copy)
    reader.parse_header()
    print(f"recording: {files[0]} ({os.path.getsize(files[0]) / 2**20:.1f} MiB)")
    return reader, copy


def transitions(x):
    """Frame indexes where the signal changes between its two levels, with hysteresis at
    30 % and 70 % between the 2nd and 98th percentiles."""
    lo, hi = np.percentile(x, [2, 98])
    if hi - lo <= 0:
        return None
    above = x > lo + 0.7 * (hi - lo)
    below = x < lo + 0.3 * (hi - lo)
    decided = np.flatnonzero(above | below)
    state = above[decided]
    change = np.flatnonzero(state[1:] != state[:-1]) + 1
    return decided[change]


def check_recording(outdir, recorded_s):
    reader, copy = open_recording(outdir)
    if reader is None:
        return
    try:
        rate = reader.get_signal_sampling_rate(stream_index=0)
        frames = reader.get_signal_size(block_index=0, seg_index=0, stream_index=0)
        channels = reader.header["signal_channels"]
        expected = recorded_s * RATE_HZ if recorded_s else 0
        print(f"sampling rate: {rate:g} Hz; channels: {len(channels)} "
              f"({', '.join(f'{c[0]} [{c[4]}]' for c in channels)})")
        print(f"frames: {frames} for {recorded_s:.3f} s recorded = {expected:.0f} expected "
              f"(difference {frames - expected:+.0f}, {(frames - expected) / RATE_HZ:+.3f} s)")
        if abs(rate - RATE_HZ) > 1e-6:
            fail(f"sampling rate {rate} Hz")
        if abs(frames - expected) > FRAME_TOLERANCE:
            fail(f"{frames} frames where {expected:.0f} +- {FRAME_TOLERANCE} were due")
        raw = reader.get_analogsignal_chunk(block_index=0, seg_index=0, i_start=0, i_stop=frames,
                                            stream_index=0)
        for c in range(raw.shape[1]):
            name = f"{channels[c][0]} [{channels[c][4]}]"
            edges = transitions(np.asarray(raw[:, c], dtype=np.float64))
            if edges is None or len(edges) < 4:
                fail(f"channel {name}: no test pulse seen")
                continue
            inner = np.diff(edges)[1:-1]
            wrong = np.flatnonzero(inner != HALF_PERIOD)
            print(f"channel {name}: {len(inner)} inner half periods, lengths "
                  f"{inner.min()}..{inner.max()} frames, {len(wrong)} not {HALF_PERIOD}")
            if len(wrong):
                at = ", ".join(f"{edges[w + 1]}:{inner[w]}" for w in wrong[:8])
                fail(f"channel {name}: {len(wrong)} half periods not {HALF_PERIOD} frames (frame:length {at})")
    finally:
        del reader
        os.remove(copy)


def check_memory(outdir, started, stopped):
    path = os.path.join(outdir, "memory.tsv")
    if not os.path.exists(path) or started is None or stopped is None:
        fail("no memory samples")
        return
    samples = np.loadtxt(path, ndmin=2)
    during = samples[(samples[:, 0] >= started) & (samples[:, 0] <= stopped)]
    if len(during) == 0:
        fail("no memory samples during the recording")
        return
    outside = (during[:, 1] - during[:, 2]) / 1024.0
    rings = during[:, 2] / 1024.0
    late = during[:, 0] >= started + MEMORY_FROM_S * 1000
    count = int(during[-1, 3])
    found = (f"rings found: {count}, {during[-1, 4] / 1024.0:.1f} MiB" if count >= 0 else
             f"rings not readable, counted as their {during[-1, 4] / 1024.0:.1f} MiB of mappings")
    if count == 0:
        fail("the sample rings were not found")
    print(f"memory: {len(during)} samples; {found}; "
          f"rings resident {rings[0]:.1f} -> {rings[-1]:.1f} MiB; "
          f"outside the rings {outside[0]:.1f} -> {outside[-1]:.1f} MiB (peak {outside.max():.1f})")
    if late.any() and (stopped - started) >= (MEMORY_FROM_S + 60) * 1000:
        first = np.flatnonzero(late)[0]
        growth = outside[-1] - outside[first]
        print(f"memory outside the rings from minute 2 to the end: {outside[first]:.1f} -> "
              f"{outside[-1]:.1f} MiB, growth {growth:+.1f} MiB (limit {MEMORY_LIMIT_KB / 1024:.0f})")
        if growth * 1024 > MEMORY_LIMIT_KB:
            fail(f"memory outside the rings grew {growth:.1f} MiB after minute 2")
    else:
        growth = outside[-1] - outside[0]
        print(f"memory outside the rings over the whole short run: {growth:+.1f} MiB "
              f"(the 16 MiB goal applies from minute 2 of a run of 3 minutes or more)")


def main():
    outdir = sys.argv[1]
    started, stopped, recorded = read_log(outdir)
    check_recording(outdir, recorded)
    check_memory(outdir, started, stopped)
    print("soak goals: " + ("all met" if not failures else f"{len(failures)} missed"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
