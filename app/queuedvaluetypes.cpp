/*
 * Registers, under their signal spellings, the value types that queued connections copy between
 * threads, and hands the fit models to their own registration.
 */
#include "queuedvaluetypes.h"

#include <QList>
#include <QMetaType>
#include <QVector>

#include <qwt_legend_data.h>

#include <string>
#include <vector>

#include "devicedetector.h"
#include "fitmodelmetatypes.h"
#include "glbguicontrolsdisabler.h"
#include "measurement.h"
#include "measurementmetatypes.h"
#include "protocoldataplot.h"

// Runs once before any queued signal carries one of these types.
void registerQueuedValueTypes() {
    qRegisterMetaType<std::vector<std::string>>("vector <string>");
    qRegisterMetaType<dvkCommLib::Measurement>("dvkcl::Measurement_t");
    qRegisterMetaType<dvkCommLib::RangedMeasurement_t>("dvkcl::RangedMeasurement_t");
    qRegisterMetaType<ProtocolDataPlot::TriggerType_t>("ProtocolDataPlot::TriggerType_t");
    qRegisterMetaType<QList<QwtLegendData>>("QList <QwtLegendData>");
    qRegisterMetaType<QVector<int>>("QVector <int>");
    qRegisterMetaType<GlbGuiControlsDisabler_t>("GlbGuiControlsDisabler_t");
    // The fit model types are registered there, in one call.
    registerFitModelMetaTypes();
}
