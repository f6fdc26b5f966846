#ifndef MORVANE_FITPARAMETERS_H
#define MORVANE_FITPARAMETERS_H

#include <initializer_list>

#include "neldermeadsimplex.h"

// Shared by the fit models: parameters to and from simplex vertices.

inline void startSimplexAt(NelderMeadSimplex& simplex, std::initializer_list<double> parameters) {
    simplex.initSimplex(NelderMeadVertex(QVector<double>(parameters)));
}

// Coordinates missing from a short vertex leave their parameters unchanged.
inline void takeParameters(const NelderMeadVertex& v, std::initializer_list<double*> parameters) {
    int i = 0;
    for (double* p : parameters) {
        if (i >= v.coordinates.size()) {
            return;
        }
        *p = v.coordinates[i++];
    }
}

#endif
