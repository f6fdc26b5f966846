#ifndef MORVANE_IFITMODEL_H
#define MORVANE_IFITMODEL_H

#include <QString>

class FormulaWidget;
class NelderMeadSimplex;
class NelderMeadVertex;

// The parameter set of one fitted curve.
class IFitModel {
public:
    virtual ~IFitModel() = default;

    // Starts the simplex from a vertex holding the parameters in parameter order.
    virtual void initSimplex(NelderMeadSimplex& simplex) const = 0;
    // Takes the parameters, in parameter order, from the vertex's first coordinates.
    virtual void setFromVertex(const NelderMeadVertex& v) = 0;
    // A new label without parent showing the formula headed by name; the caller owns it.
    virtual FormulaWidget* toFormula(QString name) const = 0;
};

#endif
