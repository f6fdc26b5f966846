/*
 * Gives main-window tests a way to read the window's visible state and to feed its device list by
 * hand. stateOf reads the device dock's combo and button, the central widget and chosen menu
 * entries into a WindowState, so one EXPECT_EQ can compare two snapshots and PrintTo can show both
 * in full when they differ. WindowTestBase resets QSettings, the working folders, the seeded
 * protocols and the remembered recording names before each test. It builds windows whose detector
 * callback always fails, so device lists arrive only through list(). MainWindowTest adds a
 * ModalAnswerer that fails the test on any dialog other than a message box whose text is in
 * expectedBoxes.
 */
#ifndef TESTS_MAINWINDOWFIXTURE_H
#define TESTS_MAINWINDOWFIXTURE_H

// A main window whose detector never reports, so each test hands it the lists itself, and
// a snapshot of everything the connection flow may change.

#include "processuntil.h"
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "errorcodes.h"
#include "mainwindow.h"
#include "modalanswerer.h"
#include "protocolhome.h"
#include "quarnelllogowidget.h"
#include "recordingnames.h"
#include "startup.h"

struct WindowState {
    QStringList comboItems;
    QString comboCurrent;
    bool comboEnabled = false;
    QString buttonText;
    bool buttonChecked = false;
    bool buttonEnabled = false;
    bool logoInCentre = false;
    bool defaultViewEnabled = false;
    bool fullPlotsEnabled = false;
    bool lsbNoiseEnabled = false;
    bool resetEnabled = false;
    QStringList menus;
    QStringList viewEntries;
    QStringList analysisEntries;
    QStringList helpEntries;

    // Compares every field, so a change to any single control shows up as one failed comparison of
    // whole snapshots.
    bool operator==(const WindowState& o) const {
        return comboItems == o.comboItems && comboCurrent == o.comboCurrent && comboEnabled == o.comboEnabled &&
               buttonText == o.buttonText && buttonChecked == o.buttonChecked && buttonEnabled == o.buttonEnabled &&
               logoInCentre == o.logoInCentre && defaultViewEnabled == o.defaultViewEnabled &&
               fullPlotsEnabled == o.fullPlotsEnabled && lsbNoiseEnabled == o.lsbNoiseEnabled &&
               resetEnabled == o.resetEnabled && menus == o.menus && viewEntries == o.viewEntries &&
               analysisEntries == o.analysisEntries && helpEntries == o.helpEntries;
    }
};

// gtest finds this overload by argument-dependent lookup and uses it in failure messages; the
// bools print as 0 or 1 because no boolalpha is set.
inline void PrintTo(const WindowState& s, std::ostream* os) {
    *os << "combo [" << s.comboItems.join(",").toStdString() << "] current '" << s.comboCurrent.toStdString()
        << "' enabled " << s.comboEnabled << "; button '" << s.buttonText.toStdString() << "' checked "
        << s.buttonChecked << " enabled " << s.buttonEnabled << "; logo " << s.logoInCentre << "; default view "
        << s.defaultViewEnabled << " full plots " << s.fullPlotsEnabled << " LSB " << s.lsbNoiseEnabled << " reset "
        << s.resetEnabled << "; menus [" << s.menus.join(",").toStdString() << "] view ["
        << s.viewEntries.join(",").toStdString() << "] analysis [" << s.analysisEntries.join(",").toStdString()
        << "] ? [" << s.helpEntries.join(",").toStdString() << "]";
}

// The two demo devices, as the detector lists them.
inline const std::vector<std::string> DemoNames = {"Dravik Demo", "Dravik4 Demo"};

// Matches the menu bar action's text exactly and returns the first match, or nullptr; stateOf uses
// the result unchecked, so every title it asks for must exist.
inline QMenu* menuNamed(MainWindow& window, const QString& title) {
    for (QAction* action : window.menuBar()->actions()) {
        if (action->text() == title) {
            return action->menu();
        }
    }
    return nullptr;
}

// The menu must not be null; with duplicate texts the first action in menu order is returned.
inline QAction* actionNamed(QMenu* menu, const QString& text) {
    for (QAction* action : menu->actions()) {
        if (action->text() == text) {
            return action;
        }
    }
    return nullptr;
}

// Separators become "-", so a menu of an action, a separator and an action yields three entries
// with "-" in the middle, and a moved separator changes the snapshot.
inline QStringList entries(QMenu* menu) {
    QStringList texts;
    for (QAction* action : menu->actions()) {
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    }
    return texts;
}

// findChild searches the whole subtree of the dock named "deviceDetectorDw" and returns the first
// QComboBox it finds; that dock must exist, since it is dereferenced.
inline QComboBox* deviceCombo(MainWindow& window) {
    return window.findChild<QDockWidget*>("deviceDetectorDw")->findChild<QComboBox*>();
}

