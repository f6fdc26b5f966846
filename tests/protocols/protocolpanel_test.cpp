// The shared property panel on the demo: its rows and hide rules, the name check, values
// written live into the editor and put back on Cancel, the closing question, renames and a
// new stimulus range.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "editorbench.h"
#include "editordrops.h"
#include "protocolbench.h"
#include "protocoldropcontrolitem.h"
#include "protocoleditor.h"
#include "protocolitemdroplist.h"
#include "protocolitemkinds.h"
#include "protocolpreview.h"
#include "protocolpropertydialog.h"
#include "protocolwidgets.h"
#include "protocolxsteptstepitem.h"
#include "steppedspinbox.h"

namespace {

class PanelOnDemo : public ::testing::Test {
protected:
    // The panel is built in the initializer list after demo, because demo is declared first and
    // both range helpers read demo.lib.
    PanelOnDemo() : panel(&demo.lib, timeRange(), stimulusRange()) {}

    // Reads the device's time protocol range and converts it one prefix step below UnitPfxNone
    // before the panel receives it; a failed read is reported, but the default range is still
    // returned.
    dvkCommLib::RangedMeasurement_t timeRange() {
        dvkCommLib::RangedMeasurement_t range;
        EXPECT_EQ(demo.lib.getTimeProtocolRange(range), dvkCommLib::Success);
        range.convertValue(dvkCommLib::UnitPfxNone - 1);
        return range;
    }
    // Voltage stimulus range for channel 0, given to the panel as its starting stimulus range.
    dvkCommLib::RangedMeasurement_t stimulusRange() {
        dvkCommLib::RangedMeasurement_t range;
        EXPECT_EQ(demo.lib.getVoltageProtocolRange(0, range), dvkCommLib::Success);
        return range;
    }

    QGridLayout* grid() const { return panel.getControlsLayout(); }
    // The row helpers read the panel's grid as a label in column 0, a value widget in column 1 and
    // a unit in column 2; an empty cell yields nullptr, so label and unit return an empty string
    // there.
    QWidget* at(int row, int column) const {
        QLayoutItem* item = grid()->itemAtPosition(row, column);
        return item != nullptr ? item->widget() : nullptr;
    }
    QString label(int row) const {
        auto* l = qobject_cast<QLabel*>(at(row, 0));
        return l != nullptr ? l->text() : QString();
    }
    // A row counts as shown only when its label exists and would be visible if the panel were;
    // isVisibleTo makes this independent of whether the panel window is on screen.
    bool shown(int row) const { return at(row, 0) != nullptr && at(row, 0)->isVisibleTo(&panel); }
    template <class W>
    W* value(int row) const {
        return dynamic_cast<W*>(at(row, 1));
    }
    QString unit(int row) const {
        auto* l = qobject_cast<QLabel*>(at(row, 2));
        return l != nullptr ? l->text() : QString();
    }
    QPushButton* button(const QString& text) const {
        // Looks for the panel button by its visible text among the buttons layout and gives
        // nullptr when no button carries that text.
        for (int i = 0; i < panel.getButtonsLayout()->count(); ++i) {
            auto* b = qobject_cast<QPushButton*>(panel.getButtonsLayout()->itemAt(i)->widget());
            if (b != nullptr && b->text() == text) {
                return b;
            }
        }
        return nullptr;
    }
    // Clicks the button of that text in the next message box, and keeps its text.
    void answerNextBox(const QString& answer) {
        // The closing question runs a modal box that blocks the call under test, so a timer
        // parented to the panel polls every 5 ms from inside that box's event loop. Each tick
        // records the box text. The timer stops only after it clicks the button whose text
        // matches, and ticks with no modal box open do nothing.
        auto* timer = new QTimer(&panel);
        timer->setInterval(5);
        QObject::connect(timer, &QTimer::timeout, [this, timer, answer] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr) {
                return;
            }
            boxText = box->text();
            for (QAbstractButton* b : box->buttons()) {
                if (b->text() == answer) {
                    timer->stop();
                    b->click();
                    return;
                }
            }
        });
        timer->start();
    }
    static double firstLevel(ProtocolPreview* preview) {
        const ProtocolItems& items = preview->getRuntimeItems();
        // Takes the level of the preview's first runtime item, cast to the step item type; an
        // empty preview gives -9999.0, so the level checks fail instead of reading past the end.
        return items.isEmpty() ? -9999.0 : static_cast<const ProtocolXStepTStepItem&>(*items.at(0)).x0;
    }

    DemoDevice demo;
    ProtocolPropertyDialog panel;
    QString boxText;
};

