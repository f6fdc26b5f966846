#include "mainwindow.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSettings>
#include <QSpacerItem>

#include <qwt_mathml_text_engine.h>
#include <qwt_text.h>

#include <utility>

#include "abfdatawriterconsumer.h"
#include "aboutdialog.h"
#include "debugconsole.h"
#include "deviceinfodialog.h"
#include "devicesession.h"
#include "heldlists.h"
#include "heldrecordings.h"
#include "labbook.h"
#include "messagedialog.h"
#include "messagehandler.h"
#include "quarnelllogowidget.h"
#include "supportdialog.h"
#include "switchablenotification.h"
#include "warningbox.h"
#include "windowtexts.h"

namespace {
const char* const LsbNoiseKey = "Preprocessing/lsbNoise";
// The combo is as wide as the first demo name and ten blanks.
const char* const ComboWidthText = "Dravik Demo          ";
} // namespace

MainWindow::MainWindow(QWidget* parent) : MainWindow(DeviceDetector::DeviceLister{}, parent) {}

MainWindow::MainWindow(DeviceDetector::DeviceLister lister, QWidget* parent) : QMainWindow(parent) {
    // The protocol lists are held from connection to connection until the window closes.
    heldlists::windowOpened();
    // A held recording's lines reach the labbook even once its device session is gone.
    HeldRecordings::instance().setLabbook(&Labbook::noteAnywhere);
    installMathMLEngine();
    setGeometry(0, 0, 800, 600);
    setWindowTitle(WindowTexts::windowTitle());
    setCentralWidget(new QuarnellLogoWidget);
    setCorner(Qt::TopRightCorner, Qt::RightDockWidgetArea);
    showReleaseNotes();
    buildMenus();
    buildConnectionDock();
    createSaturationWatchdog();
    startDetector(std::move(lister));
}

MainWindow::~MainWindow() {
    detectorThread.join();
    QSettings().setValue(LsbNoiseKey, lsbNoiseAction->isChecked());
    detector.reset();
    // The lists' last writes: what the protocols folder still refuses is said in one box.
    heldlists::windowClosing();
    if (connected) {
        // The device is released too: left connected, its threads would outlive the program's
        // objects and the device would keep streaming.
        disconnecting = true;
        if (session->recorder != nullptr) {
            session->recorder->leaveHeldToProgramEnd();
        }
        destroyGuiControls();
        connected = false;
        releaseDeviceLibrary();
    }
    // A recording that no folder could take is held until now: one more try, then the
    // person hears which samples are lost, and why, before the program ends.
    const QString lost = HeldRecordings::instance().giveUp(HeldRecordings::TextSink());
    if (!lost.isEmpty()) {
        closeRetryBox(); // the final word replaces a box that still offers "Try again"
        showFinalWarningBox(nullptr, lost);
    }
    heldlists::windowClosed();
    if (console != nullptr) {
        // Other threads may be logging right now: the log lets go of the console first.
        if (logConsole() == console) {
            setLogConsole(nullptr);
        }
        delete console;
        console = nullptr;
    }
}

void MainWindow::installMathMLEngine() {
    // Process-wide; the fit formulas are MathML texts.
    QwtText::setTextEngine(QwtText::MathMLText, new QwtMathMLTextEngine());
}

void MainWindow::showReleaseNotes() {
    releaseNotes = new SwitchableNotification(this, WindowTexts::releaseNotesKey(), true, QStringLiteral("Release notes"),
                                              WindowTexts::releaseNotesText(), WindowTexts::releaseNotesDetails());
    releaseNotes->exec();
    // From now on the menu entry shows it whatever the user chose.
    releaseNotes->setSwitchable(false);
}

void MainWindow::buildMenus() {
    viewMenu = menuBar()->addMenu(QStringLiteral("View"));
    defaultViewAction = viewMenu->addAction(QStringLiteral("Default view"));
    defaultViewAction->setEnabled(false);
    fullPlotsAction = viewMenu->addAction(QStringLiteral("Full plots"));
    fullPlotsAction->setCheckable(true);
    fullPlotsAction->setChecked(false);
    fullPlotsAction->setEnabled(false);
    connect(defaultViewAction, &QAction::triggered, this, &MainWindow::onDefaultView);
    connect(fullPlotsAction, &QAction::triggered, this, &MainWindow::onFullPlots);
    viewMenu->addSeparator();

    analysisMenu = menuBar()->addMenu(QStringLiteral("Analysis"));

    preprocessingMenu = menuBar()->addMenu(QStringLiteral("Preprocessing"));
    lsbNoiseAction = preprocessingMenu->addAction(QStringLiteral("LSB Noise"));
    lsbNoiseAction->setCheckable(true);
    lsbNoiseAction->setChecked(QSettings().value(LsbNoiseKey, false).toBool());
    lsbNoiseAction->setEnabled(false);
    connect(lsbNoiseAction, &QAction::triggered, this, &MainWindow::onLsbNoise);

    advancedMenu = menuBar()->addMenu(QStringLiteral("Advanced"));
    resetMenu = advancedMenu->addMenu(QStringLiteral("Reset"));
    resetMenu->setEnabled(false);
    QMenu* fwMenu = resetMenu->addMenu(QStringLiteral("FW"));
    connect(fwMenu->addAction(QStringLiteral("Apply")), &QAction::triggered, this, &MainWindow::onResetFpga);
    connect(fwMenu->addAction(QStringLiteral("Help")), &QAction::triggered, this, &MainWindow::onFwResetHelp);
    QMenu* hwMenu = resetMenu->addMenu(QStringLiteral("HW"));
    connect(hwMenu->addAction(QStringLiteral("Apply")), &QAction::triggered, this, &MainWindow::onResetChip);
    connect(hwMenu->addAction(QStringLiteral("Help")), &QAction::triggered, this, &MainWindow::onHwResetHelp);

    helpMenu = menuBar()->addMenu(QStringLiteral("?"));
    connect(helpMenu->addAction(QStringLiteral("About")), &QAction::triggered, this, &MainWindow::onAbout);
    connect(helpMenu->addAction(QStringLiteral("Device info")), &QAction::triggered, this, &MainWindow::onDeviceInfo);
    connect(helpMenu->addAction(QStringLiteral("Support")), &QAction::triggered, this, &MainWindow::onSupport);
    connect(helpMenu->addAction(QStringLiteral("Releases Notes")), &QAction::triggered, releaseNotes,
            &SwitchableNotification::exec);
}

