// The connection flow of the main window on the demo devices and on simulated bridges.
#include <gtest/gtest.h>

#include <QCheckBox>

#include <iostream>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QStandardItemModel>

#include "commlib.h"
#include "errortexts.h"
#include "ftdieeprom56.h"
#include "mainwindowfixture.h"
#include "modalanswerer.h"
#include "simulatedmodel.h"
#include "switchablenotification.h"

namespace {


// The three states of the window; while connected the plot window is in the centre and the
// Reset submenu is enabled.
WindowState noDeviceListed() {
    // Baseline with nothing listed: the button reads Connect and the logo fills the centre. Fields
    // not set here keep WindowState's defaults. The other two builders start from this one.
    WindowState s;
    s.buttonText = "Connect";
    s.logoInCentre = true;
    s.menus = QStringList{"View", "Analysis", "Preprocessing", "Advanced", "?"};
    s.viewEntries = QStringList{"Default view", "Full plots", "-", "Connection"};
    s.helpEntries = QStringList{"About", "Device info", "Support", "Releases Notes"};
    return s;
}

// A listed window differs from the baseline only in the combo's names, its current name and the
// enabled combo and button.
WindowState listed(QStringList names, QString current) {
    WindowState s = noDeviceListed();
    s.comboItems = names;
    s.comboCurrent = current;
    s.comboEnabled = true;
    s.buttonEnabled = true;
    return s;
}

// Connected: the combo is locked, the button becomes a checked Disconnect, and the device's menus
// and entries are enabled. The extra View and Analysis entries are appended after the baseline
// ones, and the equality checks compare them in order.
WindowState connectedTo(QStringList names, QString current) {
    WindowState s = listed(names, current);
    s.comboEnabled = false;
    s.buttonText = "Disconnect";
    s.buttonChecked = true;
    s.lsbNoiseEnabled = true;
    s.defaultViewEnabled = true;
    s.fullPlotsEnabled = true;
    s.resetEnabled = true;
    s.logoInCentre = false;
    s.viewEntries << "V-Hold tuner" << "Acquisition info" << "Timer" << "Compensations" << "Controls" << "Labbook"
                 << "Voltage Protocols";
    s.analysisEntries << "Noise Report" << "Histogram" << "Spectrum" << "Resistance Estimation" << "Membrane Test"
                      << "I/V Graph" << "Action potential threshold" << "Action potential statistics";
    return s;
}

// The window starts with no device listed. Two connect/disconnect cycles check that reconnecting
// duplicates nothing and that disconnecting removes the labbook dock again.
TEST_F(MainWindowTest, StatesFollowListsAndTheButton) {
    auto window = makeWindow();
    EXPECT_EQ(stateOf(*window), noDeviceListed());

    list(*window, DemoNames);
    EXPECT_EQ(stateOf(*window), listed({"Dravik Demo", "Dravik4 Demo"}, "Dravik Demo"));

    // Two cycles: nothing is added twice.
    for (int cycle = 0; cycle < 2; cycle++) {
        SCOPED_TRACE(cycle);
        press(*window);
        EXPECT_EQ(stateOf(*window), connectedTo({"Dravik Demo", "Dravik4 Demo"}, "Dravik Demo"));
        EXPECT_NE(window->findChild<QDockWidget*>("labbook"), nullptr);
        press(*window);
        EXPECT_EQ(stateOf(*window), listed({"Dravik Demo", "Dravik4 Demo"}, "Dravik Demo"));
        EXPECT_EQ(window->findChild<QDockWidget*>("labbook"), nullptr);
    }

    // A new list while not connected: the first name becomes current.
    deviceCombo(*window)->setCurrentIndex(1);
    list(*window, {"SN7", "Dravik Demo", "Dravik4 Demo"});
    EXPECT_EQ(stateOf(*window), listed({"SN7", "Dravik Demo", "Dravik4 Demo"}, "SN7"));

    list(*window, {});
    EXPECT_EQ(stateOf(*window), noDeviceListed());
}

// A bridge the user may not open follows the devices, says so, and cannot be chosen.
TEST_F(MainWindowTest, BridgeWithoutPermissionIsListedButCannotBeChosen) {
    // The inaccessible-bridge entry follows the device names. It is reported once even when the
    // same list arrives twice, and it is disabled in the model. Clearing the bridge list removes
    // it.
    const QString place = "USB bridge 0403:6010 on bus 001 device 007";
    const QString item = place + ": cannot be opened, no permission";
    auto window = makeWindow();
    window->onInaccessibleBridgesChanged({place.toStdString()});
    list(*window, DemoNames);
    list(*window, DemoNames); // listed again, not twice
    EXPECT_EQ(stateOf(*window), listed({"Dravik Demo", "Dravik4 Demo", item}, "Dravik Demo"));
    // The cast to QStandardItemModel reaches the item's enabled flag. Index 2 is the bridge, after
    // the two demo names.
    const auto* model = qobject_cast<QStandardItemModel*>(deviceCombo(*window)->model());
    ASSERT_NE(model, nullptr);
    EXPECT_FALSE(model->item(2)->isEnabled());

    window->onInaccessibleBridgesChanged({});
    EXPECT_EQ(stateOf(*window), listed({"Dravik Demo", "Dravik4 Demo"}, "Dravik Demo"));
}

// The test connects to the second name. A new list that still contains it keeps the connection and
// the current name although the name moved to the front. A list without it falls back to the
// listed state with its own first name current.
TEST_F(MainWindowTest, ListKeepingTheConnectedNameKeepsTheConnection) {
    auto window = makeWindow();
    list(*window, DemoNames);
    deviceCombo(*window)->setCurrentIndex(1);
    press(*window);
    ASSERT_EQ(stateOf(*window), connectedTo({"Dravik Demo", "Dravik4 Demo"}, "Dravik4 Demo"));

    list(*window, {"Dravik4 Demo", "SN7", "Dravik Demo"});
    EXPECT_EQ(stateOf(*window), connectedTo({"Dravik4 Demo", "SN7", "Dravik Demo"}, "Dravik4 Demo"));

    list(*window, {"SN7", "Dravik Demo"});
    EXPECT_EQ(stateOf(*window), listed({"SN7", "Dravik Demo"}, "SN7"));
}

// Emptying the list while connected disconnects and goes straight back to the baseline, not to a
// listed state.
TEST_F(MainWindowTest, EmptyListDisconnectsAndDisablesTheDock) {
    auto window = makeWindow();
    list(*window, DemoNames);
    press(*window);
    list(*window, {});
    EXPECT_EQ(stateOf(*window), noDeviceListed());
}

// The direct CommLib connect first proves the simulated device fails, and it gives the code the
// window must report. Pressing Connect must then show one box with text built from that code. The
// window state must stay unchanged and no handle may be left open.
TEST_F(MainWindowTest, FailedConnectShowsTheErrorAndChangesNothingElse) {
    ftdisim::SimBackend sim;
    ftdisim::BackendGuard guard{sim};
    ftdisim::SimDevice device{"UNK1", "AB", {}};
    device.eeprom[dvkCommLib::EepromVersionWord] = 0x7F7F; // no model has this identity
    device.eeprom[dvkCommLib::EepromFwVersionWord] = 0x7F;
    sim.addDevice(device);
    const dvkCommLib::ErrorCodes_t code = dvkCommLib::CommLib().connect("UNK1");
    ASSERT_NE(code, dvkCommLib::Success);

    auto window = makeWindow();
    list(*window, {"UNK1", "Dravik Demo"});
    const WindowState before = stateOf(*window);
    QString title;
    QString text;
    // Records the title and, for a message box, the text of every modal dialog. The answered count
    // shows how many appeared.
    ModalAnswerer answerer([&](QDialog* dialog) {
        title = dialog->windowTitle();
        if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
            text = box->text();
        }
    });
    press(*window);
    EXPECT_EQ(answerer.answered(), 1);
    EXPECT_EQ(title, "Morvane");
    EXPECT_EQ(text, errorBoxText(commLibCode2error(code), commLibCode2info(code)));
    EXPECT_EQ(stateOf(*window), before);
    EXPECT_EQ(sim.openHandles(), 0u);
}

