#ifndef PLOTTAB_H
#define PLOTTAB_H

#include <QVector>
#include <QWidget>

#include <limits>

#include "measurement.h"
#include "protocoldataplot.h"

namespace dvkCommLib {
class CommLib;
}

class Curve;
class EpisodicPlotConsumer;
class GapFreePlotConsumer;
class ProtocolSubPlot;
class QComboBox;
class QDoubleSpinBox;
class QGridLayout;
class QBoxLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QSpinBox;
class QSplitter;
class QwtPlotDirectPainter;
class ReadoutPacer;
class StartedProtocol;

// What the window needs of the connected device, read once at construction.
struct PlotTabDevice {
    int currentChannels = 0;
    int voltageChannels = 0;
    dvkCommLib::RangedMeasurement_t currentRange;
    dvkCommLib::RangedMeasurement_t voltageRange;

    static PlotTabDevice read(dvkCommLib::CommLib* device);
};

// The live data of the running protocol, one plot per recorded channel, in the gap-free
// layout (a wrapping time window filled by the gap-free consumer) or the episodic layout
// (the sweeps overlaid), with the control bar below: plot mode, trigger, sweep display and
// zooms. The curves belong to the consumers, which announce new data by queued signals; the
// window attaches and paints them, on the GUI thread only.
//
// Channel indices follow the consumers' frames: voltage plot d has index d, current plot d
// the voltage-channel count plus d.
class PlotTab : public QWidget {
    Q_OBJECT

public:
    PlotTab(dvkCommLib::CommLib* device, GapFreePlotConsumer* gapFreeConsumer, EpisodicPlotConsumer* episodicConsumer);
    PlotTab(const PlotTabDevice& device, GapFreePlotConsumer* gapFreeConsumer, EpisodicPlotConsumer* episodicConsumer);
    ~PlotTab() override;

    void setDuration(double duration);
    // Two rows: the mode and trigger controls above the zoom buttons, for a narrow window.
    void setControlBarStacked(bool stacked);

    // For the program's own checks and pictures.
    int getPlotMode() const { return plotMode; }
    const QVector<ProtocolDataPlot*>& getGapFreePlotsByChannel() const { return gapFreePlotsByChannel; }
    const QVector<ProtocolDataPlot*>& getEpisodicPlots() const { return episodicPlots; }
    const QVector<ProtocolSubPlot*>& getGapFreeSubPlots(bool current) const;
    const QVector<ProtocolSubPlot*>& getEpisodicSubPlots(bool current) const;
    const QVector<Curve*>& getFrozenCurves(bool current) const;

public slots:
    void onSetClampingModality(int modeIdx);
    void onProtocolStarted(unsigned int protId, StartedProtocol* protocol);
    void onSetGapFreeData(double* timeValues, QVector<double*>* voltageValues, QVector<double*>* currentValues,
                          int dataSize);
    void onUpdateEpisodicData(bool newSweepFlag, bool newProtocol, bool protocolFinished);
    void onCurrentRangeChanged(dvkCommLib::RangedMeasurement_t newCurrentRange);
    void onVoltageRangeChanged(dvkCommLib::RangedMeasurement_t newVoltageRange);
    void onCurrentRangeEstimated(int channelIdx, double lower, double upper);
    void onVoltageRangeEstimated(int channelIdx, double lower, double upper);
    void onPlotModeChanged(int mode);
    void onSetProtocolTimeMarks(bool enable, double duration);
    void onDisableTrigger();
    void onHorzZoom(double startTime, double totalTime);
    void onHorzZoomIn();
    void onHorzZoomOut();
    void onDurationZoom(bool flag);
    void onVertZoomIn();
    void onVertZoomOut();
    void onVertZoomAuto();
    void onSweepPersistenceChanged(int persistentSweepsNum);
    void onSweepSelected(int sweepIdx);

signals:
    void enableTriggerPicker();
    void disableTriggerPicker();
    void triggerDisabled();

private:
    // One kind of channel in one layout.
    struct Kind {
        QVector<ProtocolDataPlot*> plots;
        QVector<ProtocolSubPlot*> subPlots;
        QGridLayout* grid = nullptr;
    };