void MainWindow::buildConnectionDock() {
    connectionDock = new QDockWidget(QStringLiteral("Connection"));
    connectionDock->setObjectName(QStringLiteral("deviceDetectorDw"));
    addDockWidget(Qt::TopDockWidgetArea, connectionDock);
    viewMenu->addAction(connectionDock->toggleViewAction());
    connectionDock->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);

    auto* content = new QWidget;
    content->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    auto* layout = new QHBoxLayout(content);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(3);

    deviceCombo = new QComboBox;
    deviceCombo->setEnabled(false);
    deviceCombo->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    deviceCombo->setFixedWidth(QFontMetrics(QApplication::font()).horizontalAdvance(ComboWidthText));
    layout->addWidget(deviceCombo);

    connectButton = new QPushButton(QStringLiteral("Connect"));
    connectButton->setEnabled(false);
    connectButton->setCheckable(true);
    connectButton->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    connect(connectButton, &QPushButton::clicked, this, &MainWindow::onConnect);
    layout->addWidget(connectButton);

    layout->addItem(new QSpacerItem(0, 0, QSizePolicy::MinimumExpanding, QSizePolicy::Fixed));
    connectionDock->setWidget(content);
}

void MainWindow::startDetector(DeviceDetector::DeviceLister lister) {
    detector = lister ? std::make_unique<DeviceDetector>(std::move(lister)) : std::make_unique<DeviceDetector>();
    detector->moveToThread(&detectorThread);
    connectDetectorSignals();
    connect(detector.get(), &DeviceDetector::devicesListChanged, this, &MainWindow::onDevicesListChanged);
    connect(detector.get(), &DeviceDetector::inaccessibleBridgesChanged, this,
            &MainWindow::onInaccessibleBridgesChanged);
    detectorThread.start(QThread::InheritPriority);
    emit startDetecting();
}

void MainWindow::connectDetectorSignals() {
    if (detector == nullptr) {
        return; // the window is being destroyed
    }
    connect(this, &MainWindow::startDetecting, detector.get(), &DeviceDetector::onStartDetecting);
    connect(this, &MainWindow::stopDetecting, detector.get(), &DeviceDetector::onStopDetecting);
}

void MainWindow::setConsole(DebugConsole* debugConsole) {
    console = debugConsole;
}

void MainWindow::setSettingsLossNotice(SettingsLossNotice* notice) {
    settingsLoss = notice;
}

void MainWindow::setCloseAccepted(std::function<void()> told) {
    closeAccepted = std::move(told);
}

void MainWindow::setDeviceInfoInErrorLog() {
    std::string id;
    std::string name;
    unsigned char version = 0;
    unsigned char subversion = 0;
    unsigned int firmware = 0;
    // The log keeps nothing of it yet.
    (void)commLib()->getDeviceInfo(id, name, version, subversion, firmware);
}

void MainWindow::unsetDeviceInfoInErrorLog() {}

void MainWindow::onLsbNoise(bool flag) {
    if (!commLibs.empty()) {
        // The library's own decoding setting, not a device message: 0 whenever a device is connected.
        (void)commLib()->turnOnLsbNoise(flag);
    }
}

void MainWindow::onResetChip() {
    if (commLibs.empty()) {
        return;
    }
    const dvkCommLib::ErrorCodes_t hold = commLib()->resetChip(true);
    QThread::msleep(1);
    // Released whatever the hold answered: a chip left in reset acquires nothing.
    const dvkCommLib::ErrorCodes_t release = commLib()->resetChip(false);
    showRefusal(dvkCommLib::firstRefusal({hold, release}));
}

void MainWindow::onAbout() {
    AboutDialog dialog(this);
    dialog.exec();
}

void MainWindow::onSupport() {
    SupportDialog dialog(this);
    dialog.exec();
}

void MainWindow::onDeviceInfo() {
    DeviceInfoDialog dialog(commLibs.empty() ? nullptr : commLib(), deviceCombo->currentText(), this);
    dialog.exec();
}

void MainWindow::onFwResetHelp() {
    showResetHelp(QStringLiteral("FW reset usage"), WindowTexts::fwResetHelpText());
}

void MainWindow::onHwResetHelp() {
    showResetHelp(QStringLiteral("HW reset usage"), WindowTexts::hwResetHelpText());
}

void MainWindow::showResetHelp(const QString& title, const QString& text) {
    MessageDialog dialog(title, false, this);
    dialog.addMainText(text);
    dialog.addDefaultButtonBox();
    dialog.centerOnParent(this);
    dialog.exec();
}
