/*
 * Keeps the vertices of a Nelder-Mead simplex with a ranking of them by objective value, and
 * computes the trial points the search loop tests. Vertices stay at fixed indices; functionValues
 * maps each rank position to a vertex index and its value, so sorting moves only these small
 * entries. Trial points combine the baricenter of the n best with the worst vertex.
 */
#include "neldermeadsimplex.h"

#include <algorithm>
#include <cmath>

void NelderMeadSimplex::initSimplex(const NelderMeadVertex& start) {
    dimsNum = start.coordinates.size();
    vertices.resize(dimsNum + 1);
    functionValues.resize(dimsNum + 1);
    vertices[0] = start;
    functionValues[0] = {0, 0.0};
    for (int i = 0; i < dimsNum; ++i) {
        NelderMeadVertex v(start);
        double& c = v.coordinates[i];
        // A coordinate that is not a number compares unequal to zero and is scaled too.
        c = (c != 0.0) ? c * 1.05 : 0.00025;
        vertices[i + 1] = v;
        functionValues[i + 1] = {i + 1, 0.0};
    }
}

const NelderMeadVertex& NelderMeadSimplex::ranked(int position) const {
    return vertices[functionValues[position].vertex];
}

void NelderMeadSimplex::setVertex(int position, const NelderMeadVertex& v, double value) {
    VertexValue_t& entry = functionValues[position];
    // The rank entry keeps its vertex index, so the new vertex overwrites the slot of the one it
    // replaces.
    vertices[entry.vertex] = v;
    entry.value = value;
}

NelderMeadVertex NelderMeadSimplex::getVertex(int position) const {
    return ranked(position);
}

double NelderMeadSimplex::getFunctionValue(int position) const {
    return functionValues[position].value;
}

void NelderMeadSimplex::computeBaricenter() {
    if (dimsNum < 1) {
        baricenter = NelderMeadVertex();
        return;
    }
    NelderMeadVertex sum = ranked(0);
    for (int p = 1; p < dimsNum; ++p) {
        sum += ranked(p);
    }
    baricenter = sum / dimsNum;
}

// Each trial point is c x a +/- w x b: two scalings, then one sum or difference.
NelderMeadVertex NelderMeadSimplex::baricenterWithWorst(double baricenterScale, double worstScale, bool add) const {
    const NelderMeadVertex c = baricenter * baricenterScale;
    const NelderMeadVertex w = ranked(dimsNum) * worstScale;
    return add ? c + w : c - w;
}

// Reflection is 2c - w, expansion 3c - 2w, outer contraction 1.5c - 0.5w and inner 0.5c + 0.5w;
// with c = 1 and w = 3 they give -1, -3, 0 and 2.
NelderMeadVertex NelderMeadSimplex::computeReflection() const {
    return baricenterWithWorst(2.0, 1.0, false);
}

NelderMeadVertex NelderMeadSimplex::computeExpansion() const {
    return baricenterWithWorst(3.0, 2.0, false);
}

NelderMeadVertex NelderMeadSimplex::computeOutContraction() const {
    return baricenterWithWorst(1.5, 0.5, false);
}

NelderMeadVertex NelderMeadSimplex::computeInContraction() const {
    return baricenterWithWorst(0.5, 0.5, true);
}

NelderMeadVertex NelderMeadSimplex::computeShrink(int position) const {
    // Midpoint of the best vertex and the one at position; applied to every position it halves the
    // simplex toward the best.
    return ranked(0) * 0.5 + ranked(position) * 0.5;
}

bool NelderMeadSimplex::flatError() const {
    if (dimsNum < 1) {
        // An empty simplex counts as flat, so the search loop stops at once.
        return true;
    }
    const double best = functionValues[0].value;
    double spread = 0.0;
    for (int p = 1; p <= dimsNum; ++p) {
        const double d = std::fabs(functionValues[p].value - best);
        if (d > spread) { // false for a difference that is not a number
            spread = d;
        }
    }
    // Values 1.0, 1.0000005 and NaN give spread 5e-7, so the simplex counts as flat.
    return spread < 1e-6;
}

void NelderMeadSimplex::sortFunctionValues() {
    // A plain < is no strict weak ordering once a value is NaN; rank those last.
    std::stable_sort(functionValues.begin(), functionValues.end(),
                     [](const VertexValue_t& a, const VertexValue_t& b) {
                         if (std::isnan(a.value)) {
                             return false;
                         }
                         // A number precedes NaN; two NaNs compare equal, so stable_sort keeps
                         // their order.
                         return std::isnan(b.value) || a.value < b.value;
                     });
}
