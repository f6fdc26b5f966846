#!/usr/bin/env python3
"""Samples the CPU time and the wake-ups of every thread of a process until it ends.

    soakthreads.py PID OUTFILE [INTERVAL_S]

One line per thread and sample: monotonic time (ms), thread id, thread name (spaces as
underscores), user + system CPU time (clock ticks), voluntary and involuntary context
switches. A voluntary switch is a wait that ended, so it counts the thread's wake-ups."""
import os
import sys
import time


def threads(pid):
    for tid in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{tid}/stat") as f:
                stat = f.read()
            with open(f"/proc/{pid}/task/{tid}/status") as f:
                status = dict(line.split(":", 1) for line in f if ":" in line)
        except OSError:
            continue  # the thread ended meanwhile
        name = stat[stat.index("(") + 1:stat.rindex(")")].replace(" ", "_") or "-"
        fields = stat[stat.rindex(")") + 2:].split()
        ticks = int(fields[11]) + int(fields[12])  # utime, stime: fields 14 and 15 of the line
        yield tid, name, ticks, int(status["voluntary_ctxt_switches"]), int(status["nonvoluntary_ctxt_switches"])


def main():
    pid, out = int(sys.argv[1]), sys.argv[2]
    interval = float(sys.argv[3]) if len(sys.argv) > 3 else 5.0
    with open(out, "w") as f:
        while os.path.exists(f"/proc/{pid}"):
            now = int(time.monotonic() * 1000)
            try:
                lines = [f"{now} {tid} {name} {ticks} {vol} {invol}\n" for tid, name, ticks, vol, invol in threads(pid)]
            except OSError:
                break
            f.writelines(lines)
            f.flush()
            time.sleep(interval)


if __name__ == "__main__":
    main()