// Counting instead of testing for presence catches a duplicate entry after reconnection.
int upgradeEntries(MainWindow& window) {
    return static_cast<int>(entries(menuNamed(window, "?")).count("Upgrade device"));
}

// In each of two cycles, connecting shows the upgrade notice with its tick box and appends exactly
// one entry, with an icon, at the end of the "?" menu. Disconnecting removes that entry.
TEST_F(MainWindowTest, OlderFirmwareAddsOneUpgradeEntryUntilDisconnection) {
    SimulatedModel model("OLD1", dvkCommLib::DeviceDravikAlder_V01);
    auto window = makeWindow();
    list(*window, {"OLD1", "Dravik Demo"});

    QStringList titles;
    QStringList labels;
    bool tickBoxShown = false;
    ModalAnswerer answerer([&](QDialog* dialog) {
        // Only dialogs with a tick box are recorded, so no other modal dialog adds a title.
        if (dialog->findChild<QCheckBox*>() == nullptr) {
            return;
        }
        titles << dialog->windowTitle();
        // The labels are cleared per dialog, so they end up holding the last notice's texts.
        labels.clear();
        for (QLabel* label : dialog->findChildren<QLabel*>()) {
            labels << label->text();
        }
        tickBoxShown = dialog->findChild<QCheckBox*>()->isVisible();
    });
    for (int cycle = 0; cycle < 2; cycle++) {
        SCOPED_TRACE(cycle);
        press(*window);
        ASSERT_EQ(connectButton(*window)->text(), "Disconnect");
        EXPECT_EQ(upgradeEntries(*window), 1);
        EXPECT_EQ(entries(menuNamed(*window, "?")).last(), "Upgrade device");
        EXPECT_FALSE(actionNamed(menuNamed(*window, "?"), "Upgrade device")->icon().isNull());
        press(*window);
        EXPECT_EQ(upgradeEntries(*window), 0);
    }
    ASSERT_EQ(titles, QStringList({"Upgradable device", "Upgradable device"}));
    EXPECT_TRUE(tickBoxShown);
    EXPECT_TRUE(labels.contains(
        "This device can be freely upgraded!\n\nIn order to get instructions for the upgrade write to "
        "support@morvane.com,\nproviding the information you can get from the \"?\" -> \"Device info\" menu.\n"
        "The upgrade includes the following improvements:"));
    EXPECT_TRUE(labels.contains("- Implemented holding voltage tuner\n"));

    // Silenced for this model: the notice stays closed at connection, the menu entry still
    // shows it, without the tick box.
    QSettings().setValue("Notifications/1.2.23/DravikAlder_V01", false);
    press(*window);
    EXPECT_EQ(titles.size(), 2);
    actionNamed(menuNamed(*window, "?"), "Upgrade device")->trigger();
    EXPECT_EQ(titles.size(), 3);
    EXPECT_FALSE(tickBoxShown);
    EXPECT_EQ(titles.last(), "Upgradable device");
}

