// The whole program walked through its window on each demo, as a person walks it: every menu
// entry clicked (boxes answered), every dock and view opened, a protocol made with the dock's
// add button and run, a shipped protocol edited in its editor and recorded (the file read back
// by stfio and neo), a voltage test pulse measuring the demo's 50 MOhm, zero-current clamp
// showing the demo cell's resting potential, and in current clamp the resistance estimation of
// a current test pulse. A picture of the screen is taken at each step and of each box, into
// MORVANE_SNAPSHOT_DIR when it names a folder, else into a folder removed afterwards.
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QSettings>
#include <QSpinBox>
#include <QSaveFile>
#include <QTemporaryDir>

#include <cmath>
#include <functional>
#include <algorithm>
#include <iostream>

#include "controlsdockwidget.h"
#include "democell.h"
#include "programfiles.h"
#include "controlsstatus.h"
#include "docktable.h"
#include "mainwindowaccess.h"
#include "mainwindowfixture.h"
#include "newprotocoldialog.h"
#include "protocoldragdata.h"
#include "protocolitemdroplist.h"
#include "protocolitemkinds.h"
#include "screenfilling.h"
#include "steppedspinbox.h"
#include "plottab.h"
#include "protocoldockwidget.h"
#include "protocoleditor.h"
#include "protocollist.h"
#include "protocolwidget.h"
#include "recordingreadback.h"
#include "recordingwatch.h"
#include "recordsettings.h"
#include "restingdisplay.h"
#include "soakprotocol.h"
#include "windowdriver.h"

using namespace windowdriver;

namespace {

constexpr double DemoOhms = 50e6;
constexpr double DemoRestingMv = -65.0;
constexpr int EditedSweeps = 3;
constexpr double StepsSweepS = 0.170;
// The current-clamp test pulse: 50 ms at 0 pA, then 50 ms at this current, without end.
constexpr double CurrentPulseA = -20e-12;
const QString CurrentPulseName = QStringLiteral("Current test pulse");
// The holding level of the protocol the walk creates.
constexpr double CreatedHoldMv = -20.0;

// The demo cell's resistance to the current pulse once both levels are at regime.
double membraneOhms(double samplingPeriodS) {
    return demoCellCurrentClampOhms(CurrentPulseA, samplingPeriodS);
}

// The current test pulse appended to the current list of the lists' last-run file.
bool addCurrentTestPulse() {
    QFile section(QStringLiteral(WALK_CURRENT_PULSE));
    QFile last(programfiles::path(QString::fromLatin1(programfiles::LastFile)));
    if (!section.open(QIODevice::ReadOnly) || !last.open(QIODevice::ReadOnly)) {
        return false;
    }
    QString text = QString::fromUtf8(last.readAll());
    last.close();
    const int at = text.indexOf(QStringLiteral("</currentprotocols>"));
    if (at < 0) {
        return false;
    }
    text.insert(at, QString::fromUtf8(section.readAll()));
    QSaveFile out(last.fileName());
    return out.open(QIODevice::WriteOnly) && out.write(text.toUtf8()) >= 0 && out.commit();
}

// Scale of the unit-prefix letters a measurement text may carry.
double prefixScale(const QString& letter) {
    static const QString letters = QStringLiteral("fpnum kMGT");
    if (letter.isEmpty()) {
        return 1.0;
    }
    const QString l = letter == QStringLiteral("\u00B5") ? QStringLiteral("u") : letter;
    const int at = letters.indexOf(l);
    return at < 0 ? std::nan("") : std::pow(1000.0, at - 5);
}

// "50.01 MΩ" in ohms; NaN for "-" or anything else.
double ohmsOf(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral("^\\s*(-?[0-9.]+)\\s*(\\S?)\u03A9\\s*$"));
    const QRegularExpressionMatch m = pattern.match(text);
    return m.hasMatch() ? m.captured(1).toDouble() * prefixScale(m.captured(2)) : std::nan("");
}

