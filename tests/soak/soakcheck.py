#!/usr/bin/env python3
"""Checks a soak run's goals from what it left in OUTDIR.

    soakcheck.py [--fast] OUTDIR

- no log line tells of an overrun or of a reader that fell a ring behind;
- the recording holds the recorded time x the rate in frames, within 1 s;
- on every channel every inner half period of the test pulse is exactly 200 frames (at the
  fastest model, --fast: all of the same length, and the staircase of voltage 1 in steps of
  exactly 128 frames, so that no sample was lost or doubled);
- resident memory outside the two sample rings grows at most 16 MiB from minute 2 of the
  recording to its end (judged only when the recording is long enough; reported always).
Prints the figures, and the CPU time and wake-ups per thread and the sample-to-screen latency
beside their goals (not judged: they depend on the machine); exits with 1 when a goal is
missed."""
import glob
import os
import re
import shutil
import sys

import numpy as np

FAST = "--fast" in sys.argv[1:]
RATE_HZ = 200000 if FAST else 20000
HALF_PERIOD = None if FAST else 200  # 10 ms at 20 kHz; the model's time step rounds it at 200 kHz
STAIR_FRAMES = 128  # the fastest model's staircase on voltage 1
FRAME_TOLERANCE = RATE_HZ  # 1 s
SETTLE_S = 5  # CPU and wake-ups are taken from this long after the recording started
MEMORY_FROM_S = 120
MEMORY_LIMIT_KB = 16 * 1024
OVERRUN = re.compile(r"overrun|fell a whole ring behind|lost samples", re.IGNORECASE)

failures = []


def fail(text):
    failures.append(text)
    print("MISSED: " + text)


def read_log(outdir):
    started = stopped = recorded = None
    latency = None
    with open(os.path.join(outdir, "morvane.log"), errors="replace") as log:
        lines = log.read().splitlines()
    for line in lines:
        m = re.search(r"soak: recording started at monotonic (\d+) ms", line)
        if m:
            started = int(m.group(1))
        m = re.search(r"soak: recording stopped at monotonic (\d+) ms after ([0-9.]+) s", line)
        if m:
            stopped, recorded = int(m.group(1)), float(m.group(2))
        m = re.search(r"soak: latency .*", line)
        if m:
            latency = m.group(0)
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
    if latency:
        print(latency.split("soak: ", 1)[1] + " (the whole recording)")
    elif FAST:
        fail("no latency measured")
    return started, stopped, recorded


def report_latency(outdir, started):
    """The sample-to-screen latency once the recording settled, from latency.tsv."""
    path = os.path.join(outdir, "latency.tsv")
    if not os.path.exists(path) or started is None:
        return
    rows = np.loadtxt(path, ndmin=2)
    settled = rows[rows[:, 0] >= started + SETTLE_S * 1000, 1] if len(rows) else rows
    if len(settled) == 0:
        print("latency: no frame after the recording settled")
        return
    p50, p99 = np.percentile(settled, [50, 99])
    print(f"latency sample to screen from {SETTLE_S} s into the recording: p50 {p50:.1f} ms, "
          f"p99 {p99:.1f} ms, max {settled.max():.1f} ms over {len(settled)} frames (goal: p99 <= 150 ms)")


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
        for c in range(len(channels)):
            name = f"{channels[c][0]} [{channels[c][4]}]"
            # One channel at a time: a long run at the fastest model holds gigabytes.
            x = np.asarray(reader.get_analogsignal_chunk(block_index=0, seg_index=0, i_start=0, i_stop=frames,
                                                         stream_index=0, channel_indexes=[c])[:, 0])
            if FAST and len(np.unique(x[:RATE_HZ])) > 64:
                check_staircase(name, x)
                continue
            if FAST and x.min() == x.max():
                print(f"channel {name}: constant, as the model sends it")
                continue
            check_half_periods(name, x)
    finally:
        del reader
        os.remove(copy)


