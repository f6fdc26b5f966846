#!/usr/bin/env python3
"""Samples a process's resident memory until it ends.

    soakmemory.py PID OUTFILE [INTERVAL_S]

One line per sample: monotonic time (ms), resident memory (kB), the resident part of the
two sample rings (kB), the number of ring mappings found and their size (kB); the kernel
may join the two rings into one mapping. The rings are the process's
only anonymous mappings of 90 MiB or more (512 MiB of samples, about 100 MiB of chunk
descriptors); their pages fill as the device writes, which is no leak."""
import os
import sys
import time

RING_MIN_KB = 90 * 1024


def sample(pid):
    total = rings = count = ring_size = 0
    size = rss = 0
    anonymous = False

    def close_mapping():
        nonlocal rings, count, ring_size
        if anonymous and size >= RING_MIN_KB:
            rings += rss
            count += 1
            ring_size += size

    with open(f"/proc/{pid}/smaps") as smaps:
        for line in smaps:
            head = line.split(None, 1)[0]
            if not head.endswith(":") or "-" in head:
                # A mapping's first line: address range, permissions, offset, device, inode, path.
                close_mapping()
                fields = line.split()
                anonymous = len(fields) < 6 or fields[5].startswith("[anon")
                size = rss = 0
            elif head == "Size:":
                size = int(line.split()[1])
            elif head == "Rss:":
                rss = int(line.split()[1])
                total += rss
        close_mapping()
    return total, rings, count, ring_size


def main():
    pid, out = int(sys.argv[1]), sys.argv[2]
    interval = float(sys.argv[3]) if len(sys.argv) > 3 else 5.0
    with open(out, "w") as f:
        while True:
            try:
                total, rings, count, ring_size = sample(pid)
            except (FileNotFoundError, ProcessLookupError, PermissionError):
                break
            f.write(f"{int(time.monotonic() * 1000)} {total} {rings} {count} {ring_size}\n")
            f.flush()
            time.sleep(interval)


if __name__ == "__main__":
    main()
