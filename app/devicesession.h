#ifndef DEVICESESSION_H
#define DEVICESESSION_H

#include <QList>
#include <QTimer>
#include <QVector>

#include <memory>
#include <utility>

#include "commlib.h"
#include "deviceoptionlists.h"
#include "docktable.h"
#include "ownedlist.h"
#include "smallscreenlayout.h"

class AbfDataWriterConsumer;
class AcquisitionInfoDockWidget;
class AnalysisConsumer;
class ApStatisticsConsumer;
class ApStatisticsWidget;
class ApThresholdConsumer;
class ApThresholdWidget;
class CompensationsDockWidget;
class ControlsDockWidget;
class DataWriterConsumer;
class DeviceDataConsumer;
class DeviceDataProducer;
class EpisodicPlotConsumer;
class GapFreePlotConsumer;
class HistogramConsumer;
class HistogramWidget;
class HoldingControlDockWidget;
class HoldingControlWidget;
class IvGraphConsumer;
class IvGraphWidget;
class Labbook;
class MembraneTestConsumer;
class MembraneTestWidget;
class NoiseReportConsumer;
class NoiseReportWidget;
class PlotConsumer;
class PlotTab;
class ProtocolDockWidget;
class ProtocolList;
class QShortcut;
class ResistanceEstimationConsumer;
class ResistanceEstimationWidget;
class SpectrumConsumer;
class SpectrumWidget;
class TimersDockWidget;

// Everything that exists only while a device is connected. The main window makes one at
// connection and builds into it; dropping it is the teardown. The owners below are declared in
// the reverse of their teardown order, so the members go: the restore timer and the
// shortcuts, the control docks, the analysis views, the consumers, the producer and last the
// plot window. The destructor first cuts the protocol lists off and stops every thread: the
// analysis threads read their protocol's items and cursors, and the views and docks must
// outlive every thread that reports to them. The plain pointers beside an owner are the same
// objects by role, or widgets their dock owns.
struct DeviceSession {
    DeviceSession();
    ~DeviceSession();
    DeviceSession(const DeviceSession&) = delete;
    DeviceSession& operator=(const DeviceSession&) = delete;

    // Deleting the lists starts their null protocols: the device must get them, but no
    // consumer may restart on a protocol that is being deleted.
    void cutProtocolConnections();

    // What the docks need of the device, read once at connection.
    unsigned int currentChannelsNum = 0;
    unsigned int voltageChannelsNum = 0;
    unsigned short firstClampingModality = 0;
    dvkCommLib::ChannelSources_t voltageSources;
    dvkCommLib::ChannelSources_t currentSources;
    DeviceOptionLists options;
    // The voltage tuner's state while another clamp mode is in force.
    bool savedVoltageHoldActivation = false;

    // The window's central widget meanwhile. It goes last: the curves it painted went with the
    // plot consumers.
    std::unique_ptr<PlotTab> plotWindow;
    std::unique_ptr<DeviceDataProducer> producer;

    // Consumers in creation order: recorder, the two plot consumers, the eight analyses.
    OwnedList<DeviceDataConsumer> consumers;
    QList<PlotConsumer*> plotConsumers;
    QList<DataWriterConsumer*> writers;
    QList<AnalysisConsumer*> analysisConsumers;
    AbfDataWriterConsumer* recorder = nullptr;
    GapFreePlotConsumer* gapFreePlotConsumer = nullptr;
    EpisodicPlotConsumer* episodicPlotConsumer = nullptr;
    NoiseReportConsumer* noiseReportConsumer = nullptr;
    HistogramConsumer* histogramConsumer = nullptr;
    SpectrumConsumer* spectrumConsumer = nullptr;
    ResistanceEstimationConsumer* resistanceEstimationConsumer = nullptr;
    MembraneTestConsumer* membraneTestConsumer = nullptr;
    IvGraphConsumer* ivGraphConsumer = nullptr;
    ApThresholdConsumer* apThresholdConsumer = nullptr;
    ApStatisticsConsumer* apStatisticsConsumer = nullptr;

    // The analysis views in table order, and by role.
    DockTable analysisDocks;
    NoiseReportWidget* noiseReportWidget = nullptr;
    HistogramWidget* histogramWidget = nullptr;
    SpectrumWidget* spectrumWidget = nullptr;
    ResistanceEstimationWidget* resistanceEstimationWidget = nullptr;
    MembraneTestWidget* membraneTestWidget = nullptr;
    IvGraphWidget* ivGraphWidget = nullptr;
    ApThresholdWidget* apThresholdWidget = nullptr;
    ApStatisticsWidget* apStatisticsWidget = nullptr;

    // The control docks in table order, and by role.
    DockTable controlDocks;
    HoldingControlDockWidget* holdDock = nullptr;
    AcquisitionInfoDockWidget* acquisitionInfo = nullptr;
    TimersDockWidget* timers = nullptr;
    CompensationsDockWidget* compensations = nullptr;
    ControlsDockWidget* controls = nullptr;
    Labbook* labbook = nullptr;
    ProtocolDockWidget* protocolDock = nullptr;
    // The hold dock's controls, and the protocol dock's two lists.
    HoldingControlWidget* voltageHoldWidget = nullptr;
    HoldingControlWidget* currentHoldWidget = nullptr;
    ProtocolList* voltageList = nullptr;
    ProtocolList* currentList = nullptr;

    // The docks' smallest sizes as built, before a run widens any: the default view shares places
    // from these, so it gives the arrangement of the connection.
    LayoutSizes builtSizes;
    // The width of each docked dock shown in the built arrangement as laid out, before the saved
    // one replaces it: runs widen docks, and the default view gives these widths back.
    QVector<std::pair<QDockWidget*, int>> builtWidths;

    // The digit shortcuts, children of the window.
    OwnedList<QShortcut> shortcuts;
    // Restores the saved arrangement once the freshly built window has settled; it goes first,
    // so it never fires on docks or a plot window that are gone.
    QTimer layoutRestore;
};

#endif
