#ifndef MAINWINDOW_H
#define MAINWINDOW_H

#include <QByteArray>
#include <QList>
#include <QMainWindow>
#include <QThread>
#include <QVector>

#include <array>
#include <string>
#include <vector>

#include "commlib.h"
#include "devicedetector.h"
#include "deviceoptionlists.h"
#include "docktable.h"
#include "eventloopthread.h"
#include "glbguicontrolsdisabler.h"

class AbfDataWriterConsumer;
class AnswerDeadline;
class AcquisitionInfoDockWidget;
class AnalysisConsumer;
class AnalysisWidget;
class ApStatisticsConsumer;
class ApStatisticsWidget;
class ApThresholdConsumer;
class ApThresholdWidget;
class CompensationsDockWidget;
class ControlsDockWidget;
class DataWriterConsumer;
class DebugConsole;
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
class QAction;
class QComboBox;
class QDockWidget;
class QMenu;
class QPushButton;
class QSettings;
class QShortcut;
class QTimer;
class ResistanceEstimationConsumer;
class ResistanceEstimationWidget;
class SpectrumConsumer;
class SpectrumWidget;
class SwitchableNotification;
class TimersDockWidget;
struct MainWindowAccess;
namespace ClampSwitch {
enum Step_t : int;
}

// The program's only top-level window: menus, the Connection dock and, while a device is
// connected, everything built around it. It owns the device detector and its thread for the
// whole run, and the device library of the connected device.
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit MainWindow(QWidget* parent = nullptr);
    // Lists devices through `lister` instead of the device library.
    explicit MainWindow(DeviceDetector::DeviceLister lister, QWidget* parent = nullptr);
    ~MainWindow() override;

    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    // Takes the debug console over; it is deleted with the window.
    void setConsole(DebugConsole* console);
    // Reads the connected device's identity; nothing is kept.
    void setDeviceInfoInErrorLog();
    void unsetDeviceInfoInErrorLog();

signals:
    void startDetecting();
    void stopDetecting();

public slots:
    void onDevicesListChanged(std::vector<std::string> devicesList);
    // Bridges this user may not open, listed after the devices and not selectable.
    void onInaccessibleBridgesChanged(std::vector<std::string> bridges);
    // True connects the device chosen in the combo, false disconnects.
    void onConnect(bool flag);
    void onLsbNoise(bool flag);
    void onResetFpga();
    void onResetChip();
    void onAbout();
    void onSupport();
    void onDeviceInfo();
    void onFwResetHelp();
    void onHwResetHelp();
    // Raises a cause and re-evaluates the docks.
    void onDisableGuiControls(GlbGuiControlsDisabler_t cause);
    // Completes a pending switch to current clamp once a current is really applied.
    void onCurrentApplied();
    // The producer's saturation report, for devices whose voltage front end may stick.
    void onMultimeterPossibleStuck(QVector<int> saturatedChannels);