// Same lookup as deviceCombo, for the first QPushButton under that dock.
inline QPushButton* connectButton(MainWindow& window) {
    return window.findChild<QDockWidget*>("deviceDetectorDw")->findChild<QPushButton*>();
}

inline WindowState stateOf(MainWindow& window) {
    WindowState s;
    QComboBox* combo = deviceCombo(window);
    // Items are read in index order, so both their order and their contents are compared.
    for (int i = 0; i < combo->count(); i++) {
        s.comboItems << combo->itemText(i);
    }
    s.comboCurrent = combo->currentText();
    s.comboEnabled = combo->isEnabled();
    QPushButton* button = connectButton(window);
    s.buttonText = button->text();
    s.buttonChecked = button->isChecked();
    s.buttonEnabled = button->isEnabled();
    // qobject_cast yields nullptr for any other central widget, so this is false once something
    // else replaces the logo.
    s.logoInCentre = qobject_cast<QuarnellLogoWidget*>(window.centralWidget()) != nullptr;
    QMenu* view = menuNamed(window, "View");
    s.defaultViewEnabled = actionNamed(view, "Default view")->isEnabled();
    s.fullPlotsEnabled = actionNamed(view, "Full plots")->isEnabled();
    s.lsbNoiseEnabled = actionNamed(menuNamed(window, "Preprocessing"), "LSB Noise")->isEnabled();
    s.resetEnabled = actionNamed(menuNamed(window, "Advanced"), "Reset")->isEnabled();
    // Menu titles are read in menu bar order, so adding, removing or moving a menu changes the
    // snapshot.
    for (QAction* action : window.menuBar()->actions()) {
        s.menus << action->text();
    }
    s.viewEntries = entries(view);
    s.analysisEntries = entries(menuNamed(window, "Analysis"));
    s.helpEntries = entries(menuNamed(window, "?"));
    return s;
}

// A clean settings store with the release notes silenced, and the working folders.
class WindowTestBase : public testing::Test {
protected:
    // The organization and application names must be set before the default QSettings is built,
    // because it picks its store from them; clear() then drops whatever earlier tests wrote.
    void SetUp() override {
        QCoreApplication::setOrganizationName("Quarnell S.R.L.");
        QCoreApplication::setApplicationName("Morvane");
        QSettings settings;
        settings.clear();
        // Written after clear() so it survives the reset.
        settings.setValue("Notifications/1.2.23/releaseNotes", false);
        createWorkingFolders();
        seedLastRunProtocols();
        // Each test is a run of its own: the recordings of earlier ones are not its.
        RecordingNames::forgetAll();
    }

    // A detector whose every listing fails stays silent.
    static std::unique_ptr<MainWindow> makeWindow() {
        // The callback never fills the list and returns a failure code, so the window learns of
        // devices only from the tests.
        return std::make_unique<MainWindow>(
            [](std::vector<std::string>&) { return dvkCommLib::ErrorListDeviceFailed; });
    }

    // Hands the names straight to the window's handler, just as a detector report would arrive.
    static void list(MainWindow& window, std::vector<std::string> names) { window.onDevicesListChanged(std::move(names)); }
    static void press(MainWindow& window) { connectButton(window)->click(); }
    // Lists both demo devices, as the detector finds them, and connects `name`.
    static void connectDemo(MainWindow& window, const QString& name) {
        // The list must come first: setCurrentText on a non-editable QComboBox selects only an
        // item that already exists, otherwise it keeps the current one.
        list(window, DemoNames);
        deviceCombo(window)->setCurrentText(name);
        press(window);
    }
    // A shown window connected to the demo `name`.
    static std::unique_ptr<MainWindow> shownWindowOn(const QString& name) {
        auto window = makeWindow();
        // Shown before connecting, so the connection flow runs on a visible window.
        window->show();
        connectDemo(*window, name);
        return window;
    }
};

class MainWindowTest : public WindowTestBase {
protected:
    // Texts of boxes a test expects the window to open; they are closed without failing.
    QStringList expectedBoxes;
    // A dialog that no test expects fails the test instead of hanging it.
    ModalAnswerer unexpected{[this](QDialog* dialog) {
                                 // A dialog that is not a message box always fails the test; a
                                 // message box passes only when its text exactly equals one listed
                                 // in expectedBoxes.
                                 auto* box = qobject_cast<QMessageBox*>(dialog);
                                 if (box != nullptr && expectedBoxes.contains(box->text())) {
                                     return;
                                 }
                                 ADD_FAILURE() << "unexpected dialog " << dialog->windowTitle().toStdString() << ": "
                                               << (box != nullptr ? box->text().toStdString() : std::string());
                             },
                             500, true};
};

#endif
