#ifndef DOCKTABLE_H
#define DOCKTABLE_H

#include <QString>
#include <QVector>

#include <array>
#include <memory>

#include "glbguicontrolsdisabler.h"
#include "ownedlist.h"

class QDockWidget;

// One flag per cause of GlbGuiControlsDisabler_t, indexed by it.
constexpr int DisablersNum = 3;
using DisablerFlags = std::array<bool, DisablersNum>;

// What the window knows of a dock or view it builds: its object name, where it goes, whether
// it floats in the default view, and which raised causes disable it.
struct DockSpec {
    const char* name;
    Qt::DockWidgetArea area;
    bool floating;
    DisablerFlags mask;
};

// A built dock with its row of the table; building, enabling and teardown walk these.
struct DockRow {
    QDockWidget* dock;
    DockSpec spec;
};

// Docks or views with their rows, in table order. It owns them and deletes them in that order
// when dropped; they are the window's children too, so deleting one takes it off the window.
class DockTable {
public:
    template <class Dock>
    Dock* append(std::unique_ptr<Dock> dock, const DockSpec& spec) {
        Dock* raw = owned.append(std::move(dock));
        table.append({raw, spec});
        return raw;
    }

    const QVector<DockRow>& rows() const { return table; }
    QVector<DockRow>::const_iterator begin() const { return table.cbegin(); }
    QVector<DockRow>::const_iterator end() const { return table.cend(); }

private:
    OwnedList<QDockWidget> owned;
    QVector<DockRow> table;
};

namespace DockSpecs {
// The control docks, in table order.
extern const DockSpec Hold;
extern const DockSpec AcquisitionInfo;
extern const DockSpec Timers;
extern const DockSpec Compensations;
extern const DockSpec Controls;
extern const DockSpec Labbook;
extern const DockSpec Protocol;
// The analysis views, in table order: noise report, histogram, spectrum, resistance
// estimation, membrane test, I/V graph, AP threshold, AP statistics.
enum AnalysisView_t : int {
    NoiseReportView = 0,
    HistogramView,
    SpectrumView,
    ResistanceEstimationView,
    MembraneTestView,
    IvGraphView,
    ApThresholdView,
    ApStatisticsView,
    AnalysisViewsNum
};
extern const std::array<DockSpec, AnalysisViewsNum> AnalysisViews;
} // namespace DockSpecs

// A dock is enabled unless a raised cause is set in its mask.
bool dockEnabled(const DisablerFlags& causes, const DisablerFlags& mask);

#endif
