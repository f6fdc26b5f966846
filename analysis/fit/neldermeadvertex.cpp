/*
 * Arithmetic on parameter-space points, element by element over their coordinate vectors.
 * Operations between two vertices run through one of two helpers. combined builds a new vertex as
 * long as the shorter operand. combineInPlace writes into the left operand over the common length
 * and leaves its extra coordinates alone. Scalar operations run through scaleInPlace over every
 * coordinate, either of a copy or of the vertex itself. The four lambdas supply the element
 * operation, so each operator only picks a helper and an operation.
 */
#include "neldermeadvertex.h"

#include <algorithm>

namespace {

template <typename Op>
NelderMeadVertex combined(const NelderMeadVertex& a, const NelderMeadVertex& b, Op op) {
    // Common length: a vertex of 3 coordinates combined with one of 2 yields 2 coordinates, and
    // the third is dropped.
    const int n = std::min(a.coordinates.size(), b.coordinates.size());
    NelderMeadVertex result;
    result.coordinates.resize(n);
    for (int i = 0; i < n; ++i) {
        result.coordinates[i] = op(a.coordinates[i], b.coordinates[i]);
    }
    return result;
}

template <typename Op>
void combineInPlace(NelderMeadVertex& a, const NelderMeadVertex& b, Op op) {
    const int n = std::min(a.coordinates.size(), b.coordinates.size());
    for (int i = 0; i < n; ++i) {
        a.coordinates[i] = op(a.coordinates[i], b.coordinates[i]);
    }
}

template <typename Op>
void scaleInPlace(NelderMeadVertex& a, double s, Op op) {
    for (double& c : a.coordinates) {
        c = op(c, s);
    }
}

const auto plus = [](double a, double b) { return a + b; };
const auto minus = [](double a, double b) { return a - b; };
const auto times = [](double a, double b) { return a * b; };
const auto over = [](double a, double b) { return a / b; };

} // namespace

NelderMeadVertex::NelderMeadVertex(const QVector<double>& v) : coordinates(v) {}

NelderMeadVertex NelderMeadVertex::operator+(const NelderMeadVertex& other) const {
    return combined(*this, other, plus);
}

NelderMeadVertex NelderMeadVertex::operator-(const NelderMeadVertex& other) const {
    return combined(*this, other, minus);
}

NelderMeadVertex NelderMeadVertex::operator*(double factor) const {
    // Copies first so the const operand stays unchanged, then scales the copy in place.
    NelderMeadVertex result(*this);
    scaleInPlace(result, factor, times);
    return result;
}

NelderMeadVertex NelderMeadVertex::operator/(double divisor) const {
    NelderMeadVertex result(*this);
    scaleInPlace(result, divisor, over);
    return result;
}

NelderMeadVertex NelderMeadVertex::operator+=(const NelderMeadVertex& other) {
    combineInPlace(*this, other, plus);
    return *this;
}

NelderMeadVertex NelderMeadVertex::operator-=(const NelderMeadVertex& other) {
    combineInPlace(*this, other, minus);
    return *this;
}

NelderMeadVertex NelderMeadVertex::operator*=(double factor) {
    scaleInPlace(*this, factor, times);
    return *this;
}

NelderMeadVertex NelderMeadVertex::operator/=(double divisor) {
    scaleInPlace(*this, divisor, over);
    return *this;
}
