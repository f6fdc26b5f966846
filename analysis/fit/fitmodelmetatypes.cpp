/*
 * Makes the three fit model types known to Qt by name, as queued signals require.
 */
#include "fitmodelmetatypes.h"

#include "boltzmannsigmoidfitmodel.h"
#include "gaussianfitmodel.h"
#include "linearfitmodel.h"

void registerFitModelMetaTypes() {
    qRegisterMetaType<LinearFitModel>("LinearFitModel");
    qRegisterMetaType<BoltzmannSigmoidFitModel>("BoltzmannSigmoidFitModel");
    qRegisterMetaType<GaussianFitModel>("GaussianFitModel");
}