// Each of the three protocol kinds opens the panel, has all seven rows checked, then is rejected.
// The voltage-range row is expected hidden in every case, and Sweeps is hidden only for the
// gap-free protocol.
TEST_F(PanelOnDemo, RowsOfBothClampsAndSweepsOnlyInEpisodic) {
    struct Case {
        std::function<ProtocolWidget*()> make;
        QStringList labels;
        std::vector<bool> shown;
        QString holdUnit;
    };
    dvkCommLib::CommLib* lib = &demo.lib;
    ProtocolPropertyDialog* p = &panel;
    const Case cases[] = {
        {[lib, p] { return new EpisodicVoltageProtocolWidget(lib, "ev", p); },
         {"Protocol ID", "V-Hold", "V-Hold referenced", "Sweeps", "Set current range", "Set voltage range",
          "Set sampling rate"},
         {true, true, true, true, true, false, true},
         "mV"},
        {[lib, p] { return new GapfreeVoltageProtocolWidget(lib, "gv", p); },
         {"Protocol ID", "V-Hold", "V-Hold referenced", "Sweeps", "Set current range", "Set voltage range",
          "Set sampling rate"},
         {true, true, true, false, true, false, true},
         "mV"},
        {[lib, p] { return new EpisodicCurrentProtocolWidget(lib, "ec", p); },
         {"Protocol ID", "I-Hold", "I-Hold referenced", "Sweeps", "Set current range", "Set voltage range",
          "Set sampling rate"},
         {true, true, true, true, true, false, true},
         "pA"},
    };
    for (const Case& c : cases) {
        std::unique_ptr<ProtocolWidget> protocol(c.make());
        SCOPED_TRACE(protocol->getName().toStdString());
        // Opening makes this protocol the panel's owner, and isPropertyDialogOpened then reports
        // the protocol's own name.
        protocol->openPropertyDialog({});
        EXPECT_TRUE(panel.isVisible());
        EXPECT_EQ(panel.getOwner(), protocol.get());
        QString name;
        EXPECT_TRUE(protocol->isPropertyDialogOpened(name));
        EXPECT_EQ(name, protocol->getName());
        for (int row = 0; row < c.labels.size(); ++row) {
            EXPECT_EQ(label(row), c.labels.at(row)) << row;
            EXPECT_EQ(shown(row), c.shown.at(row)) << row;
            if (row > 0) {
                // Every value editor after the name field must be at least 50 px wide.
                EXPECT_GE(at(row, 1)->minimumWidth(), 50);
            }
        }
        EXPECT_EQ(value<QLineEdit>(0)->text(), protocol->getName());
        EXPECT_EQ(unit(1), c.holdUnit);
        // The panel's current-range row mirrors the editor's combo entry for entry.
        EXPECT_EQ(value<QComboBox>(4)->count(), protocol->getProtocolEditor()->getCurrentRangeEdit()->count());
        EXPECT_TRUE(button("OK")->isDefault());
        // Rejecting must close the panel, release ownership and tear down every grid row; a later
        // query clears the name argument.
        protocol->onRejectPropertyDialog();
        EXPECT_FALSE(panel.isVisible());
        EXPECT_EQ(panel.getOwner(), nullptr);
        EXPECT_EQ(grid()->count(), 0) << "the rows went with the panel's closing";
        EXPECT_FALSE(protocol->isPropertyDialogOpened(name));
        EXPECT_TRUE(name.isEmpty());
    }
}

