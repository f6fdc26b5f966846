/*
 * Defines the docks and views the window builds. Each spec gives an object name, a dock area,
 * whether it floats in the default view, and which disabling causes switch it off. dockEnabled
 * checks a spec's mask against the causes currently raised.
 */
#include "docktable.h"

namespace DockSpecs {
namespace {
// Masks are indexed by cause: All is switched off by any raised cause, None by no cause.
constexpr DisablerFlags All{true, true, true};
constexpr DisablerFlags None{false, false, false};
// The controls dock stays usable in zero-current clamp: it is the way out of it.
constexpr DisablerFlags AllButRestingPotential{true, true, false};
} // namespace

const DockSpec Hold{"holdCtrlDw", Qt::TopDockWidgetArea, false, All};
const DockSpec AcquisitionInfo{"acquisitionInfoDw", Qt::TopDockWidgetArea, false, None};
const DockSpec Timers{"timersDw", Qt::TopDockWidgetArea, false, None};
const DockSpec Compensations{"compensationsDw", Qt::LeftDockWidgetArea, false, All};
const DockSpec Controls{"controlsDw", Qt::LeftDockWidgetArea, false, AllButRestingPotential};
const DockSpec Labbook{"labbook", Qt::LeftDockWidgetArea, false, None};
const DockSpec Protocol{"protocolDw", Qt::RightDockWidgetArea, false, All};

// The rows follow AnalysisView_t order, so AnalysisViews[HistogramView] is the histogram's spec.
// The histogram, spectrum, I/V graph and both AP views float in the default view.
const std::array<DockSpec, AnalysisViewsNum> AnalysisViews{{
    {"noiseReportWidget", Qt::RightDockWidgetArea, false, None},
    {"histogramWidget", Qt::RightDockWidgetArea, true, None},
    {"spectrumWidget", Qt::RightDockWidgetArea, true, None},
    {"resistanceEstimationWidget", Qt::RightDockWidgetArea, false, None},
    {"membraneTestWidget", Qt::RightDockWidgetArea, false, None},
    {"ivGraphWidget", Qt::RightDockWidgetArea, true, None},
    {"apThresholdWidget", Qt::RightDockWidgetArea, true, None},
    {"apStatisticsWidget", Qt::RightDockWidgetArea, true, None},
}};
} // namespace DockSpecs

// For example, causes {false, false, true} leave Controls, with mask {true, true, false}, enabled,
// but disable Hold, whose mask is All.
bool dockEnabled(const DisablerFlags& causes, const DisablerFlags& mask) {
    for (int cause = 0; cause < DisablersNum; cause++) {
        if (causes[cause] && mask[cause]) {
            return false;
        }
    }
    return true;
}