private:
    // The tests look at the device-dependent objects and raise causes through it.
    friend struct MainWindowAccess;

    void installMathMLEngine();
    void showReleaseNotes();
    void buildMenus();
    void buildConnectionDock();
    void startDetector(DeviceDetector::DeviceLister lister);
    void connectDetectorSignals();
    void showResetHelp(const QString& title, const QString& text);

    // Connection flow.
    bool connectDevice(const QString& name);
    void listInaccessibleBridges();
    void offerUpgrade(dvkCommLib::CommLib* library);
    void removeUpgrade();
    // Disconnects and deletes the device library; its result does not matter.
    void releaseDeviceLibrary();
    dvkCommLib::CommLib* commLib() const;

    // Device-dependent objects: one function per build step, in build order.
    void createGuiControls();
    void applyConnectedStyle();
    void readChannelCounts();
    void createProducer();
    void createRecorder();
    void createPlotConsumers();
    void createAnalyses();
    template <class Consumer, class View>
    void createAnalysis(Consumer*& consumer, View*& view, View* newView, DockSpecs::AnalysisView_t row);
    void readClampingModalities();
    void selectVoltageClampFrontEnd();
    void readOptionLists();
    void createHoldDock();
    void createAcquisitionInfoDock();
    void createSaturationWatchdog();
    void createTimersDock();
    void createCompensationsDock();
    void createControlsDock();
    void createLabbookDock();
    void createProtocolDock();
    void addAnalysisViews();
    void createPlotWindow();
    void keepDefaultLayout();
    void pushFirstConsumerValues();
    void startPlotConsumers();
    void pushFirstDisplayValues();
    void addViewActions();
    void enableDeviceActions();
    void startProducer();
    // Adds a dock to its area under its object name and appends it to `table`.
    void addControlDock(QDockWidget* dock, const DockSpec& spec);
    void addDockRow(QVector<DockRow>& table, QDockWidget* dock, const DockSpec& spec);

    // Wiring, group by group in connection order: receivers of one signal run in that order.
    void wireProducerToAcquisitionInfo();
    void wireSaturationWatchdog();
    void wireDeviceReports();
    void wireProtocolStarts();
    void wireHoldWidgets();
    void wireProtocolListsToControls();
    void wireControlsToConsumers();
    void wireDisplays();
    void wirePlotConsumers(PlotConsumer* consumer);
    void wireRecorder();
    void wireAnalysisViews();

    // Teardown. Every thread stops before any dock or view it reads from is deleted.
    void destroyGuiControls();
    void disableDeviceActions();
    void removeViewActions();
    // The lists and the dock tell nobody of the null protocols they start while deleted.
    void cutProtocolConnections();
    void stopThreads();
    void deleteDocks();
    void deleteConsumers();
    void deleteProducerAndPlotWindow();
    void renewOwnConnections();
    void showLogo();

    // Enables each dock and view unless a raised cause is set in its mask.
    void enableGuiControls();
    void onVoltageHoldApplied(dvkCommLib::Measurement value);
    void onCurrentHoldApplied(dvkCommLib::Measurement value);
    void onSaturationWindowElapsed();
    // After the warning box: back to zero current, then the front end of current clamp.
    void recoverFromSaturation();

    // Menus and actions.
    QMenu* viewMenu = nullptr;
    QMenu* analysisMenu = nullptr;
    QMenu* preprocessingMenu = nullptr;
    QMenu* advancedMenu = nullptr;
    QMenu* resetMenu = nullptr;
    QMenu* helpMenu = nullptr;
    QAction* defaultViewAction = nullptr;
    QAction* fullPlotsAction = nullptr;
    QAction* lsbNoiseAction = nullptr;
    QAction* upgradeAction = nullptr;
    SwitchableNotification* releaseNotes = nullptr;
    SwitchableNotification* upgradeNotice = nullptr;

    // Connection dock.
    QDockWidget* connectionDock = nullptr;
    QComboBox* deviceCombo = nullptr;
    QStringList inaccessibleBridges;
    QPushButton* connectButton = nullptr;

    EventLoopThread detectorThread;
    DeviceDetector* detector = nullptr;
    QList<dvkCommLib::CommLib*> commLibs;
    bool connected = false;
    DebugConsole* console = nullptr;

    // Device-dependent objects and what the docks need of the device.
    DisablerFlags disablerCauses{};
    unsigned int currentChannelsNum = 0;
    unsigned int voltageChannelsNum = 0;
    unsigned short firstClampingModality = 0;
    dvkCommLib::ChannelSources_t voltageSources;
    dvkCommLib::ChannelSources_t currentSources;
    DeviceDataProducer* producer = nullptr;
    DeviceOptionLists options;

    // Consumers, in creation order, and by role.
    QList<DeviceDataConsumer*> consumers;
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

    // Views, by role; the analysis dock table holds them in table order.
    NoiseReportWidget* noiseReportWidget = nullptr;
    HistogramWidget* histogramWidget = nullptr;
    SpectrumWidget* spectrumWidget = nullptr;
    ResistanceEstimationWidget* resistanceEstimationWidget = nullptr;
    MembraneTestWidget* membraneTestWidget = nullptr;
    IvGraphWidget* ivGraphWidget = nullptr;
    ApThresholdWidget* apThresholdWidget = nullptr;
    ApStatisticsWidget* apStatisticsWidget = nullptr;

    // Docks, by role; the control dock table holds them in table order.
    QVector<DockRow> controlDocks;
    QVector<DockRow> analysisDocks;
    HoldingControlDockWidget* holdDock = nullptr;
    HoldingControlWidget* voltageHoldWidget = nullptr;
    HoldingControlWidget* currentHoldWidget = nullptr;
    bool savedVoltageHoldActivation = false;
    AcquisitionInfoDockWidget* acquisitionInfo = nullptr;
    TimersDockWidget* timers = nullptr;
    CompensationsDockWidget* compensations = nullptr;
    ControlsDockWidget* controls = nullptr;
    Labbook* labbook = nullptr;
    // The dock owns both lists.
    ProtocolDockWidget* protocolDock = nullptr;
    ProtocolList* voltageList = nullptr;
    ProtocolList* currentList = nullptr;
    PlotTab* plotWindow = nullptr;
    QByteArray defaultGeometry;
    QByteArray defaultState;
    bool fullPlotsLayoutMade = false;

    // Window layouts, view actions and shortcuts.
