#!/usr/bin/env python3
"""Samples a process's resident memory until it ends.

    soakmemory.py PID OUTFILE [INTERVAL_S]

One line per sample: monotonic time (ms), resident memory (kB), the resident part of the
two sample rings (kB), the number of rings found and their size (kB).

The rings are the only heap blocks of 90 MiB or more (512 MiB of samples, about 100 MiB of
chunk descriptors); their pages fill as the device writes, which is no leak. Each sits in an
mmap'd block of the allocator, but the kernel joins neighbouring anonymous mappings (the two
rings, thread stacks, other large blocks) into one, so a mapping's size does not tell the
rings apart. The blocks are found by their allocator headers (previous size 0, size with the
mmap'd flag) in /proc/PID/mem and their resident pages are counted in /proc/PID/pagemap.
Without access to those files the whole large mappings count, and the count is -1."""
import os
import struct
import sys
import time

RING_MIN = 90 * 1024 * 1024
PAGE = os.sysconf("SC_PAGE_SIZE")
MMAPPED = 0x2


def large_anonymous_mappings(pid):
    """(start, end, rss kB) of anonymous mappings of RING_MIN or more, and the total Rss (kB)."""
    found, total = [], 0
    current = None
    with open(f"/proc/{pid}/smaps") as smaps:
        for line in smaps:
            fields = line.split()
            if not fields[0].endswith(":"):
                start, end = (int(x, 16) for x in fields[0].split("-"))
                anonymous = len(fields) < 6 or fields[5].startswith("[anon")
                current = [start, end, 0] if anonymous and end - start >= RING_MIN else None
                if current:
                    found.append(current)
            elif fields[0] == "Rss:":
                total += int(fields[1])
                if current:
                    current[2] = int(fields[1])
    return found, total


def present_pages(pagemap, start, end):
    pagemap.seek(start // PAGE * 8)
    entries = pagemap.read((end - start) // PAGE * 8)
    words = struct.unpack(f"{len(entries) // 8}Q", entries)
    return [bool(w >> 63) for w in words]


def ring_blocks(mem, start, end, present):
    """Allocator blocks of RING_MIN or more inside [start, end): each begins a page with a
    header of previous size 0 and its own size with the mmap'd flag."""
    blocks, page = [], 0
    pages = (end - start) // PAGE
    while page < pages:
        if present[page]:
            mem.seek(start + page * PAGE)
            prev_size, size = struct.unpack("QQ", mem.read(16))
            length = size & ~0x7
            if prev_size == 0 and size & MMAPPED and length >= RING_MIN and length % PAGE == 0 \
                    and page * PAGE + length <= end - start:
                blocks.append((page, length // PAGE))
                page += length // PAGE
                continue
        page += 1
    return blocks


def sample(pid):
    mappings, total = large_anonymous_mappings(pid)
    try:
        with open(f"/proc/{pid}/pagemap", "rb") as pagemap, open(f"/proc/{pid}/mem", "rb") as mem:
            rings = count = size = 0
            for start, end, _ in mappings:
                present = present_pages(pagemap, start, end)
                for first, n in ring_blocks(mem, start, end, present):
                    rings += sum(present[first:first + n]) * PAGE // 1024
                    size += n * PAGE // 1024
                    count += 1
            return total, rings, count, size
    except OSError:
        return total, sum(m[2] for m in mappings), -1, sum((m[1] - m[0]) // 1024 for m in mappings)


def main():
    pid, out = int(sys.argv[1]), sys.argv[2]
    interval = float(sys.argv[3]) if len(sys.argv) > 3 else 5.0
    with open(out, "w") as f:
        while True:
            try:
                total, rings, count, size = sample(pid)
            except (OSError, ValueError, struct.error):
                if not os.path.exists(f"/proc/{pid}"):
                    break
                time.sleep(0.1)
                continue
            f.write(f"{int(time.monotonic() * 1000)} {total} {rings} {count} {size}\n")
            f.flush()
            time.sleep(interval)


if __name__ == "__main__":
    main()