    QBoxLayout* createControlBar();
    void createGapFreeLayout();
    void createEpisodicLayout();
    QSplitter* createSplitter(Kind& current, Kind& voltage);
    ProtocolSubPlot* addPlot(Kind& kind, int channelIdx, int d, int channels, const QString& name);
    void connectGapFreePlot(ProtocolDataPlot* plot, bool current);
    // Gap-free data: every notice takes what the consumer handed over into its display, which
    // the curves draw in place, and asks for a frame. Frames come at most every
    // FrameIntervalMs, so notices that pile up while the GUI thread is busy cost one frame,
    // and a frame puts on the screen only the strip of each plot that changed since the
    // last (the whole plots after a new time axis or range, when `whole`).
    void onGapFreeDataUpdated();
    void takeGapFreeDisplay(bool whole);
    void drawGapFreeFrame();
    // Takes the display; true when anything changed.
    bool showGapFreeDisplay();
    void connectEpisodicPlot(ProtocolDataPlot* plot, bool current);
    void connectPlotZooms();
    void connectPlotTriggerMarkers();
    void connectTrigger();

    // Trigger handlers.
    void onTriggerEnabled(ProtocolDataPlot::TriggerType_t type, double x, double y, int ch, bool notify);
    void moveTrigger(double x, double y);
    void writeTriggerBox(QDoubleSpinBox* box, double value);

    // The current and voltage plots, and their frames, of the present mode.
    QVector<ProtocolDataPlot*> modePlots() const;
    QVector<ProtocolSubPlot*> modeSubPlots() const;
    void applyHorzZoom(double start, double width);

    // Episodic sweeps.
    void attachSweep(int sweep);
    // Paints points [from, to) of a sweep's curves straight onto the canvases.
    void drawNewPoints(int sweep, int from, int to);
    void rebuildVisibilityList(const StartedProtocol* protocol);
    void onSweepShot(bool on);
    void clearFrozenCurves();
    void replotEpisodicPlots();
    int sweepsLaidOut() const;

    GapFreePlotConsumer* gapFreeConsumer;
    EpisodicPlotConsumer* episodicConsumer;
    int currentChannels = 0;
    int voltageChannels = 0;
    int channels = 0;
    int clampingModality = 0;
    int plotMode = 0;

    Kind gapFreeCurrent;
    Kind gapFreeVoltage;
    Kind episodicCurrent;
    Kind episodicVoltage;
    QVector<ProtocolDataPlot*> gapFreePlotsByChannel;
    QVector<ProtocolDataPlot*> episodicPlots;
    QSplitter* gapFreeLayout = nullptr;
    QSplitter* episodicLayout = nullptr;
    QwtPlotDirectPainter* directPainter = nullptr;

    // The consumers' own lists, not copies.
    QVector<Curve*>* gapFreeCurrentCurves = nullptr;
    QVector<Curve*>* gapFreeVoltageCurves = nullptr;
    QVector<Curve*>* episodicCurrentCurves = nullptr;
    QVector<Curve*>* episodicVoltageCurves = nullptr;

    // Points of the gap-free display the curves were last pointed at.
    int gapFreeShownPoints = -1;
    // What the next gap-free frame shows: display positions [from, to), or the whole plots.
    struct Strip {
        int from = std::numeric_limits<int>::max();
        int to = 0;
        bool whole = false;
    };
    ReadoutPacer* gapFreeFrames = nullptr;
    Strip gapFreeStrip;

    // Episodic drawing; nothing is drawn before the first protocol start.
    bool protocolStarted = false;
    int persistence = 0;
    QVector<Curve*> frozenCurrentCurves;
    QVector<Curve*> frozenVoltageCurves;

    dvkCommLib::RangedMeasurement_t currentRange;
    dvkCommLib::RangedMeasurement_t voltageRange;

    // Control bar.
    QBoxLayout* controlBar = nullptr;
    QComboBox* modeCombo = nullptr;
    QPushButton* triggerButton = nullptr;
    QPushButton* removeTriggerButton = nullptr;
    QLabel* xLabel = nullptr;
    QLabel* yLabel = nullptr;
    QDoubleSpinBox* xBox = nullptr;
    QDoubleSpinBox* yBox = nullptr;
    QLabel* persistenceLabel = nullptr;
    QSpinBox* persistenceBox = nullptr;
    QLabel* visibilityLabel = nullptr;
    QComboBox* visibilityCombo = nullptr;
    QPushButton* sweepShotButton = nullptr;
    QPushButton* xZoomInButton = nullptr;
    QPushButton* xZoomOutButton = nullptr;
    QPushButton* durationZoomButton = nullptr;
    QPushButton* yZoomInButton = nullptr;
    QPushButton* yZoomOutButton = nullptr;
    QPushButton* fullTraceButton = nullptr;

    // Trigger and zoom state.
    bool triggerBoxGuard = false;
    int triggerChannel = -1;
    bool triggerRising = true;
    bool durationZoomActive = false;
    double protocolDuration = 2.0;
};

#endif
