// The protocol dock offscreen: status labels, run timer and record icon, keys, tags, the
// device selector, shared recording settings; and the program files it installs.
#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QSplitter>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <memory>

#include "addtagdialog.h"
#include "dialogpicture.h"
#include "docklabels.h"
#include "layoutrequests.h"
#include "errortexts.h"
#include "protocolbench.h"
#include "protocoldockwidget.h"
#include "protocollistbench.h"
#include "protocollists.h"
#include "protocolpreview.h"
#include "protocolpropertydialog.h"
#include "protocolwidget.h"
#include "protocolssettingsdialog.h"
#include "timerdisplay.h"

namespace {

// Builds a ranged measurement with only the prefix and unit set; those two fields are all the
// label texts read. In this file, prefix 4 with "V" prints "mV", prefix 5 with "V" prints " V",
// and prefix 1 with "A" prints "pA".
dvkCommLib::RangedMeasurement_t range(int prefix, const char* unit) {
    dvkCommLib::RangedMeasurement_t r;
    r.prefix = prefix;
    r.unit = unit;
    return r;
}

// Gives every test the program files, a last-run file naming voltage protocol "A" and current
// protocol "I", a modal log and a dock on the demo device. The demo member is declared first, so
// it is built before the dock and destroyed after it.
class Dock : public ProgramFilesTest {
protected:
    void SetUp() override {
        ProgramFilesTest::SetUp();
        // Both the null files and the last file are written before the dock exists, because the
        // dock reads the program files while it is being built. Without the last file, each list
        // would put a missing-file box into the modal log, as ShippedFiles shows.
        writeNullFiles();
        write("last", protocolFileText({{"A", 0}}, {{"I", 0}}));
        // The log is created before the dock so that any box the dock opens while loading is
        // caught in seen.
        modals = std::make_unique<ModalLog>();
        dock = std::make_unique<ProtocolDockWidget>(&demo.lib, 0, nullptr);
        dock->resize(360, 520);
    }
    void TearDown() override {
        // Resets in the reverse order of creation, so the dock is gone while the log it may still
        // report to exists. The base TearDown runs last.
        dock.reset();
        modals.reset();
        ProgramFilesTest::TearDown();
    }
    // Takes the first QTimer child of the run timer; the row is ticking exactly when that timer is
    // active.
    bool ticking() const { return dock->getRunTimer()->findChild<QTimer*>()->isActive(); }
    // QIcon has no equality, so both icons are rendered at 30 px and the two images are compared.
    bool recordIconIs(const char* icon) const {
        return dock->getRecordButton()->icon().pixmap(30).toImage() == QIcon(icon).pixmap(30).toImage();
    }