// Row 4 is the current range and row 5 the voltage range, and trimming the editor's combo before
// opening decides whether the row shows. The voltage protocol needs three current entries to show
// it, while the current protocol shows it with two.
TEST_F(PanelOnDemo, RangeRowsHideWhenOnlyOneRangeIsLeftBesideNone) {
    struct Case {
        int modality;
        bool currentCombo;
        int keep; // entries kept in the editor's combo
        bool shown;
    };
    const Case cases[] = {
        {0, true, 2, false}, {0, true, 3, true}, // "None" and one or two current ranges
        {0, false, 1, false},                    // one voltage range, no "None"
        {2, true, 1, false}, {2, true, 2, true}, {2, false, 2, false},
    };
    for (const Case& c : cases) {
        std::unique_ptr<ProtocolWidget> p;
        if (c.modality == 0) {
            p.reset(new EpisodicVoltageProtocolWidget(&demo.lib, "v", &panel));
        } else {
            p.reset(new EpisodicCurrentProtocolWidget(&demo.lib, "i", &panel));
        }
        QComboBox* combo = c.currentCombo ? p->getProtocolEditor()->getCurrentRangeEdit()
                                          : p->getProtocolEditor()->getVoltageRangeEdit();
        // Removing from the last index keeps the leading entries in their order.
        while (combo->count() > c.keep) {
            combo->removeItem(combo->count() - 1);
        }
        p->openPropertyDialog({});
        EXPECT_EQ(shown(c.currentCombo ? 4 : 5), c.shown) << c.modality << " " << c.currentCombo << " " << c.keep;
        p->onRejectPropertyDialog();
    }
}

// Names passed to openPropertyDialog count as taken. The table shows that the check is
// case-sensitive ("other" passes, "Other" fails), that the protocol's own name is allowed and that
// an empty name disables OK.
TEST_F(PanelOnDemo, NameCheckAndOkWithoutChangeEmitsEqualNames) {
    EpisodicVoltageProtocolWidget p(&demo.lib, "Mine", &panel);
    QSignalSpy renamed(&p, &ProtocolWidget::nameChanged);
    p.openPropertyDialog({"Other", "Third"});
    QLineEdit* name = value<QLineEdit>(0);
    QPushButton* ok = button("OK");
    EXPECT_TRUE(ok->isEnabled());
    const std::pair<QString, bool> cases[] = {{"", false}, {"Other", false}, {"other", true}, {"Mine", true},
                                              {"Third", false}, {"New", true}};
    for (const auto& c : cases) {
        name->setText(c.first);
        EXPECT_EQ(ok->isEnabled(), c.second) << c.first.toStdString();
    }
    // OK with the original name still emits nameChanged once, with old and new both "Mine".
    name->setText("Mine");
    ok->click();
    ASSERT_EQ(renamed.count(), 1);
    EXPECT_EQ(renamed.at(0).at(0).toString(), "Mine");
    EXPECT_EQ(renamed.at(0).at(1).toString(), "Mine");
    EXPECT_FALSE(panel.isVisible());

    // A real rename updates the name, the item text and the editor title, which becomes the name
    // followed by " editor".
    p.openPropertyDialog({});
    value<QLineEdit>(0)->setText("Renamed");
    button("OK")->click();
    ASSERT_EQ(renamed.count(), 2);
    EXPECT_EQ(renamed.at(1).at(0).toString(), "Mine");
    EXPECT_EQ(renamed.at(1).at(1).toString(), "Renamed");
    EXPECT_EQ(p.getName(), "Renamed");
    EXPECT_EQ(p.text(), "Renamed");
    EXPECT_EQ(p.getProtocolEditor()->windowTitle(), "Renamed editor");
}