// Destroying the window while connected must close every handle the simulated device had open,
// without Disconnect being pressed.
TEST_F(MainWindowTest, ClosingWhileConnectedReleasesTheDevice) {
    SimulatedModel model("CUR1", dvkCommLib::DeviceDravikAlder);
    auto window = makeWindow();
    list(*window, {"CUR1"});
    press(*window);
    ASSERT_EQ(connectButton(*window)->text(), "Disconnect");
    ASSERT_GT(model.sim.openHandles(), 0u);
    window.reset();
    EXPECT_EQ(model.sim.openHandles(), 0u);
}

// Without a device the action is disabled, but its checked state is written to
// Preprocessing/lsbNoise by the time the window is destroyed. A new window restores it as checked
// and still disabled.
TEST_F(MainWindowTest, LsbNoiseSurvivesARestartAndIsLockedWithoutDevice) {
    auto window = makeWindow();
    QAction* lsb = actionNamed(menuNamed(*window, "Preprocessing"), "LSB Noise");
    EXPECT_FALSE(lsb->isChecked());
    EXPECT_FALSE(lsb->isEnabled());
    list(*window, DemoNames);
    press(*window);
    ASSERT_TRUE(lsb->isEnabled());
    lsb->trigger();
    EXPECT_TRUE(lsb->isChecked());
    press(*window);
    EXPECT_FALSE(lsb->isEnabled());
    window.reset();
    EXPECT_TRUE(QSettings().value("Preprocessing/lsbNoise").toBool());

    window = makeWindow();
    lsb = actionNamed(menuNamed(*window, "Preprocessing"), "LSB Noise");
    EXPECT_TRUE(lsb->isChecked());
    EXPECT_FALSE(lsb->isEnabled());
}

