#ifndef MAINWINDOW_H
#define MAINWINDOW_H

#include <QList>
#include <QMainWindow>
#include <QThread>
#include <QVector>

#include <array>
#include <string>
#include <vector>

#include "commlib.h"
#include "devicedetector.h"
#include "glbguicontrolsdisabler.h"

class DebugConsole;
class DeviceDataProducer;
class Labbook;
class QAction;
class QComboBox;
class QDockWidget;
class QMenu;
class QPushButton;
class SwitchableNotification;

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

private:
    // Whether each cause of GlbGuiControlsDisabler_t disables a dock.
    using DisablerMask = std::array<bool, 3>;

    void installMathMLEngine();
    void showReleaseNotes();
    void buildMenus();
    void buildConnectionDock();
    void startDetector(DeviceDetector::DeviceLister lister);
    void connectDetectorSignals();
    void showResetHelp(const QString& title, const QString& text);

    // Connection flow.
    bool connectDevice(const QString& name);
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
    void readClampingModalities();
    void selectVoltageClampFrontEnd();
    void readOptionLists();
    void createLabbookDock();
    void addViewActions();
    void enableDeviceActions();
    void startProducer();

    // Teardown, in order: the threads stop before the docks they read from are deleted.
    void destroyGuiControls();
    void disableDeviceActions();
    void removeViewActions();
    void stopProducer();
    void deleteDocks();
    void deleteProducer();
    void renewOwnConnections();
    void showLogo();

    void addControlDock(QDockWidget* dock, Qt::DockWidgetArea area, DisablerMask mask);
    // Enables each dock unless a raised cause is set in its mask.
    void enableGuiControls();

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
    QPushButton* connectButton = nullptr;

    QThread detectorThread;
    DeviceDetector* detector = nullptr;
    QList<dvkCommLib::CommLib*> commLibs;
    bool connected = false;
    DebugConsole* console = nullptr;

    // Device-dependent objects and what the docks need of the device.
    std::array<bool, 3> disablerCauses{};
    unsigned int currentChannelsNum = 0;
    unsigned int voltageChannelsNum = 0;
    unsigned short firstClampingModality = 0;
    dvkCommLib::ChannelSources_t voltageSources;
    dvkCommLib::ChannelSources_t currentSources;
    DeviceDataProducer* producer = nullptr;
    std::vector<dvkCommLib::RangedMeasurement_t> vcCurrentRanges;
    std::vector<dvkCommLib::RangedMeasurement_t> ccCurrentRanges;
    std::vector<dvkCommLib::RangedMeasurement_t> vcVoltageRanges;
    std::vector<dvkCommLib::RangedMeasurement_t> ccVoltageRanges;
    std::vector<dvkCommLib::Measurement> samplingRates;
    std::vector<dvkCommLib::Measurement> realSamplingRates;
    std::vector<dvkCommLib::Measurement> filterRatios;
    std::vector<dvkCommLib::Measurement> upsamplingRatios;
    QList<QDockWidget*> controlDocks;
    QVector<DisablerMask> controlDockMasks;
    QVector<Qt::DockWidgetArea> controlDockAreas;
    Labbook* labbook = nullptr;
};

#endif