def check_half_periods(name, x):
    edges = transitions(x)
    if edges is None or len(edges) < 4:
        fail(f"channel {name}: no test pulse seen")
        return
    inner = np.diff(edges)[1:-1]
    due = HALF_PERIOD if HALF_PERIOD else int(np.bincount(inner).argmax())
    wrong = np.flatnonzero(inner != due)
    print(f"channel {name}: {len(inner)} inner half periods, lengths "
          f"{inner.min()}..{inner.max()} frames, {len(wrong)} not {due}")
    if len(wrong):
        at = ", ".join(f"{edges[w + 1]}:{inner[w]}" for w in wrong[:8])
        fail(f"channel {name}: {len(wrong)} half periods not {due} frames (frame:length {at})")


def check_staircase(name, x):
    """Every inner step of the time staircase is STAIR_FRAMES long: a lost or doubled frame
    shortens or lengthens one."""
    steps = np.flatnonzero(x[1:] != x[:-1]) + 1
    inner = np.diff(steps)
    wrong = np.flatnonzero(inner != STAIR_FRAMES)
    if len(inner) < 2:
        fail(f"channel {name}: no staircase seen")
        return
    print(f"channel {name}: staircase of {len(inner)} inner steps, lengths {inner.min()}..{inner.max()} "
          f"frames, {len(wrong)} not {STAIR_FRAMES} (lost or doubled samples)")
    if len(wrong):
        at = ", ".join(f"{steps[w + 1]}:{inner[w]}" for w in wrong[:8])
        fail(f"channel {name}: {len(wrong)} steps not {STAIR_FRAMES} frames (frame:length {at})")


def report_threads(outdir, started, stopped):
    """CPU and voluntary switches per thread over the recording, after it settled."""
    path = os.path.join(outdir, "threads.tsv")
    if not os.path.exists(path) or started is None or stopped is None:
        print("threads: no samples")
        return
    rows = [line.split() for line in open(path)]
    times = sorted({int(r[0]) for r in rows if started + SETTLE_S * 1000 <= int(r[0]) <= stopped})
    if len(times) < 2:
        print("threads: too few samples in the recording")
        return
    t0, t1 = times[0], times[-1]
    seconds = (t1 - t0) / 1000.0
    tick = os.sysconf("SC_CLK_TCK")
    at = {t0: {}, t1: {}}
    for r in rows:
        if int(r[0]) in at:
            at[int(r[0])][r[1]] = (r[2], int(r[3]), int(r[4]))
    table = []
    for tid, (name, ticks, vol) in at[t1].items():
        if tid not in at[t0]:
            continue  # started during the window
        _, ticks0, vol0 = at[t0][tid]
        table.append((100.0 * (ticks - ticks0) / tick / seconds, (vol - vol0) / seconds, name, tid))
    table.sort(reverse=True)
    simulator = sum(cpu for cpu, _, name, _ in table if name.startswith("sim-"))
    total = sum(cpu for cpu, _, _, _ in table)
    print(f"threads over {seconds:.0f} s from {SETTLE_S} s into the recording: "
          f"whole process {total:.1f} % of one core, {total - simulator:.1f} % without the simulated amplifier "
          f"({simulator:.1f} %)" + (" (goal <= 15 %)" if FAST else ""))
    for cpu, wakeups, name, tid in table:
        if cpu >= 0.05 or wakeups >= 1:
            print(f"  {name:<16} {tid:>8} {cpu:6.1f} % {wakeups:8.0f} wake-ups/s")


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
          f"outside the rings {outside[0]:.1f} -> {outside[-1]:.1f} MiB (peak {outside.max():.1f}"
          + (", goal <= 150)" if FAST else ")"))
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
    outdir = [a for a in sys.argv[1:] if a != "--fast"][0]
    started, stopped, recorded = read_log(outdir)
    check_recording(outdir, recorded)
    check_memory(outdir, started, stopped)
    report_threads(outdir, started, stopped)
    report_latency(outdir, started)
    print("soak goals: " + ("all met" if not failures else f"{len(failures)} missed"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