TEST_F(MainWindowTest, ReleaseNotesShowUntilSilencedAndAlwaysFromTheMenu) {
    // The key is removed so the notes show when the window is created.
    QSettings().remove("Notifications/1.2.23/releaseNotes");
    QString title;
    QStringList labels;
    bool tickBoxShown = false;
    // The answerer ticks the box and presses OK, which is how the notes get silenced.
    ModalAnswerer answerer([&](QDialog* dialog) {
        title = dialog->windowTitle();
        labels.clear();
        for (QLabel* label : dialog->findChildren<QLabel*>()) {
            labels << label->text();
        }
        auto* tick = dialog->findChild<QCheckBox*>();
        tickBoxShown = tick->isVisible();
        tick->setChecked(true);
        for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
            if (button->text() == "OK") {
                button->click();
            }
        }
    });
    auto window = makeWindow();
    EXPECT_EQ(answerer.answered(), 1);
    EXPECT_EQ(title, "Release notes");
    EXPECT_TRUE(tickBoxShown);
    EXPECT_TRUE(labels.contains("Morvane version 1.2.23 release notes"));
    EXPECT_TRUE(labels.contains(
        "\nNew features:\n  - Possibility to start protocol/recordings with an external trigger\n\n"
        "Quality of life improvements:\n  - Changed graphic style to better see buttons' status in Windows 11\n\n"
        "Bug fixes:\n  - Fixed bug that caused the digital fitlers to be applied on the wrong channel\n"));
    // The default of true makes a missing key fail this check, so the key must have been written
    // as false.
    EXPECT_FALSE(QSettings().value("Notifications/1.2.23/releaseNotes", true).toBool());
    EXPECT_EQ(window->windowTitle(), "Morvane 1.2.23");

    // From the menu the notes show again, now without the tick box. A new window then shows
    // nothing, so the count stays at two.
    actionNamed(menuNamed(*window, "?"), "Releases Notes")->trigger();
    EXPECT_EQ(answerer.answered(), 2);
    EXPECT_FALSE(tickBoxShown);

    window = makeWindow();
    EXPECT_EQ(answerer.answered(), 2);
}

TEST_F(MainWindowTest, ResetHelpTextsAreExact) {
    // Each case names a MainWindow slot by member pointer, and the loop calls it on the window.
    // Each slot must open one dialog, parented to the window, whose only label is the full text.
    const struct {
        void (MainWindow::*open)();
        const char* title;
        const char* text;
    } cases[] = {
        {&MainWindow::onFwResetHelp, "FW reset usage",
         "The FW reset should be used if the device seems unresponsive.\nBefore using the FW reset feature please check "
         "that you are actually not\nreceiving data from the device.\nIn order to do so check in the Acquisition info "
         "widget that 0 sps are being\nreceived. If this is not the case please check that:\n- you are actually "
         "applying a protocol; in order to do so select a protocol\n  and press the play button;\n- the scope trigger "
         "is not active; it can be disabled by clicking the Remove\n  triggers button in the lower left corner of the "
         "plots window;\n- you have not disabled the Receive data option in your protocol items;\n  in order to check "
         "this select your protocol, click the Edit protocol button\n  and double click on the gap-free/sweep items;\n"
         "- you are using a proper zoom to visualize the traces; in order to completely reset\n  the zoom and center "
         "it around the traces double right click on any plot and click\n  the Full trace zoom in the higher left "
         "corner of any plot window."},
        {&MainWindow::onHwResetHelp, "HW reset usage",
         "The HW reset should be used if the device seems stuck in saturation.\nBefore using the HW reset feature "
         "please check that the saturation is\nactually due to a front end problem.In order to do so check that:\n- "
         "you are using a proper current range in Voltage clamp; increase the current\n  range and zoom out vertically "
         "to verify that the current trace is always stuck\n  on the top or bottom value of the selected range;\n- "
         "the resistance of your DUT is not too low in voltage clamp or too high in current\n  clamp; in particular "
         "short circuits always saturate the voltage clamp front end\n  and open circuits always saturate the current "
         "clamp front end;\n- you are using a proper zoom to visualize the traces; in order to completely reset\n  the "
         "zoom and center it around the traces double right click on any plot and click\n  the Full trace zoom in the "
         "higher left corner of any plot window."},
    };
    auto window = makeWindow();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        QString title;
        QStringList labels;
        QWidget* parent = nullptr;
        ModalAnswerer answerer([&](QDialog* dialog) {
            title = dialog->windowTitle();
            parent = dialog->parentWidget();
            for (QLabel* label : dialog->findChildren<QLabel*>()) {
                labels << label->text();
            }
        });
        ((*window).*c.open)();
        EXPECT_EQ(answerer.answered(), 1);
        EXPECT_EQ(title, c.title);
        EXPECT_EQ(parent, window.get());
        EXPECT_EQ(labels, QStringList{c.text}); // no logo, one text
    }
}

} // namespace
