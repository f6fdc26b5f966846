"""Reads an ABF 2 file with an independent reader and prints what it saw as JSON.

Usage: abf_oracle.py neo|stfio FILE OUTPUT
The JSON goes to OUTPUT: stfio writes its own remarks to standard output.
Values are in the units the reader reports; the tags are read straight from the tag section.
"""
import json
import struct
import sys


def raw_tags(path):
    with open(path, 'rb') as f:
        info = f.read(512)
        block, size, count = struct.unpack_from('<IIq', info, 76 + 11 * 16)
        tags = []
        for i in range(count):
            f.seek(block * 512 + i * size)
            time, comment, kind, voice = struct.unpack('<i56shh', f.read(64))
            tags.append({'time': time, 'comment': comment.split(b'\0')[0].decode('utf-8'),
                         'type': kind, 'voice': voice})
        return tags


def read_neo(path):
    import neo
    io = neo.io.AxonIO(path)
    block = io.read_block(signal_group_mode='split-all')
    sweeps = []
    channels = []
    interval_us = None
    for seg in block.segments:
        sigs = seg.analogsignals
        channels = [{'name': s.name, 'units': s.units.dimensionality.string} for s in sigs]
        interval_us = float(sigs[0].sampling_period.rescale('us').magnitude)
        sweeps.append({'start_s': float(sigs[0].t_start.rescale('s').magnitude),
                       'values': [s.magnitude.ravel().astype(float).tolist() for s in sigs]})
    return {'channels': channels, 'interval_us': interval_us, 'sweeps': sweeps}


def read_stfio(path):
    import stfio
    rec = stfio.read(path, 'abf')
    channels = [{'name': ch.name, 'units': ch.yunits} for ch in rec]
    sweeps = []
    for s in range(len(rec[0])):
        sweeps.append({'values': [[float(v) for v in rec[c][s].asarray()] for c in range(len(rec))]})
    return {'channels': channels, 'interval_us': rec.dt * 1000.0, 'sweeps': sweeps}


def main():
    reader, path, output = sys.argv[1], sys.argv[2], sys.argv[3]
    result = read_neo(path) if reader == 'neo' else read_stfio(path)
    result['tags'] = raw_tags(path)
    with open(output, 'w') as f:
        json.dump(result, f)


if __name__ == '__main__':
    main()