// Panel edits go into the protocol and its editor as they are made, and both the editor's preview
// and the protocol's preview follow; Cancel restores the hold, reference flag, sweeps and sampling
// rate.
TEST_F(PanelOnDemo, HoldingCopyWritesLiveAndCancelRestoresWithThePreviews) {
    EpisodicVoltageProtocolWidget p(&demo.lib, "H", &panel);
    ProtocolEditor* editor = p.getProtocolEditor();
    // The V-Hold item gives firstLevel a runtime item whose level follows the hold value.
    ASSERT_TRUE(dropPalette(*editor->getItemsList(), PaletteVHold));
    editor->setHold(-70.0);
    p.openPropertyDialog({});
    EXPECT_DOUBLE_EQ(firstLevel(editor->getPreview()), -70.0);
    EXPECT_DOUBLE_EQ(firstLevel(p.getProtocolPreview()), -70.0) << "the panel's preview shows this protocol";

    value<SteppedSpinBox>(1)->setValue(-40.0);
    EXPECT_DOUBLE_EQ(editor->getHold(), -40.0);
    EXPECT_DOUBLE_EQ(firstLevel(editor->getPreview()), -40.0);
    EXPECT_DOUBLE_EQ(firstLevel(p.getProtocolPreview()), -40.0);
    value<QCheckBox>(2)->click();
    EXPECT_TRUE(p.getHoldRef());
    value<QSpinBox>(3)->setValue(6);
    EXPECT_EQ(p.getSweepsNum(), 6);
    // Panel index 2 reads back as 1 on the protocol, and the untouched value is -1, so the panel's
    // list runs one entry ahead of the protocol's index.
    value<QComboBox>(6)->setCurrentIndex(2);
    EXPECT_EQ(p.getSamplingRateIndex(), 1);

    button("Cancel")->click();
    EXPECT_DOUBLE_EQ(editor->getHold(), -70.0);
    EXPECT_DOUBLE_EQ(firstLevel(editor->getPreview()), -70.0);
    EXPECT_FALSE(p.getHoldRef());
    EXPECT_EQ(p.getSweepsNum(), 1);
    EXPECT_EQ(p.getSamplingRateIndex(), -1);
    EXPECT_FALSE(panel.isVisible());
}

// Control items follow the seven fixed rows in list order: the voltage control at row 7 with its
// unit, the count control at row 8 with a QSpinBox.
TEST_F(PanelOnDemo, ControlItemCopyIsAppliedAndRestoredOnCancel) {
    EpisodicVoltageProtocolWidget p(&demo.lib, "C", &panel);
    ProtocolEditor* editor = p.getProtocolEditor();
    ASSERT_TRUE(dropPalette(*editor->getCtrlList(), PaletteVoltageControl));
    ASSERT_TRUE(dropPalette(*editor->getCtrlList(), PaletteNaturalNumControl));
    ProtocolDropControlItem* voltage = editor->getCtrlItems()->at(0);
    ProtocolDropControlItem* count = editor->getCtrlItems()->at(1);
    const double before = voltage->getDoubleValue();
    const int countBefore = count->getIntValue();
    p.openPropertyDialog({});
    EXPECT_EQ(label(7), voltage->getName());
    EXPECT_EQ(label(8), count->getName());
    EXPECT_EQ(unit(7), voltage->getUnit());

    value<SteppedSpinBox>(7)->setValue(before + 25.0);
    value<QSpinBox>(8)->setValue(countBefore + 3);
    EXPECT_DOUBLE_EQ(voltage->getDoubleValue(), before + 25.0) << "applied at once";
    EXPECT_EQ(count->getIntValue(), countBefore + 3);

    button("Cancel")->click();
    EXPECT_DOUBLE_EQ(voltage->getDoubleValue(), before);
    EXPECT_EQ(count->getIntValue(), countBefore);
}

