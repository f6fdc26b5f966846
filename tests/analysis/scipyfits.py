"""Reference fits for the fit tests: prints one JSON object for the fixture named
on the command line. The objectives repeat the fitters' arithmetic term by term
(math.exp, sums in index order from 0.0) so that the simplex iterates agree
with ours to the last bit."""
import json
import math
import sys

import numpy as np
import scipy.optimize

# xatol inf and fatol just below 1e-6: the stop test is |f(p) - f(0)| < 1e-6 only.
# scipy counts its iterations from 1.
OPTIONS = {'xatol': np.inf, 'fatol': np.nextafter(1e-6, 0), 'maxiter': 10001, 'maxfev': 10**9}


def squared_error(curve, xs, ys, p):
    s = 0.0
    for xi, yi in zip(xs, ys):
        d = curve(p, xi) - yi
        s += d * d
    return s


def boltzmann(p, x):
    return (p[1] - p[0]) / (math.exp((p[2] - x) / p[3]) + 1.0) + p[0]


def gaussian(p, x):
    d = x - p[1]
    return math.exp(d * d / ((p[2] * -2.0) * p[2])) * ((p[0] / 2.5066282746310002) / p[2])


def minimise(f, p0):
    r = scipy.optimize.minimize(f, p0, method='Nelder-Mead', options=OPTIONS)
    return {'p0': list(map(float, p0)), 'xopt': r.x.tolist(), 'fun': float(r.fun), 'nit': int(r.nit)}


def rosenbrock():
    def f(v):
        return 100.0 * (v[1] - v[0] ** 2) ** 2 + (1.0 - v[0]) ** 2
    return minimise(f, [-1.2, 1.0])


def boltzmann_fixture():
    x = np.arange(-80.0, 41.0, 5.0)
    y = -5.0 + 105.0 / (1.0 + np.exp((-20.0 - x) / 8.0)) + np.random.default_rng(7).normal(0, 1, 25)
    xs, ys = x.tolist(), y.tolist()
    # The fitter's start: the y at the smallest and largest x, the middle and a quarter of the range.
    p0 = [ys[0], ys[-1], (xs[0] + xs[-1]) * 0.5, (xs[-1] - xs[0]) * 0.25]
    result = minimise(lambda p: squared_error(boltzmann, xs, ys, p), p0)
    result.update({'x': xs, 'y': ys})
    return result


def gaussian_fixture():
    counts, edges = np.histogram(np.random.default_rng(11).normal(20, 3, 10000), bins=100, range=(0.0, 40.0))
    lo, hi = edges[:-1].tolist(), edges[1:].tolist()
    xs = [(a + b) * 0.5 for a, b in zip(lo, hi)]
    ys = [float(c) for c in counts]
    total = 0.0
    for v in ys:
        total += v
    x_min, x_max = min(xs), max(xs)
    # The fitter's start: area from the total over the range, the middle, a fifth of the range.
    p0 = [total * (x_max - x_min) / len(xs), (x_max + x_min) * 0.5, (x_max - x_min) * 0.2]
    result = minimise(lambda p: squared_error(gaussian, xs, ys, p), p0)
    result.update({'lo': lo, 'hi': hi, 'y': ys})
    return result


def polyfit_fixture():
    rng = np.random.default_rng(3)
    x = rng.uniform(-50.0, 50.0, 40)
    y = 0.7 * x - 12.0 + rng.normal(0, 5, 40)
    slope, offset = np.polyfit(x, y, 1)
    return {'x': x.tolist(), 'y': y.tolist(), 'slope': float(slope), 'offset': float(offset)}


FIXTURES = {'rosenbrock': rosenbrock, 'boltzmann': boltzmann_fixture,
            'gaussian': gaussian_fixture, 'polyfit': polyfit_fixture}

if __name__ == '__main__':
    print(json.dumps(FIXTURES[sys.argv[1]]()))
