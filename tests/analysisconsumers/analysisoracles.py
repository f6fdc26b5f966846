"""Reference values of the analyses from numpy and scipy: a JSON request on standard input,
a JSON answer on standard output."""
import json
import math
import sys

import numpy as np
from scipy import signal


def moments(req):
    out = []
    for w in req["windows"]:
        nv, ni = w["nV"], w["nI"]
        x = np.array(w["values"], dtype=np.float64).reshape(-1, nv + ni)
        out.append({"means": np.mean(x, axis=0).tolist(), "stds": np.std(x, axis=0).tolist()})
    return out


def histogram(req):
    x = np.array(req["values"], dtype=np.float64)
    lo, hi = req["min"], req["max"]
    w = (hi - lo) / 100
    counts = np.bincount(np.clip(np.floor((x - lo) / w), 0, 99).astype(np.int64), minlength=100)
    return {"counts": counts.tolist()}


def spread(req):
    counts = req["counts"]
    total = req["total"]
    lo_n = math.floor(0.05 * total + 0.5)
    hi_n = math.floor(0.95 * total + 0.5)
    cumulative = np.cumsum(counts)
    lower = int(np.argmax(cumulative >= lo_n))
    before = np.concatenate(([0], cumulative[:-1]))
    upper = int(np.nonzero(before <= hi_n)[0][-1])
    return {"lower": lower, "upper": upper}


def fft(req):
    out = []
    for x in req["inputs"]:
        a = np.array(x["re"]) + 1j * np.array(x["im"])
        y = np.fft.fft(a)
        out.append({"re": y.real.tolist(), "im": y.imag.tolist()})
    return out


def welch(req):
    x = np.array(req["values"], dtype=np.float64)
    f, p = signal.welch(x, req["rate"], window="boxcar", nperseg=req["frames"], noverlap=0,
                        nfft=req["fftSize"], detrend="constant")
    return {"frequencies": f.tolist(), "density": p.tolist()}


def membrane(req):
    """Steps 4.2 to 4.7 of the membrane test, written out plainly."""
    vb, ib, vp = req["baselineVoltage"], req["baselineCurrent"], req["pulseVoltage"]
    trace = list(req["trace"])
    rate = req["rate"]
    k3 = len(trace)
    s = (4 * k3) // 5
    tail = trace[s:]
    iss = sum(tail) / len(tail)
    d_i = iss - ib
    d_v = vp - vb
    rt = d_v / d_i
    j = [trace[k] - iss for k in range(s)]
    q = sum(j)
    s1 = s2 = 0.0
    if k3 >= 3:
        e = 0.0
        taken = False
        for k in range(1, s):
            if not taken:
                s2 += j[k - 1] ** 2
                s1 += j[k] * j[k - 1]
            taken = (d_v >= 0 and j[k] > e) or (d_v < 0 and j[k] < e)
            if taken:
                e = j[k]
                s1 = s2 = 0.0
    r = s1 / s2
    tau = -1.0 / (math.log(r) * rate)
    cm = (d_i * tau + q / rate) / d_v
    ra = 0.5 * rt - math.sqrt((0.25 * rt - tau / cm) * rt)
    return {"rt": rt, "ra": ra, "rm": rt - ra, "cm": cm}


KINDS = {"moments": moments, "histogram": histogram, "spread": spread, "fft": fft, "welch": welch,
         "membrane": membrane}

if __name__ == "__main__":
    request = json.load(sys.stdin)
    json.dump(KINDS[request["kind"]](request), sys.stdout)
