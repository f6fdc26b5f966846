#ifndef MORVANE_NELDERMEADSIMPLEX_H
#define MORVANE_NELDERMEADSIMPLEX_H

#include <QVector>

#include "neldermeadvertex.h"

// One entry of the ranking: which vertex, and the objective there.
struct VertexValue_t {
    int vertex;
    double value;
};

// The n + 1 vertices of a Nelder-Mead simplex and their ranking. Every operation
// addresses a vertex by its position in the ranking (0 best, n worst); vertices
// never move inside the vertex list, only the ranking is reordered.
class NelderMeadSimplex {
public:
    NelderMeadSimplex() = default;

    int getDimsNum() const { return dimsNum; }
    int getVerticesNum() const { return dimsNum + 1; }

    // Start plus one vertex per coordinate, that coordinate scaled by 1.05
    // (or set to 0.00025 when it is zero). Function values are left to the caller.
    void initSimplex(const NelderMeadVertex& start);

    // Replaces the vertex ranked at position; the ranking is not re-sorted.
    void setVertex(int position, const NelderMeadVertex& v, double value);
    NelderMeadVertex getVertex(int position) const;
    double getFunctionValue(int position) const;

    // Centroid of the n best-ranked vertices, summed in rank order.
    void computeBaricenter();
    NelderMeadVertex computeReflection() const;
    NelderMeadVertex computeExpansion() const;
    NelderMeadVertex computeOutContraction() const;
    NelderMeadVertex computeInContraction() const;
    NelderMeadVertex computeShrink(int position) const;

    // True when every value lies within 1e-6 (absolute) of the best one;
    // differences that are not numbers are skipped.
    bool flatError() const;

    // Stable, ascending, with values that are not numbers after every number.
    void sortFunctionValues();

private:
    const NelderMeadVertex& ranked(int position) const;
    NelderMeadVertex baricenterWithWorst(double baricenterScale, double worstScale, bool add) const;

    int dimsNum = 0;
    QVector<NelderMeadVertex> vertices;
    QVector<VertexValue_t> functionValues;
    NelderMeadVertex baricenter;
};

#endif
