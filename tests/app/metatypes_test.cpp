// The value types of queued signals are known under the names their signals use.
#include <gtest/gtest.h>

#include <QList>
#include <QMetaType>
#include <QVector>

#include <string>
#include <vector>

#include "apstatisticsconsumer.h"
#include "apthresholdconsumer.h"
#include "boltzmannsigmoidfitmodel.h"
#include "devicedetector.h"
#include "gaussianfitmodel.h"
#include "glbguicontrolsdisabler.h"
#include "linearfitmodel.h"
#include "measurementmetatypes.h"
#include "membranetestconsumer.h"
#include "metatypes.h"
#include "noisereportconsumer.h"
#include "protocoldataplot.h"
#include "protocoldropanalysisitem.h"

namespace {

// registerMetaTypes must run before the lookups. The 16 cases plus the legend name below make the
// seventeen names.
TEST(MetaTypes, AllSeventeenNamesAreRegisteredForTheirTypes) {
    registerMetaTypes();
    // Two names resolve to the double id because they are registered as aliases, not as types of
    // their own.
    const int doubleId = qMetaTypeId<double>();
    const struct {
        const char* name;
        int id;
    } cases[] = {
        {"vector <string>", qMetaTypeId<std::vector<std::string>>()},
        {"dvkcl::Measurement_t", qMetaTypeId<dvkCommLib::Measurement>()},
        {"dvkcl::RangedMeasurement_t", qMetaTypeId<dvkCommLib::RangedMeasurement_t>()},
        {"ProtocolDataPlot::TriggerType_t", qMetaTypeId<ProtocolDataPlot::TriggerType_t>()},
        {"QVector <int>", qMetaTypeId<QVector<int>>()},
        {"ProtocolDropAnalysisItem *", qMetaTypeId<ProtocolDropAnalysisItem*>()},
        {"GlbGuiControlsDisabler_t", qMetaTypeId<GlbGuiControlsDisabler_t>()},
        {"NoiseReportConsumer::Result_t", qMetaTypeId<NoiseReportConsumer::Result_t>()},
        // Plain numbers: their names are aliases of double.
        {"ResistanceEstimationConsumer::Result_t", doubleId},
        {"MembraneTestConsumer::Result_t", qMetaTypeId<MembraneTestConsumer::Result_t>()},
        {"VoltageTrackingConsumer::Result_t", doubleId},
        {"ApThresholdConsumer::Result_t", qMetaTypeId<ApThresholdConsumer::Result_t>()},
        {"ApStatisticsConsumer::Result_t", qMetaTypeId<ApStatisticsConsumer::Result_t>()},
        {"LinearFitModel", qMetaTypeId<LinearFitModel>()},
        {"BoltzmannSigmoidFitModel", qMetaTypeId<BoltzmannSigmoidFitModel>()},
        {"GaussianFitModel", qMetaTypeId<GaussianFitModel>()},
    };
    for (const auto& c : cases) {
        // Labels any failure in this loop with the name being checked.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(QMetaType::type(c.name), c.id);
    }
    // Qwt declares no meta-type for its legend entries: the name alone is the registration.
    const int legend = QMetaType::type("QList <QwtLegendData>");
    // QMetaType::type returns UnknownType for a name it has never seen, so this shows the name was
    // registered, and isRegistered confirms the id.
    EXPECT_NE(legend, QMetaType::UnknownType);
    EXPECT_TRUE(QMetaType::isRegistered(legend));
}

} // namespace
