#ifndef MAINWINDOW_H
#define MAINWINDOW_H

#include <QByteArray>
#include <QList>
#include <QMainWindow>
#include <QThread>
#include <QVector>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "commlib.h"
#include "devicedetector.h"
#include "docktable.h"
#include "eventloopthread.h"
#include "glbguicontrolsdisabler.h"

class AnswerDeadline;
class DebugConsole;
class PlotConsumer;
class QAction;
class QComboBox;
class QDockWidget;
class QMenu;
class QPushButton;
class QSettings;
class QTimer;
class SettingsLossNotice;
class SwitchableNotification;
struct DeviceSession;
struct LayoutSizes;
struct MainWindowAccess;
namespace ClampSwitch {
enum Step_t : int;
}

// The program's only top-level window: menus, the Connection dock and, while a device is
// connected, everything built around it. It owns the device detector and its thread for the
// whole run, the device library of the connected device, and the session of that connection,
// which owns everything that exists only while it lasts.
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
    // Told at each disconnection whether the settings were kept; it outlives the window.
    void setSettingsLossNotice(SettingsLossNotice* notice);
    // Called once the window's close is accepted, before the window hides: the program's end.
    void setCloseAccepted(std::function<void()> told);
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
    void offerUpgrade(dvkCommLib::CommLib& library);
    void removeUpgrade();
    // Disconnects and deletes the device library; its result does not matter.
    void releaseDeviceLibrary();
    dvkCommLib::CommLib* commLib() const;

    // Device-dependent objects: one function per build step, in build order, into a new session.
    void createGuiControls();
    void applyConnectedStyle();
    void readChannelCounts();
    void createProducer();
    void createRecorder();
    void createPlotConsumers();
    void createAnalyses();
    template <class Consumer, class View>
    void createAnalysis(Consumer*& consumer, View*& view, std::unique_ptr<View> newView,
                        DockSpecs::AnalysisView_t row);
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
    // The session takes the dock; it goes to its area under its object name, and is shown.
    template <class Dock>
    Dock* addControlDock(std::unique_ptr<Dock> dock, const DockSpec& spec);
    template <class Dock>
    Dock* takeControlDock(std::unique_ptr<Dock> dock, const DockSpec& spec);

    // Wiring, group by group in connection order: receivers of one signal run in that order.
    void wireProducerToAcquisitionInfo();
    void wireSaturationWatchdog();
    void wireDeviceReports();
    void wireProtocolStarts();
    void zeroHoldTuners();
    void wireHoldWidgets();
    void wireProtocolListsToControls();
    void wireControlsToConsumers();
    void wireDisplays();
    void wirePlotConsumers(PlotConsumer* consumer);
    void wireRecorder();
    void wireAnalysisViews();

    // Closing the window ends the program: the arrangement is kept before anything hides.
    void closeEvent(QCloseEvent* event) override;

    // Teardown: what the window does around dropping the session, which is the rest of it.
    void destroyGuiControls();
    void disableDeviceActions();
    void removeViewActions();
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
    SwitchableNotification* releaseNotes = nullptr;
    // Only while an upgradable device is connected.
    std::unique_ptr<QAction> upgradeAction;
    std::unique_ptr<SwitchableNotification> upgradeNotice;

    // Connection dock.
    QDockWidget* connectionDock = nullptr;
    QComboBox* deviceCombo = nullptr;
    QStringList inaccessibleBridges;
    QPushButton* connectButton = nullptr;

    EventLoopThread detectorThread;
    std::unique_ptr<DeviceDetector> detector;
    // Empty, or the library of the connected device.
    std::vector<std::unique_ptr<dvkCommLib::CommLib>> commLibs;
    bool connected = false;
    // From the start of a disconnection to its end: boxes shown meanwhile run their own event
    // loop, and what they deliver must not start another.
    bool disconnecting = false;
    // Set when the window was closed while connected: the arrangement was kept then, and the
    // teardown that follows must not overwrite it with docks the window manager has hidden.
    bool arrangementKeptAtClose = false;
    DebugConsole* console = nullptr;
    SettingsLossNotice* settingsLoss = nullptr;
    std::function<void()> closeAccepted;

    // Everything that exists only while a device is connected; none otherwise. Declared after
    // the library, so even a window destroyed connected drops it first.
    std::unique_ptr<DeviceSession> session;
    DisablerFlags disablerCauses{};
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
    // Deferred, so the freshly built window settles first; the session's timer ends with it.
    void restoreUISettings();
    void onRestoreUISettingsTimer();
    // A floating dock restored outside every screen comes back onto the nearest one.
    void bringFloatingDocksOnScreen(QSettings& settings);
    void tabifyDockedViews();
    // On a screen too small for the built arrangement, docks share places as tabs and the plot
    // window's bar takes two rows, so the window fits the screen's free area.
    void fitLayoutToScreen();
    LayoutSizes measureLayout() const;
    // Lays the docked docks out at the sizes they ask, the plot window taking the room left,
    // whatever sizes an earlier connection or the window without a device left.
    void sizeDockAreasFromHints();
    void layOutFullPlots();
    // True: the plot window leaves room for the full-plots view's floating docks; false: none.
    void keepPlotsClearOfFloatingDocks(bool clear);
    // Floating views open over the plots, each a step down and right of the one before, not
    // all on one spot.
    void cascadeFloatingViews();
    void createShortCuts();
    void onStartProtocolShortcut(int digit);
    void onRecordProtocolShortcut(int digit);

    QByteArray fullPlotsGeometry;
    QByteArray fullPlotsState;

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
