#ifndef MORVANE_NELDERMEADVERTEX_H
#define MORVANE_NELDERMEADVERTEX_H

#include <QVector>

// A point in parameter space, coordinates in the fit model's parameter order.
// Binary operators between vertices work over the common length of the two.
class NelderMeadVertex {
public:
    NelderMeadVertex() = default;
    explicit NelderMeadVertex(const QVector<double>& v);

    NelderMeadVertex operator+(const NelderMeadVertex& other) const;
    NelderMeadVertex operator-(const NelderMeadVertex& other) const;
    NelderMeadVertex operator*(double factor) const;
    NelderMeadVertex operator/(double divisor) const;

    // In place over the common length; coordinates beyond it stay as they are.
    NelderMeadVertex operator+=(const NelderMeadVertex& other);
    NelderMeadVertex operator-=(const NelderMeadVertex& other);
    NelderMeadVertex operator*=(double factor);
    NelderMeadVertex operator/=(double divisor);

    QVector<double> coordinates;
};

#endif