// askForPropertyDialogClosure returns 1 when the panel closes with no changes or with changes
// discarded, 2 when the user cancels and the panel stays open with its live changes, and 0 when
// changes are saved.
TEST_F(PanelOnDemo, ClosingQuestionAnswers) {
    EpisodicVoltageProtocolWidget p(&demo.lib, "Q", &panel);
    ProtocolEditor* editor = p.getProtocolEditor();
    QSignalSpy renamed(&p, &ProtocolWidget::nameChanged);

    // Nothing changed: no question, discarded.
    p.openPropertyDialog({});
    EXPECT_EQ(p.askForPropertyDialogClosure(), 1);
    EXPECT_TRUE(boxText.isEmpty());
    EXPECT_FALSE(panel.isVisible());

    p.openPropertyDialog({});
    value<QSpinBox>(3)->setValue(4);
    // Armed before the call because the question box blocks until it is answered.
    answerNextBox("Cancel");
    EXPECT_EQ(p.askForPropertyDialogClosure(), 2);
    EXPECT_EQ(boxText, "A protocol property panel with unsaved changes is currently open.\n"
                       "Do you want to save or discard the changes?");
    EXPECT_TRUE(panel.isVisible());
    EXPECT_EQ(panel.getOwner(), &p);
    // Cancelling the question leaves the live sweeps value of 4 in the editor.
    EXPECT_EQ(editor->getSweepsNum(), 4);

    answerNextBox("Discard");
    // Discard puts the editor's sweeps back to 1 and closes the panel.
    EXPECT_EQ(p.askForPropertyDialogClosure(), 1);
    EXPECT_EQ(editor->getSweepsNum(), 1);
    EXPECT_FALSE(panel.isVisible());

    p.openPropertyDialog({});
    value<QSpinBox>(3)->setValue(5);
    value<QLineEdit>(0)->setText("Saved");
    // Save keeps sweeps at 5 and applies the rename, emitting nameChanged exactly once.
    answerNextBox("Save");
    EXPECT_EQ(p.askForPropertyDialogClosure(), 0);
    EXPECT_EQ(editor->getSweepsNum(), 5);
    EXPECT_EQ(p.getName(), "Saved");
    EXPECT_EQ(renamed.count(), 1);
    EXPECT_FALSE(panel.isVisible());
}

// A current-clamp protocol holds 500 on its first range; choosing range 1 in the panel re-scales
// the hold copy, the editor and the current controls to that range's prefix.
TEST_F(PanelOnDemo, NewStimulusRangeReRangesTheHoldingCopyAndCurrentControls) {
    EpisodicCurrentProtocolWidget p(&demo.lib, "R", &panel);
    ProtocolEditor* editor = p.getProtocolEditor();
    ASSERT_TRUE(dropPalette(*editor->getCtrlList(), PaletteCurrentControl));
    ASSERT_TRUE(dropPalette(*editor->getCtrlList(), PaletteTimeControl));
    editor->setHold(500.0);
    p.openPropertyDialog({});
    EXPECT_EQ(unit(1), "pA");
    // Row 8 is the time control, dropped second; its unit is kept to show that a range change
    // leaves it alone.
    const QString timeUnit = unit(8);

    value<QComboBox>(4)->setCurrentIndex(1);
    dvkCommLib::RangedMeasurement_t second;
    ASSERT_EQ(demo.lib.getCurrentProtocolRange(1, second), dvkCommLib::Success);
    auto* hold = value<SteppedSpinBox>(1);
    EXPECT_EQ(hold->maximum(), second.max);
    EXPECT_EQ(hold->getPrefix(), second.prefix);
    // 500 pA on the first range reads 0.5 after the switch, the same current in nA as row 1 now
    // shows.
    EXPECT_DOUBLE_EQ(hold->value(), 0.5);
    EXPECT_EQ(unit(1), "nA");
    EXPECT_EQ(editor->getCurrentRangeEdit()->currentIndex(), 1);
    EXPECT_EQ(editor->getHoldEdit()->getPrefix(), second.prefix);

    // The current control, dropped first, is row 7 and takes the new prefix and its own editor's
    // maximum.
    ProtocolDropControlItem* current = editor->getCtrlItems()->at(0);
    auto* copy = value<SteppedSpinBox>(7);
    EXPECT_EQ(copy->getPrefix(), second.prefix);
    EXPECT_EQ(copy->maximum(), current->getDoubleEdit()->maximum());
    EXPECT_EQ(unit(7), current->getUnit());
    EXPECT_TRUE(unit(7).startsWith("n"));
    EXPECT_EQ(unit(8), timeUnit) << "a time control keeps its range";

    // Cancel puts the range and the level back, though their prefixes differ.
    button("Cancel")->click();
    EXPECT_EQ(editor->getCurrentRangeEdit()->currentIndex(), 0);
    // The prefix returns to its starting value and the level to 500, so the restore converts back
    // rather than keeping the displayed 0.5.
    EXPECT_EQ(editor->getHoldEdit()->getPrefix(), 1);
    EXPECT_DOUBLE_EQ(editor->getHold(), 500.0);
}