// The text of the label in the grid cell right of the shown label reading `name`.
QString valueBeside(QWidget* view, const QString& name) {
    for (QGridLayout* grid : view->findChildren<QGridLayout*>()) {
        for (int i = 0; i < grid->count(); i++) {
            auto* label = qobject_cast<QLabel*>(grid->itemAt(i)->widget());
            if (label == nullptr || label->text() != name || !label->isVisible()) {
                continue;
            }
            int row = 0, column = 0, rows = 0, columns = 0;
            grid->getItemPosition(i, &row, &column, &rows, &columns);
            QLayoutItem* next = grid->itemAtPosition(row, column + 1);
            QWidget* beside = next != nullptr ? next->widget() : nullptr;
            // The value is a label, or a label held in a read-out cell.
            auto* value = qobject_cast<QLabel*>(beside);
            if (value == nullptr && beside != nullptr) {
                value = beside->findChild<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
            }
            if (value != nullptr) {
                return value->text();
            }
        }
    }
    return {};
}

// A palette row dropped on an editor's list as a drag from the palette ends: the viewport is
// entered, then the drop lands (a drag's own event loop takes no synthetic mouse moves).
void dropPaletteRow(QListWidget* list, int paletteType) {
    std::unique_ptr<QMimeData> data(protocolDragMimeData(paletteType));
    const QPoint at(5, 5);
    QDragEnterEvent enter(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    enter.setAccepted(false);
    QApplication::sendEvent(list->viewport(), &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &drop);
}

// Samples of a plot's curves that are finite and not zero: the screens start zeroed.
int pointsShown(const QwtPlot* plot) {
    int shown = 0;
    for (const QwtPlotItem* item : plot->itemList(QwtPlotItem::Rtti_PlotCurve)) {
        const auto* curve = static_cast<const QwtPlotCurve*>(item);
        for (size_t i = 0; i < curve->dataSize(); i++) {
            const double y = curve->sample(i).y();
            shown += std::isfinite(y) && y != 0.0 ? 1 : 0;
        }
    }
    return shown;
}

class ProgramWalkTest : public WindowTestBase {
protected:
    void SetUp() override {
        WindowTestBase::SetUp();
        // The user's own test pulse sits in the voltage list beside the shipped protocols.
        ASSERT_TRUE(soakprotocol::installAsLastProtocols());
        ASSERT_TRUE(addCurrentTestPulse());
        QSettings().setValue(QString::fromLatin1(recordsettings::NameKey), QStringLiteral("walk"));
        QDir(recordsettings::defaultRecordPath()).removeRecursively();
        QDir().mkpath(recordsettings::defaultRecordPath());
        shotFolder = qEnvironmentVariable("MORVANE_SNAPSHOT_DIR");
        if (shotFolder.isEmpty()) {
            shotFolder = scratch.path();
        }
        window = std::make_unique<MainWindow>();
        showMaximizedFillingScreen(*window);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    void TearDown() override {
        window.reset();
        QCoreApplication::processEvents();
    }

    // The whole screen, floating docks and open menus included, numbered in walk order.
    void shot(const QString& name) {
        QCoreApplication::processEvents();
        const QString file = QStringLiteral("%1/walk_%2_%3.png").arg(shotFolder).arg(++shots, 2, 10, QLatin1Char('0')).arg(name);
        EXPECT_TRUE(QGuiApplication::primaryScreen()->grabWindow(0).save(file)) << file.toStdString();
    }

    MainWindowAccess access() { return MainWindowAccess{*window}; }
    PlotTab* plots() { return qobject_cast<PlotTab*>(window->centralWidget()); }
    ProtocolDockWidget* protocolDock() { return window->findChild<ProtocolDockWidget*>("protocolDw"); }
    QPushButton* dockButton(const char* tooltip) { return buttonWithTooltip(protocolDock(), QString::fromLatin1(tooltip)); }
    QString demoShotName(const QString& step) const { return demoTag + QStringLiteral("_") + step; }

    bool docksEnabled() {
        for (const DockRow& row : access().controlDocks()) {
            if (!row.dock->isEnabled()) {
                return false;
            }
        }
        return true;
    }

    // Clicks the menu-bar title and waits for its menu.
    QMenu* openTopMenu(const QString& title) {
        QMenuBar* bar = window->menuBar();
        QMenu* menu = menuNamed(*window, title);
        EXPECT_NE(menu, nullptr) << title.toStdString();
        if (menu == nullptr) {
            return nullptr;
        }
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(menu->menuAction()).center());
        EXPECT_TRUE(processUntil([menu] { return menu->isVisible(); })) << title.toStdString() << " did not open";
        return menu;
    }

    // Clicks the entry of an open menu; a submenu entry opens its menu, which is returned.
    QMenu* clickEntry(QMenu* menu, QAction* action) {
        EXPECT_TRUE(menu->isVisible());
        const QPoint at = menu->actionGeometry(action).center();
        // The hover goes to the menu itself: moving the real pointer would reach the menus
        // through the X server, late on a busy machine, and close the submenu just opened.
        QMouseEvent hover(QEvent::MouseMove, at, menu->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(menu, &hover);
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, at);
        if (action->menu() != nullptr) {
            QMenu* sub = action->menu();
            EXPECT_TRUE(processUntil([sub] { return sub->isVisible(); }))
                << action->text().toStdString() << " did not open";
            return sub;
        }
        // The menus close once an entry is chosen.
        EXPECT_TRUE(processUntil([menu] { return !menu->isVisible(); })) << action->text().toStdString();
        return nullptr;
    }

    // Opens the menus along `path` (menu-bar title, then submenu entries).
    QMenu* openPath(const QStringList& path) {
        QMenu* menu = openTopMenu(path.first());
        for (int i = 1; menu != nullptr && i < path.size(); i++) {
            QAction* entry = actionNamed(menu, path[i]);
            EXPECT_NE(entry, nullptr) << path[i].toStdString();
            menu = entry != nullptr ? clickEntry(menu, entry) : nullptr;
        }
        return menu;
    }

    void clickPath(const QStringList& path, const QString& entry) {
        QMenu* menu = openPath(path);
        ASSERT_NE(menu, nullptr) << path.join(" > ").toStdString();
        QAction* action = actionNamed(menu, entry);
        ASSERT_NE(action, nullptr) << entry.toStdString();
        clickEntry(menu, action);
        clicked << (path + QStringList{entry}).join(QStringLiteral(" > "));
    }

    bool isDockToggle(QAction* action) {
        for (QDockWidget* dock : window->findChildren<QDockWidget*>()) {
            if (dock->toggleViewAction() == action) {
                return true;
            }
        }
        return false;
    }

    // Every entry of the menu at `path` and of its submenus, each clicked once from a freshly
    // opened menu. A dock or view entry leaves its dock shown; another checkable entry is
    // clicked a second time, so the walk leaves the setting as it found it.
    void walkMenu(const QStringList& path) {
        QMenu* menu = openPath(path);
        ASSERT_NE(menu, nullptr);
        shot(demoShotName(QStringLiteral("menu_") + path.join(QStringLiteral("_")).replace(QLatin1Char('?'), QLatin1Char('Q'))));
        const QList<QAction*> actions = menu->actions();
        // Closed, submenus and all, before each entry is clicked from the menu bar again.
        while (QWidget* popup = QApplication::activePopupWidget()) {
            popup->close();
        }
        for (QAction* action : actions) {
            if (action->isSeparator() || !action->isVisible()) {
                continue;
            }
            const QString text = action->text();
            EXPECT_TRUE(action->isEnabled()) << (path + QStringList{text}).join(" > ").toStdString() << " disabled while connected";
            if (!action->isEnabled()) {
                continue;
            }
            if (action->menu() != nullptr) {
                ASSERT_NO_FATAL_FAILURE(walkMenu(path + QStringList{text}));
                continue;
            }
            if (text == QStringLiteral("Apply") && path.contains(QStringLiteral("FW"))) {
                // The firmware reset disables the docks until the demo answers.
                ASSERT_NO_FATAL_FAILURE(clickPath(path, text));
                EXPECT_TRUE(processUntil([this] { return docksEnabled(); })) << "docks stay disabled after a FW reset";
                continue;
            }
            const bool toggle = isDockToggle(action);
            ASSERT_NO_FATAL_FAILURE(clickPath(path, text));
            if (text == QStringLiteral("Full plots")) {
                shot(demoShotName(QStringLiteral("full_plots")));
            }
            if (action->isCheckable() && (!toggle || !action->isChecked())) {
                ASSERT_NO_FATAL_FAILURE(clickPath(path, text));
            }
            if (toggle) {
                EXPECT_TRUE(action->isChecked()) << text.toStdString() << " left hidden";
            }
        }
    }

    void connectTo(const QString& demo) {
        ASSERT_TRUE(processUntil([this, demo] { return deviceCombo(*window)->findText(demo) >= 0; }));
        choose(deviceCombo(*window), demo);
        click(connectButton(*window));
        ASSERT_EQ(connectButton(*window)->text(), "Disconnect");
        ASSERT_NE(protocolDock(), nullptr);
        // The saved arrangement is put back shortly after a connection; the walk starts after.
        ASSERT_TRUE(processUntil([this] { return !access().layoutRestorePending(); }));
    }

    void walkMenusDocksAndViews() {
        for (const QString& title : {QStringLiteral("View"), QStringLiteral("Analysis"), QStringLiteral("Preprocessing"),
                                     QStringLiteral("Advanced"), QStringLiteral("?")}) {
            SCOPED_TRACE(title.toStdString());
            ASSERT_NO_FATAL_FAILURE(walkMenu({title}));
        }
        MainWindowAccess a = access();
        for (const QVector<DockRow>* rows : {&a.controlDocks(), &a.analysisDocks()}) {
            for (const DockRow& row : *rows) {
                EXPECT_TRUE(row.dock->isVisible()) << row.spec.name;
            }
        }
        shot(demoShotName(QStringLiteral("every_dock_and_view")));
        ASSERT_NO_FATAL_FAILURE(clickPath({QStringLiteral("View")}, QStringLiteral("Default view")));
        for (const DockRow& row : a.analysisDocks()) {
            EXPECT_FALSE(row.dock->isVisible()) << row.spec.name;
        }
        shot(demoShotName(QStringLiteral("default_view")));
    }

    // "Steps" in its editor: the sweep count typed in as 3, kept with "Ok".
    void editSteps() {
        ProtocolList* list = protocolDock()->getProtocolList();
        ASSERT_NO_FATAL_FAILURE(selectProtocol(list, QStringLiteral("Steps")));
        int edited = 0;
        onDialog = [&](QDialog* dialog) {
            auto* editor = qobject_cast<ProtocolEditor*>(dialog);
            if (editor == nullptr) {
                return;
            }
            QSpinBox* sweeps = editor->getSweepsNumEdit();
            typeInto(sweeps, QString::number(EditedSweeps));
            EXPECT_EQ(sweeps->value(), EditedSweeps);
            shot(demoShotName(QStringLiteral("editor")));
            click(buttonWithText(editor, QStringLiteral("Ok")));
            edited++;
        };
        click(dockButton("Edit the selected protocol"));
        onDialog = nullptr;
        ASSERT_EQ(edited, 1) << "the editor did not open";
        // The edited protocol replaces the old one.
        ASSERT_NO_FATAL_FAILURE(selectProtocol(list, QStringLiteral("Steps")));
        auto* steps = dynamic_cast<ProtocolWidget*>(list->currentItem());
        ASSERT_NE(steps, nullptr);
        EXPECT_EQ(steps->getSweepsNum(), EditedSweeps);
    }

    // A new gap-free protocol through the dock's add button: named in the naming box, a hold
    // item dropped from the editor's palette, its holding level typed in; then run.
    void createAndRunProtocol(int channelsOfEachKind) {
        ProtocolList* list = protocolDock()->getProtocolList();
        const QString name = QStringLiteral("Walk ") + demoTag;
        const int rows = list->count();
        QStringList seen;
        onDialog = [&](QDialog* dialog) {
            if (auto* naming = qobject_cast<NewProtocolDialog*>(dialog)) {
                typeInto(naming->getNameEdit(), name);
                EXPECT_EQ(naming->getTypeIndex(), 0) << "gap-free comes first";
                shot(demoShotName(QStringLiteral("new_protocol")));
                click(naming->getOkButton());
                seen << QStringLiteral("name");
            } else if (auto* editor = qobject_cast<ProtocolEditor*>(dialog)) {
                dropPaletteRow(editor->getItemsList(), PaletteVHold);
                EXPECT_EQ(editor->getItemsList()->count(), 1);
                typeInto(editor->getHoldEdit(), QString::number(CreatedHoldMv));
                EXPECT_DOUBLE_EQ(editor->getHoldEdit()->value(), CreatedHoldMv);
                shot(demoShotName(QStringLiteral("new_protocol_editor")));
                click(buttonWithText(editor, QStringLiteral("Ok")));
                seen << QStringLiteral("editor");
            }
        };
        click(dockButton("Create a new protocol"));
        onDialog = nullptr;
        ASSERT_EQ(seen, (QStringList{"name", "editor"}));
        ASSERT_EQ(list->count(), rows + 1);
        ASSERT_NO_FATAL_FAILURE(selectProtocol(list, name));
        click(dockButton("Start the selected protocol"));
        EXPECT_TRUE(processUntil([&] {
            return plottedChannels(plots(), true) == channelsOfEachKind &&
                   plottedChannels(plots(), false) == channelsOfEachKind;
        })) << "the new protocol plotted nothing";
        // Most of its one 100 ms hold on screen before the picture.
        const double rate = access().controls()->getControlsStatus()->realSamplingRate.getNoPrefixValue();
        ProtocolDataPlot* first = plots()->getGapFreeSubPlots(true).first()->getPlot();
        EXPECT_TRUE(processUntil([&] { return pointsShown(first) >= 0.08 * rate; })) << pointsShown(first);
        // The plots redraw on their own clock: drawn now, so the picture shows what they hold.
        for (bool current : {true, false}) {
            for (ProtocolSubPlot* frame : plots()->getGapFreeSubPlots(current)) {
                frame->getPlot()->replot();
            }
        }
        shot(demoShotName(QStringLiteral("new_protocol_run")));
        click(dockButton("Stop the protocol currently running"));
    }

    int plottedEpisodicChannels() {
        int shown = 0;
        for (bool current : {true, false}) {
            for (ProtocolSubPlot* frame : plots()->getEpisodicSubPlots(current)) {
                shown += frame->isVisible() && hasPoints(frame->getPlot()) ? 1 : 0;
            }
        }
        return shown;
    }

    // The edited protocol recorded; its sweeps in the live plot, then read back.
    void recordSteps(int channelsOfEachKind) {
        const QStringList before = recordings(recordsettings::defaultRecordPath());
        ASSERT_NO_FATAL_FAILURE(selectProtocol(protocolDock()->getProtocolList(), QStringLiteral("Steps")));
        RecordingWatch recording(dockButton("Adds a tag to the recorded trace"));
        click(dockButton("Start and record the selected protocol"));
        ASSERT_TRUE(processUntil([&] { return recording.hasStarted(); })) << "no recording started";
        EXPECT_TRUE(processUntil([&] { return plottedEpisodicChannels() == 2 * channelsOfEachKind; }))
            << plottedEpisodicChannels() << " channels plotted";
        ASSERT_TRUE(processUntil([&] { return !recording.isRecording(); })) << "the recording never ended";
        shot(demoShotName(QStringLiteral("steps_recorded")));
        const ControlsStatus status = *access().controls()->getControlsStatus();
        const QString path = newRecording(recordsettings::defaultRecordPath(), before);
        ASSERT_FALSE(path.isEmpty());
        const double rate = status.realSamplingRate.getNoPrefixValue();
        for (const char* reader : {"stfio", "neo"}) {
            SCOPED_TRACE(reader);
            const Reading r = readRecording(reader, path);
            EXPECT_EQ(r.names, channelNames(channelsOfEachKind, channelsOfEachKind));
            EXPECT_NEAR(r.intervalUs, 1e6 / rate, 1e-3);
            EXPECT_EQ(r.sweepFrames, std::vector<int>(EditedSweeps, int(std::lround(StepsSweepS * rate))));
        }
    }

    // The user's voltage test pulse: the membrane test reads the demo's resistor.
    void testPulse() {
        ASSERT_NO_FATAL_FAILURE(selectProtocol(protocolDock()->getProtocolList(), QString::fromLatin1(soakprotocol::Name)));
        click(dockButton("Start the selected protocol"));
        QDockWidget* view = access().analysisDocks()[DockSpecs::MembraneTestView].dock;
        EXPECT_TRUE(processUntil([view] { return view->isVisible(); })) << "the membrane test view did not open";
        double ohms = std::nan("");
        // Results of a whole average, once the first settled ones are in.
        EXPECT_TRUE(processUntil([&] {
            ohms = ohmsOf(valueBeside(view, QStringLiteral("RSeal: ")));
            return std::abs(ohms - DemoOhms) < 0.02 * DemoOhms;
        })) << valueBeside(view, QStringLiteral("RSeal: ")).toStdString();
        QDockWidget* noise = access().analysisDocks()[DockSpecs::NoiseReportView].dock;
        EXPECT_TRUE(processUntil([noise] { return noise->isVisible(); })) << "the noise report view did not open";
        shot(demoShotName(QStringLiteral("test_pulse")));
        click(dockButton("Stop the protocol currently running"));
    }

    QPushButton* clampButton(const QString& text) {
        for (QPushButton* b : access().controls()->findChildren<QPushButton*>()) {
            if (b->text() == text) {
                return b;
            }
        }
        return nullptr;
    }

    // Zero-current clamp runs the shipped ihold0, whose noise report feeds the read-out.
    void zeroCurrentClamp() {
        ControlsDockWidget* controls = access().controls();
        auto* display = controls->findChild<RestingDisplay*>();
        ASSERT_NE(display, nullptr);
        click(clampButton(QStringLiteral("I0 Clamp")));
        EXPECT_TRUE(processUntil([controls] {
            const dvkCommLib::Measurement v = controls->getRestingPotential();
            return v.prefix == 4 && std::abs(v.value - DemoRestingMv) < 2.0;
        })) << controls->getRestingPotential().value;
        EXPECT_TRUE(std::abs(display->text().toDouble() - DemoRestingMv) < 2.0) << display->text().toStdString();
        EXPECT_FALSE(protocolDock()->isEnabled());
        EXPECT_TRUE(controls->isEnabled());
        shot(demoShotName(QStringLiteral("i0_clamp")));
        click(clampButton(QStringLiteral("V Clamp")));
        EXPECT_TRUE(processUntil([this] { return protocolDock()->isEnabled(); }));
    }

    // Current clamp: the current test pulse's resistance estimation reads the demo cell.
    void currentClampTestPulse() {
        click(clampButton(QStringLiteral("I Clamp")));
        ASSERT_EQ(protocolDock()->windowTitle(), "Current Protocols");
        ASSERT_NO_FATAL_FAILURE(selectProtocol(protocolDock()->getProtocolList(), CurrentPulseName));
        click(dockButton("Start the selected protocol"));
        const ControlsStatus status = *access().controls()->getControlsStatus();
        const double expected = membraneOhms(1.0 / status.realSamplingRate.getNoPrefixValue());
        QDockWidget* view = access().analysisDocks()[DockSpecs::ResistanceEstimationView].dock;
        EXPECT_TRUE(processUntil([view] { return view->isVisible(); })) << "the resistance estimation did not open";
        EXPECT_TRUE(processUntil([&] {
            return std::abs(ohmsOf(valueBeside(view, QStringLiteral("RTot: "))) - expected) < 0.02 * expected;
        })) << valueBeside(view, QStringLiteral("RTot: ")).toStdString() << " for " << expected << " ohm";
        shot(demoShotName(QStringLiteral("i_clamp_test_pulse")));
        click(dockButton("Stop the protocol currently running"));
        click(clampButton(QStringLiteral("V Clamp")));
        ASSERT_EQ(protocolDock()->windowTitle(), "Voltage Protocols");
    }

    void disconnect() {
        click(connectButton(*window));
        ASSERT_EQ(connectButton(*window)->text(), "Connect");
    }

    std::unique_ptr<MainWindow> window;
    QTemporaryDir scratch;
    QString shotFolder;
    int shots = 0;
    QString demoTag;
    QStringList clicked;
    QStringList dialogs;
    std::function<void(QDialog*)> onDialog;
    ModalAnswerer answerer{[this](QDialog* dialog) {
        dialogs << dialog->windowTitle();
        if (!qobject_cast<ProtocolEditor*>(dialog)) {
            shot(demoShotName(QStringLiteral("box_") + dialog->windowTitle().replace(QLatin1Char(' '), QLatin1Char('_'))));
        }
        if (onDialog) {
            onDialog(dialog);
        }
    }};
};

TEST_F(ProgramWalkTest, MenusDocksViewsProtocolsTestPulsesAndClampModesOnEachDemo) {
    shot(QStringLiteral("start"));
    struct Demo {
        const char* name;
        const char* tag;
        int channels;
    };
    for (const Demo& demo : {Demo{"Dravik Demo", "dravik", 1}, Demo{"Dravik4 Demo", "dravik4", 4}}) {
        SCOPED_TRACE(demo.name);
        demoTag = QString::fromLatin1(demo.tag);
        ASSERT_NO_FATAL_FAILURE(connectTo(QString::fromLatin1(demo.name)));
        shot(demoShotName(QStringLiteral("connected")));
        ASSERT_NO_FATAL_FAILURE(walkMenusDocksAndViews());
        ASSERT_NO_FATAL_FAILURE(createAndRunProtocol(demo.channels));
        ASSERT_NO_FATAL_FAILURE(editSteps());
        ASSERT_NO_FATAL_FAILURE(recordSteps(demo.channels));
        ASSERT_NO_FATAL_FAILURE(testPulse());
        ASSERT_NO_FATAL_FAILURE(zeroCurrentClamp());
        ASSERT_NO_FATAL_FAILURE(currentClampTestPulse());
        ASSERT_NO_FATAL_FAILURE(disconnect());
    }
    // Every box a menu entry opened was answered; none opened unasked.
    for (const char* title : {"About", "Support"}) {
        EXPECT_TRUE(std::any_of(dialogs.begin(), dialogs.end(), [title](const QString& t) { return t.contains(title); }))
            << title << " not among " << dialogs.join(", ").toStdString();
    }
    std::cout << "entries clicked: " << clicked.size() << "\nboxes: " << dialogs.join(", ").toStdString() << std::endl;
}

} // namespace
