#ifndef MORVANE_NELDERMEADLOOP_H
#define MORVANE_NELDERMEADLOOP_H

#include "neldermeadsimplex.h"

constexpr int nelderMeadMaxIterations = 10000;

// Minimises f over a simplex already started with initSimplex (reflection 1,
// expansion 2, contraction 0.5, shrink 0.5). f is any callable taking a const
// NelderMeadVertex& and returning double. On return position 0 holds the best
// vertex found; the result is the number of iterations run. A trial value that is
// not a number counts as no improvement.
template <typename Objective>
int nelderMeadLoop(NelderMeadSimplex& simplex, Objective&& f) {
    const int n = simplex.getDimsNum();
    for (int p = 0; p <= n; ++p) {
        const NelderMeadVertex v = simplex.getVertex(p);
        simplex.setVertex(p, v, f(v));
    }
    simplex.sortFunctionValues();

    const auto shrink = [&]() {
        for (int p = 1; p <= n; ++p) {
            const NelderMeadVertex s = simplex.computeShrink(p);
            simplex.setVertex(p, s, f(s));
        }
    };

    int iterations = 0;
    while (iterations < nelderMeadMaxIterations && !simplex.flatError()) {
        const double fb = simplex.getFunctionValue(0);
        const double fs = simplex.getFunctionValue(n - 1);
        const double fw = simplex.getFunctionValue(n);

        simplex.computeBaricenter();
        const NelderMeadVertex r = simplex.computeReflection();
        const double fr = f(r);
        if (fr < fb) {
            const NelderMeadVertex e = simplex.computeExpansion();
            const double fe = f(e);
            if (fe < fr) {
                simplex.setVertex(n, e, fe);
            } else {
                simplex.setVertex(n, r, fr);
            }
        } else if (fr < fs) {
            simplex.setVertex(n, r, fr);
        } else if (fr < fw) {
            const NelderMeadVertex co = simplex.computeOutContraction();
            const double fco = f(co);
            if (fco <= fr) {
                simplex.setVertex(n, co, fco);
            } else {
                shrink();
            }
        } else {
            // Also reached by a reflection that is not a number.
            const NelderMeadVertex ci = simplex.computeInContraction();
            const double fci = f(ci);
            if (fci <= fw) {
                simplex.setVertex(n, ci, fci);
            } else {
                shrink();
            }
        }
        simplex.sortFunctionValues();
        ++iterations;
    }
    return iterations;
}

#endif