public slots:
    // Rebuilds the arrangement the connection starts from, analysis views hidden.
    void onDefaultView();
    // Checked: the plot window with only the protocol dock and the acquisition info beside it.
    void onFullPlots(bool flag);

private:
    void saveUISettings();
    // Deferred, so the freshly built window settles first; the timer ends with the connection.
    void restoreUISettings();
    void onRestoreUISettingsTimer();
    // A floating dock restored outside every screen comes back onto the nearest one.
    void bringFloatingDocksOnScreen(QSettings& settings);
    void stopRestoreUISettingsTimer();
    void tabifyDockedViews();
    void layOutFullPlots();
    // Floating views open over the plots, each a step down and right of the one before, not
    // all on one spot.
    void cascadeFloatingViews();
    void createShortCuts();
    void deleteShortCuts();
    void onStartProtocolShortcut(int digit);
    void onRecordProtocolShortcut(int digit);

    QByteArray fullPlotsGeometry;
    QByteArray fullPlotsState;
    QTimer* restoreUISettingsTimer = nullptr;
    QList<QShortcut*> shortcuts;

    // Guarded flows.
    bool pendingCurrentApplication = false;
    // The watchdog is the window's own, made once; a device without the hazard never starts it.
    QTimer* saturationWatchdog = nullptr;
    int saturationCount = 0;
    bool saturationWarningOpen = false;

    // Clamp-mode switching, the offset compensation round trip and the end of a firmware
    // reset. A flow that waits for the device's answer gives up after a while and unwinds.
public slots:
    // False if the cause was not raised.
    bool onEnableGuiControls(GlbGuiControlsDisabler_t cause);
    void onCompensateOffset(int channelIdx);
    void onOverrideCompensation(int channelIdx, dvkCommLib::Measurement value);
    void onOffsetInquiry(int channelIdx);
    void onOffsetCompensated(unsigned short channelIdx, double compensatedValue);

private:
    void onSetClampingModality(int mode);
    // The device's answer to a step that is a device call, else Success.
    dvkCommLib::ErrorCodes_t runClampStep(ClampSwitch::Step_t step, int mode);
    void onRecordI0(bool flag);
    // Raises a cause whose flow waits for an answer, and starts waiting.
    void raiseAwaitedCause(GlbGuiControlsDisabler_t cause);
    // Clears a cause and stops waiting; the caller re-evaluates the docks.
    void lowerCause(GlbGuiControlsDisabler_t cause);
    AnswerDeadline* answerDeadline(GlbGuiControlsDisabler_t cause);
    void onAnswerMissing(GlbGuiControlsDisabler_t cause);
    // The offset flow ends without a result: the cause goes and the voltage list is released.
    void endOffsetFlow();
    // The end of a firmware reset, answered or given up on: every option goes to the device again.
    void endFirmwareReset();
    // A firmware reset the device refused: only the chip is let go.
    void releaseChipReset();
    // The error box of a refused call.
    void showRefusal(dvkCommLib::ErrorCodes_t code);

    std::array<AnswerDeadline*, DisablersNum> answerDeadlines{};
};

#endif