// With a null panel every panel call has no effect: no panel is reported open and the name is
// cleared, the closing question answers 1, there is no preview, and values still come straight
// from the editor.
TEST(PanelNone, AProtocolWithoutPanelStaysValid) {
    DemoDevice demo;
    EpisodicVoltageProtocolWidget p(&demo.lib, "alone", nullptr);
    p.openPropertyDialog({"x"});
    QString name = "stale";
    EXPECT_FALSE(p.isPropertyDialogOpened(name));
    EXPECT_TRUE(name.isEmpty());
    EXPECT_EQ(p.askForPropertyDialogClosure(), 1);
    EXPECT_EQ(p.getProtocolPreview(), nullptr);
    p.onAcceptPropertyDialog();
    p.onRejectPropertyDialog();
    p.getProtocolEditor()->getSweepsNumEdit()->setValue(3);
    EXPECT_EQ(p.getSweepsNum(), 3);
}

// Deleting the owner while the panel is open must detach the panel, hide it and remove its rows.
TEST_F(PanelOnDemo, OwnerDeletedWhileOpenFreesThePanel) {
    auto* p = new EpisodicVoltageProtocolWidget(&demo.lib, "gone", &panel);
    p->openPropertyDialog({});
    delete p;
    EXPECT_EQ(panel.getOwner(), nullptr);
    EXPECT_FALSE(panel.isVisible());
    EXPECT_EQ(grid()->count(), 0);
}

} // namespace

namespace {

// An editor holding a protocol read from a file, and the panel with its preview, for a person
// to look at when MORVANE_SNAPSHOT_DIR names a folder.
TEST_F(PanelOnDemo, EditorFromFileAndPanelPictures) {
    // Writes a full protocol to a temporary file and reads it into a second protocol sharing the
    // panel. The editor and the panel are then grabbed as images, and each grab must be non-null
    // whether or not it is saved.
    QTemporaryDir dir;
    EpisodicVoltageProtocolWidget source(&demo.lib, "IV steps", &panel);
    ProtocolEditor* se = source.getProtocolEditor();
    for (int type : {PaletteVHold, PaletteVStepTStep, PaletteVRamp, PaletteVRest}) {
        ASSERT_TRUE(dropPalette(*se->getItemsList(), type));
    }
    ASSERT_TRUE(dropPalette(*se->getCtrlList(), PaletteVoltageControl));
    ASSERT_TRUE(dropPalette(*se->getCtrlList(), PaletteTimeControl));
    ASSERT_TRUE(dropPalette(*se->getAnalysisList(), PaletteNoiseReport));
    se->setHold(-70.0);
    se->setSweepsNum(3);
    // Index 2 of the current-range combo is written so that the file carries a non-default range.
    se->getCurrentRangeEdit()->setCurrentIndex(2);
    bool written = false;
    const QString path = dir.filePath("pictures.kryl");
    writeBody(source, path, written);
    ASSERT_TRUE(written);

    EpisodicVoltageProtocolWidget read(&demo.lib, "IV steps", &panel);
    KrylStatus_t status = KrylOk;
    // readBody must rebuild all four dropped items, which is checked after the pictures.
    ASSERT_TRUE(readBody(read, path, status));
    ProtocolEditor* editor = read.getProtocolEditor();
    editor->show();
    // processEvents lets the layouts settle so the pictures show their final sizes.
    QApplication::processEvents();
    read.openPropertyDialog({"Other"});
    panel.resize(320, 620);
    QApplication::processEvents();
    const QString folder = qEnvironmentVariable("MORVANE_SNAPSHOT_DIR");
    for (QWidget* w : {static_cast<QWidget*>(editor), static_cast<QWidget*>(&panel)}) {
        const QImage picture = w->grab().toImage();
        EXPECT_FALSE(picture.isNull());
        if (!folder.isEmpty()) {
            picture.save(QDir(folder).filePath(w == editor ? "protocoleditor.png" : "protocolpanel.png"));
        }
    }
    EXPECT_EQ(editor->getItemsList()->count(), 4);
    // Rejecting closes the panel and clears its rows before the protocols are destroyed.
    read.onRejectPropertyDialog();
    editor->hide();
}

} // namespace