    DemoDevice demo;
    std::unique_ptr<ModalLog> modals;
    std::unique_ptr<ProtocolDockWidget> dock;
};

// Pure formatting, with no dock involved. A sweep of 0 of 0 clears the text. Levels are rounded to
// whole numbers: -80.4 shows as -80 and 10.6 as 11. Prefix 5 leaves a space where prefix 4 writes
// "m".
TEST(DockLabels, Texts) {
    EXPECT_EQ(sweepLabelText(3, 10), "Sweep 3/10");
    EXPECT_EQ(sweepLabelText(0, 0), "");
    EXPECT_EQ(stimulusLabelText(0, -80.4, range(4, "V")), "Vc -80mV");
    EXPECT_EQ(stimulusLabelText(0, -80.4, range(5, "V")), "Vc -80 V");
    EXPECT_EQ(holdLabelText(0, 10.6, range(4, "V")), "Vhold 11mV");
    EXPECT_EQ(stimulusLabelText(1, 20, range(1, "A")), "Ic 20pA");
    EXPECT_EQ(holdLabelText(2, -5, range(1, "A")), "Ihold -5pA");
}

TEST_F(Dock, StatusRowFollowsTheDocksSignalsAndZeroCurrentUsesTheCurrentList) {
    // Changes in quick succession show at a readable pace: each shows within the deadline.
    auto shows = [](QLabel* label, const char* text) {
        // Waits up to 15 s for the text, because after the first change each later one is held
        // back to keep a readable pace.
        return QTest::qWaitFor([&] { return label->text() == text; }, 15000);
    };
    emit dock->sweep(3, 10);
    EXPECT_EQ(dock->getSweepLabel()->text(), "Sweep 3/10") << "the first change shows at once";
    emit dock->sweep(0, 0);
    EXPECT_TRUE(shows(dock->getSweepLabel(), ""));
    emit dock->stimulusApplied(-80.4, range(4, "V"));
    // The level label's first change also shows at once even though the sweep label has just
    // changed, so the pacing is kept for each label separately.
    EXPECT_EQ(dock->getLevelLabel()->text(), "Vc -80mV");
    emit dock->stimulusApplied(-80.4, range(5, "V"));
    EXPECT_TRUE(shows(dock->getLevelLabel(), "Vc -80 V"));
    emit dock->holdApplied(-70, range(4, "V"));
    EXPECT_TRUE(shows(dock->getLevelLabel(), "Vhold -70mV"));

    // Modality 1 keeps the voltage list shown and the voltage title. Yet getProtocolList returns
    // the current list, and a stimulus is then labelled "Ic".
    dock->onSetClampingModality(1);
    EXPECT_EQ(dock->windowTitle(), "Voltage Protocols");
    EXPECT_FALSE(dock->getVoltageProtocolList()->isHidden());
    EXPECT_TRUE(dock->getCurrentProtocolList()->isHidden());
    EXPECT_EQ(dock->getProtocolList(), dock->getCurrentProtocolList());
    emit dock->stimulusApplied(20, range(1, "A"));
    EXPECT_TRUE(shows(dock->getLevelLabel(), "Ic 20pA"));

    // Modality 2 swaps which list is visible and changes the title.
    dock->onSetClampingModality(2);
    EXPECT_EQ(dock->windowTitle(), "Current Protocols");
    EXPECT_TRUE(dock->getVoltageProtocolList()->isHidden());
    EXPECT_FALSE(dock->getCurrentProtocolList()->isHidden());
}

// The plot consumers report a level per protocol item, 100 a second for 10 ms items.
TEST_F(Dock, LevelsPerItemShowAtAReadablePaceEndingWithTheLast) {
    QElapsedTimer clock;
    clock.start();
    int shows = 0;
    QString shown = dock->getLevelLabel()->text();
    // Emits 300 alternating levels as fast as the loop runs and counts how often the visible text
    // actually changes. For example, if the loop takes 50 ms, elapsed/100 is 0 and only the first
    // change may show.
    for (int i = 0; i < 300; i++) {
        emit dock->stimulusApplied(i % 2 == 0 ? -80 : 20, range(4, "V"));
        if (dock->getLevelLabel()->text() != shown) {
            shown = dock->getLevelLabel()->text();
            shows++;
        }
    }
    EXPECT_LE(shows, clock.elapsed() / 100 + 1) << "at most one change per 100 ms";
    emit dock->holdApplied(-70, range(4, "V"));
    // After the burst, the final hold value must still appear, so pacing delays the last value but
    // never drops it.
    EXPECT_TRUE(QTest::qWaitFor([this] { return dock->getLevelLabel()->text() == "Vhold -70mV"; }, 15000));
}

// A new level text repaints the label only: the row, the dock and the window keep their layout.
TEST_F(Dock, ANewLevelDoesNotLayOutTheDockAgain) {
    QLabel* level = dock->getLevelLabel();
    LayoutRequests requests;
    dock->show();
    // Lets the layout triggered by show() finish first, so only requests caused by the new texts
    // are counted.
    requests.settle();
    for (const char* text : {"Vc -80mV", "Vc 20mV", "Vhold -70mV", "Ic -1000pA", ""}) {
        level->setText(text);
        QApplication::processEvents();
    }
    EXPECT_EQ(requests.layouts, 0);
    // The label is already as tall as the run timer, which is why a new text does not need a
    // layout.
    EXPECT_EQ(level->height(), dock->getRunTimer()->height()) << "as tall as the row";
}

TEST_F(Dock, RunTimerAndRecordIcon) {
    struct Step {
        const char* what;
        std::function<void(ProtocolDockWidget&)> act;
        bool ticking;
        const char* icon;
    };
    const char* record = ":/imgs/record protocol.png";
    const char* recording = ":/imgs/recording protocol.png";
    // In each row the timer ticks while plotting or recording runs, and the record icon changes
    // only while recording. Ending a recording stops the timer even though episodic plotting was
    // started before it, and the null protocol also stops it.
    const Step steps[] = {
        {"gap-free plotting", [](ProtocolDockWidget& d) { d.onPlotting(true, ProtocolTypeGapFree); }, true, record},
        {"gap-free ends", [](ProtocolDockWidget& d) { d.onPlotting(false, ProtocolTypeGapFree); }, false, record},
        {"episodic plotting", [](ProtocolDockWidget& d) { d.onPlotting(true, ProtocolTypeEpisodic); }, true, record},
        {"recording", [](ProtocolDockWidget& d) { d.onRecording(true); }, true, recording},
        {"recording ends", [](ProtocolDockWidget& d) { d.onRecording(false); }, false, record},
        {"episodic plotting", [](ProtocolDockWidget& d) { d.onPlotting(true, ProtocolTypeEpisodic); }, true, record},
        {"null protocol", [](ProtocolDockWidget& d) { d.onNullProtocol(); }, false, record},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.act(*dock);
        EXPECT_EQ(ticking(), s.ticking);
        EXPECT_TRUE(recordIconIs(s.icon));
    }
}

TEST_F(Dock, ReturnStartsShiftEnterRecordsAndBothArePassedOn) {
    // An empty record name and no selected item make both keys end at the "No protocol selected."
    // box.
    setRecordName("");
    dock->getVoltageProtocolList()->setCurrentItem(nullptr);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // The filter returns false for every key, so the keys still reach other handlers.
    EXPECT_FALSE(dock->eventFilter(dock.get(), &enter));
    EXPECT_EQ(modals->seen, QStringList({"No protocol selected."}));
    modals->seen.clear();

    // The keypad modifier makes this keypad Enter, which counts the same as Return. With Shift it
    // opens "Recording properties" before the start is refused.
    QKeyEvent keypad(QEvent::KeyPress, Qt::Key_Enter, Qt::ShiftModifier | Qt::KeypadModifier);
    EXPECT_FALSE(dock->eventFilter(dock.get(), &keypad));
    EXPECT_EQ(modals->seen, QStringList({"Recording properties", "No protocol selected."}));
    modals->seen.clear();

    QKeyEvent other(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    EXPECT_FALSE(dock->eventFilter(dock.get(), &other));
    EXPECT_TRUE(modals->seen.isEmpty());
}

TEST_F(Dock, TagTimeIsMarkedBeforeTheTagText) {
    QStringList tags;
    QObject::connect(dock.get(), &ProtocolDockWidget::markTagTime, [&] { tags << "mark"; });
    QObject::connect(dock.get(), &ProtocolDockWidget::saveTagString, [&](QString tag) { tags << tag; });
    // The add-tag button stays disabled until enableTags(true) is emitted.
    EXPECT_FALSE(dock->getAddTagButton()->isEnabled());
    emit dock->enableTags(true);
    ASSERT_TRUE(dock->getAddTagButton()->isEnabled());

    dock->getAddTagButton()->click();
    dock->getTagDialog()->reject();
    dock->getAddTagButton()->click();
    dock->getTagDialog()->findChild<QLineEdit*>()->setText("spike");
    dock->getTagDialog()->accept();

    // Each click emits markTagTime before the dialog is answered. A rejected dialog still emits a
    // tag, "__INVALIDTAG__", while an accepted one emits the typed text.
    EXPECT_EQ(tags, QStringList({"mark", "__INVALIDTAG__", "mark", "spike"}));
}

TEST_F(Dock, SaveLastButtonFollowsEitherListAndAModalityChange) {
    EXPECT_FALSE(dock->getSaveLastButton()->isEnabled());
    // The signal comes from the current list while the dock is still in modality 0, and it enables
    // the button anyway.
    emit dock->getCurrentProtocolList()->enableSaveLastProtocol(true);
    EXPECT_TRUE(dock->getSaveLastButton()->isEnabled());
    // Switching modality refreshes the button from the newly chosen list, which leaves it disabled
    // here.
    dock->onSetClampingModality(2);
    EXPECT_FALSE(dock->getSaveLastButton()->isEnabled());
}

TEST_F(Dock, AcceptedSettingsOfOneListRefreshTheButtonAndTheOtherDialog) {
    // In both passes the current list's dialog is the one accepted, once under modality 0 and once
    // under modality 2.
    for (int modality : {0, 2}) {
        dock->onSetClampingModality(modality);
        ProtocolsSettingsDialog* mine = dock->getCurrentProtocolList()->getProtocolsSettingsDialog();
        ProtocolsSettingsDialog* other = dock->getVoltageProtocolList()->getProtocolsSettingsDialog();
        const QString name = QString("trace %1").arg(modality);
        // Relies on the record name being the second QLineEdit child, in creation order.
        mine->findChildren<QLineEdit*>().at(1)->setText(name);
        mine->onAccept();
        // The button text is "Recording path: <path>\nFile: <name>".
        EXPECT_EQ(dock->getRecordFileButton()->text(), "Recording path: " + mine->getRecordPath() + "\nFile: " + name);
        EXPECT_EQ(other->getRecordName(), name);
    }
}

TEST_F(Dock, SharedPanelBelowTheListsIsSavedWhenTheModalitySwitches) {
    // The voltage list sits directly in a splitter whose three children are the voltage list, the
    // current list and the shared property panel.
    auto* splitter = qobject_cast<QSplitter*>(dock->getVoltageProtocolList()->parentWidget());
    ASSERT_NE(splitter, nullptr);
    ASSERT_EQ(splitter->count(), 3);
    EXPECT_EQ(splitter->indexOf(dock->getVoltageProtocolList()), 0);
    EXPECT_EQ(splitter->indexOf(dock->getCurrentProtocolList()), 1);

    ProtocolWidget* voltage = dock->getVoltageProtocolList()->findProtocolByName("A");
    ProtocolWidget* current = dock->getCurrentProtocolList()->findProtocolByName("I");
    ASSERT_NE(voltage, nullptr);
    ASSERT_NE(current, nullptr);
    ASSERT_NE(voltage->getProtocolPreview(), nullptr);
    EXPECT_EQ(voltage->getProtocolPreview(), current->getProtocolPreview()) << "one panel for both lists";
    // The panel, third in the splitter, holds that preview.
    ASSERT_TRUE(splitter->widget(2)->isAncestorOf(voltage->getProtocolPreview()));
    // The static cast relies on the isAncestorOf check above, which confirms that the third
    // splitter widget is the panel holding the preview.
    auto* panel = static_cast<ProtocolPropertyDialog*>(splitter->widget(2));

    voltage->openPropertyDialog({});
    QString name;
    ASSERT_TRUE(panel->isOpened(name));
    // The name editor sits at row 0, column 1 of the panel's controls grid.
    auto* nameBox = qobject_cast<QLineEdit*>(panel->getControlsLayout()->itemAtPosition(0, 1)->widget());
    ASSERT_NE(nameBox, nullptr);
    nameBox->setText("Renamed");
    // Switching modality closes the open panel. Its edit is written into the voltage protocol, and
    // the current protocol keeps its name.
    dock->onSetClampingModality(2);
    EXPECT_FALSE(panel->isOpened(name));
    EXPECT_EQ(voltage->getName(), "Renamed") << "the open panel's changes are saved, not lost";
    EXPECT_EQ(current->getName(), "I");
}

TEST_F(Dock, Picture) {
    emit dock->sweep(3, 10);
    emit dock->holdApplied(-70, range(4, "V"));
    dock->show();
    // Only checks that the grab could be saved; the picture itself is left for a person to look
    // at.
    EXPECT_TRUE(dock->grab().save(pictureFolder() + "/protocol_dock.png"));
}

// Models that can be started by their digital input get the choice, starting as secondary.
TEST(DockSelector, OnlyForSlaveCapableModels) {
    // Each model gets its own device, modal log and dock. The selector exists exactly when
    // hasSlaveModality returns Success, and it then starts on "Secondary device".
    for (const char* name : {"Dravik Demo", "Dravik4 Demo"}) {
        SCOPED_TRACE(name);
        DemoDevice device(name);
        ModalLog modals;
        ProtocolDockWidget dock(&device.lib, 0, nullptr);
        const bool slave = device.lib.hasSlaveModality() == dvkCommLib::Success;
        ASSERT_EQ(dock.getDeviceSelector() != nullptr, slave);
        if (slave) {
            EXPECT_EQ(dock.getDeviceSelector()->currentText(), "Secondary device");
        }
    }
    // The simulated board is held to the same rule as the demo models.
    BoardBench board;
    ModalLog modals;
    ProtocolDockWidget dock(&board.lib, 0, nullptr);
    EXPECT_EQ(dock.getDeviceSelector() != nullptr, board.lib.hasSlaveModality() == dvkCommLib::Success);
}

class ShippedFiles : public ProgramFilesTest {
protected:
    void SetUp() override {
        ProgramFilesTest::SetUp();
        // The program's own reading, not the stand-in.
        setProtocolBodyIo({});
        // Removes the whole program folder so that the dock starts with no files at all.
        QDir(programfiles::folder()).removeRecursively();
    }
    DemoDevice demo;
};

TEST_F(ShippedFiles, FirstConnectionInstallsThemAndNeverOverwritesTheUsers) {
    {
        // The log is created before the dock so the boxes shown during loading are caught.
        ModalLog modals;
        ProtocolDockWidget dock(&demo.lib, 0, nullptr);
        // Building the dock is enough to install every shipped file.
        for (const QString& name : programfiles::shippedFiles()) {
            EXPECT_TRUE(QFile::exists(programfiles::path(name))) << name.toStdString();
        }
        // Builds the expected box text from the same code-to-text functions, using the missing
        // previous-run file status.
        const QString noLast = errorBoxText(protocolListCode2error(ProtocolStatus::ProtocolListPreviousRunFileMissing),
                                            protocolListCode2info(ProtocolStatus::ProtocolListPreviousRunFileMissing));
        // No other problem is reported: there is one box per list, and both come from the absent
        // last file.
        EXPECT_EQ(modals.seen, QStringList({noLast, noLast})) << "only the missing last file, once per list";
        ASSERT_NE(dock.getVoltageProtocolList()->getNullProtocol(ProtocolTypeGapFree), nullptr);
        ASSERT_NE(dock.getVoltageProtocolList()->getNullProtocol(ProtocolTypeEpisodic), nullptr);
        ASSERT_NE(dock.getCurrentProtocolList()->getNullProtocol(ProtocolTypeEpisodic), nullptr);
        EXPECT_NE(dock.getVoltageProtocolList()->getVhold0Protocol(), nullptr);
        EXPECT_NE(dock.getCurrentProtocolList()->getIhold0Protocol(), nullptr);
        EXPECT_GT(dock.getVoltageProtocolList()->count(), 0);
        EXPECT_GT(dock.getCurrentProtocolList()->count(), 0);
        EXPECT_TRUE(dock.getVoltageProtocolList()->getNullProtocol(ProtocolTypeGapFree)->isProtocolValid());
    }
    // Stands in for a user edit of the default file. The null file is deleted so that a second
    // dock must restore it.
    const QString edited = protocolFileText({{"Mine", 0}}, {});
    write("default", edited);
    ASSERT_TRUE(QFile::remove(programfiles::path("null")));
    ModalLog modals;
    ProtocolDockWidget dock(&demo.lib, 0, nullptr);
    // The user's edited default file is left exactly as written.
    EXPECT_EQ(read("default"), edited);
    EXPECT_TRUE(QFile::exists(programfiles::path("null"))) << "a missing shipped file comes back";
}

} // namespace
