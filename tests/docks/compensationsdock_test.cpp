// The compensations panel on the demo devices, on the four-channel Rowan board behind a
// simulated bridge (where what the host sent is read back), and on a library without a device.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <qwt_knob.h>
#include <string>
#include <vector>

#include "activationbutton.h"
#include "compensationdisplay.h"
#include "compensationknob.h"
#include "compensationsdockwidget.h"
#include "compensationsgroupbox.h"
#include "compensationtables.h"
#include "compensationtags.h"
#include "dockbench.h"
#include "errortexts.h"
#include "modalanswerer.h"
#include "offsetcompensationwidget.h"

using dvkCommLib::CompensationControl_t;
using dvkCommLib::Measurement;

namespace {

// The groups the Rowan boards build, in table order: no "Access Resistance".
enum RowanBox { BoxPipette, BoxMembrane, BoxCorrection, BoxPrediction, BoxLeak, BoxCCPipette, BoxBridge, RowanBoxes };

// Groups come back in creation order, which the tests take to match the RowanBox numbering.
QList<CompensationsGroupBox*> boxes(QWidget& dock) {
    return dock.findChildren<CompensationsGroupBox*>();
}

// Returns null for an index past the last group; most callers dereference the result at once.
CompensationsGroupBox* box(QWidget& dock, int index) {
    const QList<CompensationsGroupBox*> all = boxes(dock);
    return index < all.size() ? all[index] : nullptr;
}

// The first direct label of a widget: a group's title, a knob's label.
std::string labelOf(QWidget* widget) {
    // Only direct children count, so a group's title is not mistaken for a label inside one of its
    // knobs. A widget with no label gives an empty string.
    const QList<QLabel*> labels = widget->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
    return labels.isEmpty() ? std::string() : labels.front()->text().toStdString();
}

CompensationKnob* knob(QWidget& dock, int boxIndex, int knobIndex = 0) {
    // Knobs come in the order the group holds them, e.g. membrane capacitance at 0 and access
    // resistance at 1; an absent group is dereferenced.
    const QList<CompensationKnob*> knobs = box(dock, boxIndex)->findChildren<CompensationKnob*>();
    return knobIndex < knobs.size() ? knobs[knobIndex] : nullptr;
}

// Texts are compared as standard strings, so that failures print them.
std::string readout(CompensationKnob* k) {
    return k->findChild<CompensationDisplay*>()->text().toStdString();
}

bool dialShown(CompensationKnob* k) {
    // isHidden reflects an explicit hide, so this answers even before the dock is shown.
    return !k->findChild<QwtKnob*>()->isHidden();
}

ActivationButton* buttonOf(CompensationsGroupBox* b) {
    return b->findChild<ActivationButton*>();
}

QComboBox* selectorOf(QWidget& dock) {
    // The channel selector is the combo box inside the offset group.
    return dock.findChild<OffsetCompensationWidget*>()->findChild<QComboBox*>();
}

double stored(const QString& key) {
    // An absent key yields NaN, which no EXPECT_DOUBLE_EQ accepts, so a value that was never
    // written fails the check.
    return QSettings().value(key, std::nan("")).toDouble();
}

// Every tag signal, in the order it came.
struct TagLog {
    // Both signals feed one vector, so the order of marks and texts across the two is kept; "time
    // n" records a mark.
    explicit TagLog(CompensationsDockWidget& dock) {
        QObject::connect(&dock, &CompensationsDockWidget::markTagTime,
                         [this](int n) { entries.push_back("time " + std::to_string(n)); });
        QObject::connect(&dock, &CompensationsDockWidget::saveTagString,
                         [this](const QString& text) { entries.push_back(text.toStdString()); });
    }
    std::vector<std::string> entries;
};

class CompensationsDock : public ::testing::Test {
protected:
    // Clearing the store before and after keeps values written by one test from seeding the next
    // dock.
    void SetUp() override { QSettings().clear(); }
    void TearDown() override { QSettings().clear(); }
};

// --- the rows and the pure helpers ---

TEST(CompensationTables, KnobLabelsCarryPrefixAndUnit) {
    CompensationControl_t c;
    c.name = "Access\nResistance";
    c.prefix = 7;
    c.unit = "Ohm";
    // The label is the name, then prefix and unit in brackets. With no prefix only the unit shows,
    // and an empty unit drops the brackets.
    EXPECT_EQ(compensations::compensationControlLabel(c), "Access\nResistance [MOhm]");
    c.prefix = dvkCommLib::UnitPfxNone;
    c.unit = "%";
    EXPECT_EQ(compensations::compensationControlLabel(c), "Access\nResistance [%]");
    c.unit = "";
    EXPECT_EQ(compensations::compensationControlLabel(c), "Access\nResistance");
}

TEST(CompensationTagText, OneAndSeveralChannels) {
    const Measurement cp{2.5, 1, "F"};
    // 12.125 is expected as "12.12", so the text shortens the value.
    const Measurement cp2{12.125, 1, "F"};
    struct Case {
        int channels;
        QVector<bool> flags;
        QVector<Measurement> values;
        QString text;
    };
    // One channel gives the bare state, and several prefix each state with c1, c2 and so on; an
    // unset flag reads off.
    const Case cases[] = {
        {1, {true}, {cp}, "Cp\n 2.5 pF"},
        {1, {false}, {cp}, "Cp\n off"},
        {4, {true, false, false, false}, {cp, cp, cp, cp}, "Cp\n c1 2.5 pF c2 off c3 off c4 off"},
        {2, {false, true}, {cp, cp2}, "Cp\n c1 off c2 12.12 pF"},
        // A channel without a flag or a value counts as off, never read past the end.
        {0, {}, {}, "Cp\n off"},
        {3, {true}, {cp}, "Cp\n c1 2.5 pF c2 off c3 off"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(compensationTagText("Cp\n", c.channels, c.flags, c.values), c.text) << c.text.toStdString();
    }
}

// --- the single-channel demo ---

TEST_F(CompensationsDock, DravikDemoOnAnEmptyStoreShowsTheVoltageClampGroupsAtTheControlValues) {
    DemoLib demo("Dravik Demo");
    CompensationsDockWidget dock(&demo.lib);
    // Sized and shown, so isVisible reflects each group's own state.
    dock.resize(dock.sizeHint());
    dock.show();
    EXPECT_EQ(dock.windowTitle(), "Compensations");

    // All seven groups exist after construction, with the two current-clamp ones hidden in voltage
    // clamp.
    ASSERT_EQ(boxes(dock).size(), RowanBoxes);
    const std::vector<std::string> titles = {"Pipette", "Membrane", "R. Correction", "R. Prediction", "Leak Comp.", "Pipette",
                                "Bridge Balance"};
    for (int i = 0; i < RowanBoxes; i++) {
        EXPECT_EQ(labelOf(box(dock, i)), titles[i]) << i;
        // Only the first five groups, those below BoxCCPipette, are visible.
        EXPECT_EQ(box(dock, i)->isVisible(), i < BoxCCPipette) << i;
    }
    EXPECT_TRUE(dock.findChild<OffsetCompensationWidget*>()->isEnabled());

    // Each knob at its control's value, written under channel 0's key.
    struct KnobCase {
        int box;
        int index;
        std::string label;
        double value;
        const char* key;
    };
    // With an empty store each knob starts at the library control's value, and that value is
    // written back, so the store is filled too.
    const KnobCase knobs[] = {
        {BoxPipette, 0, "Pipette\nCapacitance [pF]", 0.0, "Compensations/vcCpipette0"},
        {BoxMembrane, 0, "Membrane\nCapacitance [pF]", 5.0, "Compensations/vcCmembrane0"},
        {BoxMembrane, 1, "Access\nResistance [MOhm]", 0.0, "Compensations/vcRaccess0"},
        {BoxCorrection, 0, "Correction\nPercentage [%]", 0.0, "Compensations/vcPcorrection0"},
        {BoxPrediction, 0, "Prediction\nPercentage [%]", 100.0, "Compensations/vcPprediction0"},
        {BoxLeak, 0, "Leak\nConductance [nS]", 0.0, "Compensations/vcGleak0"},
        {BoxCCPipette, 0, "Pipette\nCapacitance [pF]", 0.0, "Compensations/ccCpipette0"},
        {BoxBridge, 0, "Bridge\nResistance [MOhm]", 0.0, "Compensations/ccRbalance0"},
    };
    for (const KnobCase& k : knobs) {
        // A null knob stops this case before its label and value are read.
        CompensationKnob* w = knob(dock, k.box, k.index);
        ASSERT_NE(w, nullptr) << k.key;
        EXPECT_EQ(labelOf(w), k.label) << k.key;
        EXPECT_DOUBLE_EQ(w->value(), k.value) << k.key;
        EXPECT_DOUBLE_EQ(stored(k.key), k.value) << k.key;
    }
    // No lag, no tau: the model offers neither control.
    EXPECT_EQ(box(dock, BoxCorrection)->findChildren<CompensationKnob*>().size(), 1);
    EXPECT_EQ(box(dock, BoxPrediction)->findChildren<CompensationKnob*>().size(), 1);
    EXPECT_FALSE(QSettings().contains("Compensations/vcTcorrection0"));
    EXPECT_FALSE(QSettings().contains("Compensations/vcTprediction0"));
    // The membrane knob starts at its minimum, which reads "OFF".
    EXPECT_EQ(readout(knob(dock, BoxMembrane)), "OFF");
    // The pipette knob sits at 0, which is also its minimum.
    EXPECT_EQ(readout(knob(dock, BoxPipette)), "OFF");

    // Options only where the model lists them, starting at the first.
    std::vector<std::string> correction, prediction;
    ASSERT_EQ(demo.lib.getAccessResistanceCorrectionOptions(correction), dvkCommLib::Success);
    ASSERT_EQ(demo.lib.getAccessResistancePredictionOptions(prediction), dvkCommLib::Success);
    // Each combo must list the library's options in the same order.
    const std::pair<int, std::vector<std::string>*> optionBoxes[] = {{BoxCorrection, &correction},
                                                                     {BoxPrediction, &prediction}};
    for (const auto& [index, options] : optionBoxes) {
        auto* combo = box(dock, index)->findChild<QComboBox*>();
        ASSERT_NE(combo, nullptr);
        EXPECT_EQ(combo->currentIndex(), 0);
        ASSERT_EQ(combo->count(), static_cast<int>(options->size()));
        for (int i = 0; i < combo->count(); i++) {
            EXPECT_EQ(combo->itemText(i).toStdString(), (*options)[static_cast<size_t>(i)]);
        }
    }
    EXPECT_EQ(box(dock, BoxPipette)->findChild<QComboBox*>(), nullptr);
    // One channel: the selector is hidden.
    EXPECT_FALSE(selectorOf(dock)->isVisibleTo(&dock));
}

TEST_F(CompensationsDock, StoredValuesAreRestoredAlignedToTheKnobStep) {
    // 3.3 / 0.125 = 26.4, which rounds to 26 steps, 3.25; the aligned number replaces the stored
    // one.
    QSettings().setValue("Compensations/vcCpipette0", 3.3);     // step 0.125: 3.25
    QSettings().setValue("Compensations/vcCmembrane0", 1000.0); // beyond the maximum
    DemoLib demo("Dravik Demo");
    CompensationsDockWidget dock(&demo.lib);
    EXPECT_DOUBLE_EQ(knob(dock, BoxPipette)->value(), 3.25);
    EXPECT_DOUBLE_EQ(stored("Compensations/vcCpipette0"), 3.25);
    // 1000 clamps to the membrane maximum, 358.75, which is stored back.
    EXPECT_DOUBLE_EQ(knob(dock, BoxMembrane)->value(), 358.75);
    EXPECT_DOUBLE_EQ(stored("Compensations/vcCmembrane0"), 358.75);
}

TEST_F(CompensationsDock, DamagedStoredValuesGiveWayToTheControlValue) {
    // A fresh library and dock are built for each text, since stored values are read when the dock
    // is built. None of these texts gives a usable number, so the control's 5 wins and overwrites
    // the store.
    for (const char* damaged : {"abc", "nan", "inf", ""}) {
        QSettings().setValue("Compensations/vcCmembrane0", QString(damaged));
        DemoLib demo("Dravik Demo");
        CompensationsDockWidget dock(&demo.lib);
        EXPECT_DOUBLE_EQ(knob(dock, BoxMembrane)->value(), 5.0) << damaged;
        EXPECT_DOUBLE_EQ(stored("Compensations/vcCmembrane0"), 5.0) << damaged;
    }
}

TEST_F(CompensationsDock, ClampModesShowTheirGroupsAndPresetTheCurrentClampKnobs) {
    DemoLib demo("Dravik Demo");
    CompensationsDockWidget dock(&demo.lib);
    dock.show();
    auto* offset = dock.findChild<OffsetCompensationWidget*>();
    // Pipette at 10 pF and access resistance at 10 MOhm feed the current-clamp presets checked
    // below.
    knob(dock, BoxPipette)->setValue(10.0);
    knob(dock, BoxMembrane, 1)->setValue(10.0); // access resistance, MOhm
    buttonOf(box(dock, BoxPipette))->click(true);
    ASSERT_TRUE(dock.isPipetteCompensated(0));

    // Zero-current clamp: nothing on screen moves.
    auto look = [&]() {
        QStringList out;
        for (CompensationsGroupBox* b : boxes(dock)) {
            out << QString("%1 %2 %3 %4 %5")
                       .arg(QString::fromStdString(labelOf(b)))
                       .arg(b->isVisible())
                       .arg(b->isEnabled())
                       .arg(shows(buttonOf(b), dock))
                       .arg(buttonOf(b)->isActivated());
            for (CompensationKnob* k : b->findChildren<CompensationKnob*>()) {
                out << QString("  %1 %2 %3").arg(k->value()).arg(dialShown(k)).arg(QString::fromStdString(readout(k)));
            }
        }
        out << QString("offset %1").arg(offset->isEnabled());
        return out;
    };
    const QStringList voltageClampLook = look();
    const std::string voltageClamp = voltageClampLook.join("|").toStdString();
    // Mode 1 is the zero-current clamp named above. The joined picture must match voltage clamp
    // exactly, and the pipette flag stays set.
    dock.onSetClampingModality(1);
    EXPECT_EQ(look().join("|").toStdString(), voltageClamp);
    EXPECT_TRUE(dock.isPipetteCompensated(0));

    // Mode 2 is current clamp. Pipette and membrane stay visible in reduced, disabled form with
    // the " (V Clamp)" suffix, the other voltage-clamp groups hide, and the current-clamp groups
    // appear enabled.
    dock.onSetClampingModality(2);
    for (int i : {BoxPipette, BoxMembrane}) {
        CompensationsGroupBox* b = box(dock, i);
        EXPECT_TRUE(b->isVisible()) << i;
        EXPECT_FALSE(b->isEnabled()) << i;
        EXPECT_FALSE(shows(buttonOf(b), dock)) << i;
        for (CompensationKnob* k : b->findChildren<CompensationKnob*>()) {
            EXPECT_FALSE(dialShown(k));
        }
    }
    EXPECT_EQ(labelOf(box(dock, BoxPipette)), "Pipette (V Clamp)");
    EXPECT_EQ(labelOf(box(dock, BoxMembrane)), "Membrane (V Clamp)");
    for (int i : {BoxCorrection, BoxPrediction, BoxLeak}) {
        EXPECT_FALSE(box(dock, i)->isVisible()) << i;
    }
    for (int i : {BoxCCPipette, BoxBridge}) {
        EXPECT_TRUE(box(dock, i)->isVisible()) << i;
        EXPECT_TRUE(box(dock, i)->isEnabled()) << i;
    }
    // The offset group is disabled in current clamp and enabled again on return.
    EXPECT_FALSE(offset->isEnabled());
    // 0.9 x 10 pF; the bridge at 10 MOhm aligned to its step of 40/255 MOhm.
    EXPECT_DOUBLE_EQ(knob(dock, BoxCCPipette)->value(), 9.0);
    EXPECT_DOUBLE_EQ(stored("Compensations/ccCpipette0"), 9.0);
    // 40 / 255 is about 0.1569 per step, so 10 / 0.1569 = 63.75, which rounds to 64 steps, about
    // 10.04 MOhm.
    EXPECT_DOUBLE_EQ(knob(dock, BoxBridge)->value(), 64 * 40.0 / 255.0);
    EXPECT_DOUBLE_EQ(stored("Compensations/ccRbalance0"), 64 * 40.0 / 255.0);
    // The voltage-clamp flag is held while its group is out of use.
    EXPECT_TRUE(dock.isPipetteCompensated(0));

    // Back in voltage clamp: the voltage-clamp groups as before (the current-clamp knobs kept their presets).
    dock.onSetClampingModality(0);
    const QStringList back = look();
    // The first 11 lines belong to the five voltage-clamp groups (group and knob lines: 2 + 3 + 2
    // + 2 + 2). The later lines include the current-clamp knobs, whose values changed.
    EXPECT_EQ(back.mid(0, 11).join("|").toStdString(), voltageClampLook.mid(0, 11).join("|").toStdString());
    EXPECT_EQ(back.last().toStdString(), "offset 1");
    for (int i : {BoxCCPipette, BoxBridge}) {
        EXPECT_FALSE(box(dock, i)->isVisible()) << i;
    }
}

TEST_F(CompensationsDock, ANewCurrentRangeReRangesTheLeakKnob) {
    DemoLib demo("Dravik Demo");
    CompensationsDockWidget dock(&demo.lib);
    CompensationKnob* leak = knob(dock, BoxLeak);
    QwtKnob* dial = leak->findChild<QwtKnob*>();
    // ASSERT, since the later checks depend on this starting maximum: 19.921875 is 255 steps of
    // 0.078125.
    ASSERT_DOUBLE_EQ(dial->maximum(), 19.921875);
    leak->setValue(10.0); // step 0.078125: 10.0

    std::vector<dvkCommLib::RangedMeasurement_t> ranges;
    ASSERT_EQ(demo.lib.getVCCurrentRanges(ranges), dvkCommLib::Success);
    // Range index 2 must exist.
    ASSERT_GT(ranges.size(), 2u);
    ASSERT_EQ(demo.lib.setVCCurrentRange(2), dvkCommLib::Success);
    // The dock learns of the new range through onConfigurationChanged, and the knob's maximum and
    // step follow it.
    dock.onConfigurationChanged();
    EXPECT_DOUBLE_EQ(dial->maximum(), 199.21875);
    // 10 / 0.78125 = 12.8, which rounds to 13 steps, 10.15625, and that value is stored.
    EXPECT_DOUBLE_EQ(leak->value(), 13 * 0.78125); // 10 on the step of 0.78125
    EXPECT_DOUBLE_EQ(stored("Compensations/vcGleak0"), 13 * 0.78125);

    ASSERT_EQ(demo.lib.setVCCurrentRange(0), dvkCommLib::Success);
    dock.onConfigurationChanged();
    EXPECT_DOUBLE_EQ(dial->maximum(), 19.921875);
    // 10.15625 is exactly 130 steps of 0.078125, so the finer grid keeps it.
    EXPECT_DOUBLE_EQ(leak->value(), 13 * 0.78125);
    // The knob's limits are the library's.
    CompensationControl_t control;
    ASSERT_EQ(demo.lib.getLeakConductanceControl(control), dvkCommLib::Success);
    // The minimum comes from the library control and does not change with the range.
    EXPECT_DOUBLE_EQ(dial->minimum(), control.min);
}

TEST_F(CompensationsDock, CompensableMaximaFollowTheLibrary) {
    DemoLib demo("Dravik Demo");
    CompensationsDockWidget dock(&demo.lib);
    // A large access resistance lowers the membrane capacitance the chip can compensate.
    knob(dock, BoxMembrane, 1)->setValue(90.0);
    // The membrane readout changes after only the access knob moves, with no call to
    // updateCompensableMax.
    CompensationControl_t membrane;
    ASSERT_EQ(demo.lib.getMembraneCapacitanceControl(membrane), dvkCommLib::Success);
    ASSERT_LT(membrane.maxCompensable, membrane.max);
    // The knob accepts membrane.max, which is above the compensable maximum; only the readout
    // marks it.
    knob(dock, BoxMembrane)->setValue(membrane.max);
    EXPECT_EQ(readout(knob(dock, BoxMembrane)), "Err");
    knob(dock, BoxMembrane, 1)->setValue(1.0);
    EXPECT_NE(readout(knob(dock, BoxMembrane)), "Err");
}

// The library works the maxima out only while the voltage-clamp compensations are on, which
// they are not yet while the stored values are sent.
TEST_F(CompensationsDock, StoredValuesBeyondTheCompensableMaximumReadErrAfterConstruction) {
    // 35.46875 pF x 45 MOhm is still encodable, but above 1593.75 / 45 = 35.42 pF.
    QSettings().setValue("Compensations/vcCmembrane0", 35.46875);
    QSettings().setValue("Compensations/vcRaccess0", 45.0);
    DemoLib demo("Dravik Demo");
    CompensationsDockWidget dock(&demo.lib);
    CompensationControl_t membrane;
    ASSERT_EQ(demo.lib.getMembraneCapacitanceControl(membrane), dvkCommLib::Success);
    EXPECT_NEAR(membrane.maxCompensable, 1593.75 / 45.0, 1e-9);
    // The stored value is kept as it is, not cut to the compensable maximum of about 35.42 pF.
    EXPECT_DOUBLE_EQ(knob(dock, BoxMembrane)->value(), 35.46875);
    EXPECT_EQ(readout(knob(dock, BoxMembrane)), "Err");
}

TEST_F(CompensationsDock, TagsOfTheModeInForceOnOneChannel) {
    DemoLib demo("Dravik Demo");
    CompensationsDockWidget dock(&demo.lib);
    TagLog log(dock);
    knob(dock, BoxPipette)->setValue(2.5);
    box(dock, BoxPipette)->activate(true);

    // onRecording(false) emits nothing. With true, a mark comes before each group text of the mode
    // in force: here Cp, Cm, Rs, Rcor, Rpre and Gleak.
    dock.onRecording(false);
    EXPECT_TRUE(log.entries.empty());
    dock.onRecording(true);
    EXPECT_EQ(log.entries, (std::vector<std::string>{"time 0", "Cp\n 2.5 pF", "time 1", "Cm\n off", "time 2", "Rs\n off", "time 3",
                                        "Rcor\n off", "time 4", "Rpre\n off", "time 5", "Gleak\n off"}));

    log.entries.clear();
    dock.onSetClampingModality(2);
    // The bridge, switched on at 0 MOhm, reads "0 MOhm" and not off; the current-clamp pipette was
    // never switched on.
    box(dock, BoxBridge)->activate(true);
    dock.onRecording(true);
    EXPECT_EQ(log.entries, (std::vector<std::string>{"time 0", "Cp\n off", "time 1", "BB\n 0 MOhm"}));

    // Zero-current clamp has no compensations in force.
    log.entries.clear();
    dock.onSetClampingModality(1);
    dock.onRecording(true);
    EXPECT_TRUE(log.entries.empty());
}

// --- four channels ---

TEST_F(CompensationsDock, Dravik4DemoTagsListEveryChannel) {
    DemoLib demo("Dravik4 Demo");
    CompensationsDockWidget dock(&demo.lib);
    ASSERT_EQ(selectorOf(dock)->count(), 4);
    EXPECT_EQ(selectorOf(dock)->itemText(3), "Ch 4");
    // The knob and the activation act on the selected channel, which is c1 at start.
    knob(dock, BoxPipette)->setValue(2.5);
    box(dock, BoxPipette)->activate(true);
    // Connected after the setup, so only the recording's tags are logged.
    TagLog log(dock);
    dock.onRecording(true);
    ASSERT_GE(log.entries.size(), 4u);
    EXPECT_EQ(log.entries[0], "time 0");
    EXPECT_EQ(log.entries[1], "Cp\n c1 2.5 pF c2 off c3 off c4 off");
    // Index 2 holds the mark that comes before Cm.
    EXPECT_EQ(log.entries[3], "Cm\n c1 off c2 off c3 off c4 off");
}

// The four-channel Rowan board: its pipette register of channel ch is at 12 ch + 4, its code
// 0xFF - value / 0.125 pF while the compensation is on.
struct QuadBench : RowanBench {
    QuadBench() : RowanBench(0x0A01, 135) {}

    // (address, code) of the pipette register in every register message since the log was cleared.
    std::vector<std::pair<uint16_t, uint16_t>> pipetteRegisters() {
        // takeSent drains the log, so each call sees only messages since the last call or clear.
        // Payload word 0 is the address and word 1 the code; shorter payloads are skipped.
        std::vector<std::pair<uint16_t, uint16_t>> out;
        for (const auto& [type, payload] : takeSent()) {
            if (type == dvkCommLib::MsgRegistersCtrl && payload.size() >= 2) {
                out.emplace_back(payload[0], payload[1]);
            }
        }
        return out;
    }

    // Whether the switch of this name (e.g. "CH3_VC_CfastEN") is on in the library's image.
    bool switchOn(const std::string& name) {
        // Bit b of status word w belongs to names[w][b]; an unknown name records a failure and
        // returns false.
        std::vector<unsigned short> words;
        std::vector<std::vector<std::string>> names;
        EXPECT_EQ(lib.getSwitchesStatus(words, names), dvkCommLib::Success);
        for (size_t w = 0; w < names.size(); w++) {
            for (size_t b = 0; b < names[w].size(); b++) {
                if (names[w][b] == name) {
                    return (words[w] >> b) & 1u;
                }
            }
        }
        ADD_FAILURE() << name;
        return false;
    }
};

uint16_t pipetteAddress(int channel) {
    // Channel 2 gives 28.
    return static_cast<uint16_t>(12 * channel + 4);
}

uint16_t pipetteCode(double pF) {
    // 2.5 pF is 20 steps of 0.125, giving 0xFF - 20; lround takes the nearest step.
    return static_cast<uint16_t>(0xFF - std::lround(pF / 0.125));
}

// Each channel gets a different pipette value, so a register carrying another channel's value
// shows up.
const double ChannelPipettes[] = {1.0, 2.5, 4.0, 7.5};

class FourChannelDock : public CompensationsDock {
protected:
    void SetUp() override {
        CompensationsDock::SetUp();
        for (int ch = 0; ch < 4; ch++) {
            // Written before any test builds its dock, so construction reads them for each
            // channel.
            QSettings().setValue(QString("Compensations/vcCpipette%1").arg(ch), ChannelPipettes[ch]);
        }
        ASSERT_EQ(bench.lib.getChannelsNumber(channels, voltageChannels), dvkCommLib::Success);
        // The tests below need exactly four channels.
        ASSERT_EQ(channels, 4u);
    }

    QuadBench bench;
    unsigned int channels = 0;
    unsigned int voltageChannels = 0;
};

TEST_F(FourChannelDock, ConstructionSendsEachChannelItsOwnValue) {
    CompensationsDockWidget dock(&bench.lib);
    // Construction shows channel 1's value and leaves every pipette switch off.
    EXPECT_DOUBLE_EQ(knob(dock, BoxPipette)->value(), ChannelPipettes[0]);
    for (int ch = 0; ch < 4; ch++) {
        EXPECT_FALSE(bench.switchOn("CH" + std::to_string(ch + 1) + "_VC_CfastEN")) << ch;
    }
    // The library holds each channel's value: switched on, the channel's register carries it.
    for (int ch = 0; ch < 4; ch++) {
        // The log is cleared per channel, so it holds only that channel's messages. The switch
        // goes off again at the end, so the next channel starts from the same state.
        bench.amp.clearMessages();
        ASSERT_EQ(bench.lib.setCompensationsChannel(static_cast<unsigned short>(ch)), dvkCommLib::Success);
        ASSERT_EQ(bench.lib.turnPipetteCompensationOn(true), dvkCommLib::Success);
        // Each register message after the switch-on must carry channel ch's address and code.
        const auto registers = bench.pipetteRegisters();
        ASSERT_FALSE(registers.empty()) << ch;
        for (const auto& reg : registers) {
            EXPECT_EQ(reg, std::make_pair(pipetteAddress(ch), pipetteCode(ChannelPipettes[ch]))) << ch;
        }
        ASSERT_EQ(bench.lib.turnPipetteCompensationOn(false), dvkCommLib::Success);
    }
}

TEST_F(FourChannelDock, SelectionShowsTheChannelsValueAndStateWithoutSending) {
    CompensationsDockWidget dock(&bench.lib);
    dock.show();
    CompensationsGroupBox* pipette = box(dock, BoxPipette);
    bench.amp.clearMessages();

    // Selecting "Ch 3" loads its stored value into the knob; takeSent both checks the log and
    // empties it.
    selectorOf(dock)->setCurrentIndex(2); // "Ch 3"
    EXPECT_EQ(selectorOf(dock)->currentText(), "Ch 3");
    EXPECT_DOUBLE_EQ(knob(dock, BoxPipette)->value(), ChannelPipettes[2]);
    EXPECT_TRUE(bench.takeSent().empty());

    // A click on the button switches channel 3 only, with its own value.
    QTest::mouseClick(buttonOf(pipette), Qt::LeftButton);
    // The click toggles only the selected channel; the library's switch and the dock's flag must
    // agree for every channel.
    for (int ch = 0; ch < 4; ch++) {
        EXPECT_EQ(dock.isPipetteCompensated(ch), ch == 2) << ch;
        EXPECT_EQ(bench.switchOn("CH" + std::to_string(ch + 1) + "_VC_CfastEN"), ch == 2) << ch;
    }
    const auto registers = bench.pipetteRegisters();
    ASSERT_FALSE(registers.empty());
    for (const auto& reg : registers) {
        EXPECT_EQ(reg, std::make_pair(pipetteAddress(2), pipetteCode(ChannelPipettes[2])));
    }

    // Back on channel 1, its off state and value return, and channel 3's on state shows again, all
    // without a message.
    selectorOf(dock)->setCurrentIndex(0);
    EXPECT_FALSE(buttonOf(pipette)->isActivated());
    EXPECT_DOUBLE_EQ(knob(dock, BoxPipette)->value(), ChannelPipettes[0]);
    EXPECT_TRUE(bench.takeSent().empty());
    selectorOf(dock)->setCurrentIndex(2);
    EXPECT_TRUE(buttonOf(pipette)->isActivated());
    EXPECT_TRUE(bench.takeSent().empty());

    // A turn of the knob stores and sends for the selected channel only.
    QSignalSpy turned(knob(dock, BoxPipette), &CompensationKnob::valueChanged);
    // The spy proves a single valueChanged, and the store changes only under channel 3's key,
    // index 2.
    knob(dock, BoxPipette)->setValue(5.0);
    EXPECT_EQ(turned.count(), 1);
    EXPECT_DOUBLE_EQ(stored("Compensations/vcCpipette2"), 5.0);
    EXPECT_DOUBLE_EQ(stored("Compensations/vcCpipette0"), ChannelPipettes[0]);
    // (An unanswered message may go out twice; each copy must be channel 3's.)
    const auto turnedRegisters = bench.pipetteRegisters();
    // 5 pF is 40 steps, so the code is 0xFF - 40.
    ASSERT_FALSE(turnedRegisters.empty());
    for (const auto& reg : turnedRegisters) {
        EXPECT_EQ(reg, std::make_pair(pipetteAddress(2), pipetteCode(5.0)));
    }

    // Channels outside 0..3, negative ones included, answer false.
    for (int ch : {-1, 4, 100}) {
        EXPECT_FALSE(dock.isPipetteCompensated(ch)) << ch;
        EXPECT_FALSE(dock.isMembraneCompensated(ch)) << ch;
    }
    // The model has no access-resistance group: never compensated.
    EXPECT_FALSE(dock.isResistanceCompensated(2));
}

TEST_F(FourChannelDock, ASwitchTheDeviceRefusesIsShownAndLeavesTheGroupAsTheDeviceKeptIt) {
    CompensationsDockWidget dock(&bench.lib);
    dock.show();
    ActivationButton* pipette = buttonOf(box(dock, BoxPipette));
    QStringList texts;
    ModalAnswerer answerer([&texts](QDialog* dialog) {
        auto* message = qobject_cast<QMessageBox*>(dialog);
        texts << (message != nullptr ? message->text() : dialog->windowTitle());
    });

    // The device stops acknowledging: the switch message runs out of retries.
    bench.amp.dropAllAcks(true);
    QTest::mouseClick(pipette, Qt::LeftButton);
    bench.amp.dropAllAcks(false);
    const dvkCommLib::ErrorCodes_t code = dvkCommLib::ErrorSendMessageFailed;
    // Exactly one error box appears, with the text built for ErrorSendMessageFailed. The button,
    // the dock's flag and the library's switch all stay off.
    ASSERT_EQ(texts.size(), 1);
    EXPECT_EQ(texts[0], errorBoxText(commLibCode2error(code), commLibCode2info(code)));
    EXPECT_FALSE(pipette->isActivated());
    EXPECT_FALSE(dock.isPipetteCompensated(0));
    EXPECT_FALSE(bench.switchOn("CH1_VC_CfastEN"));

    // Answering again, the device takes the next click.
    QTest::mouseClick(pipette, Qt::LeftButton);
    // With acknowledgements restored, the next click switches on and no further box appears.
    EXPECT_TRUE(pipette->isActivated());
    EXPECT_TRUE(dock.isPipetteCompensated(0));
    EXPECT_TRUE(bench.switchOn("CH1_VC_CfastEN"));
    EXPECT_EQ(texts.size(), 1);
}

TEST_F(FourChannelDock, OptionCombosStartAtTheFirstOptionAndSendOnlyWhenChanged) {
    const auto bitName = [](int ch, const char* name) { return "CH" + std::to_string(ch + 1) + "_" + name; };
    // The board already runs the second option everywhere.
    for (int ch = 0; ch < 4; ch++) {
        // Option 1 is set on each channel through the library before the dock exists, and both
        // option bits then read on.
        ASSERT_EQ(bench.lib.setCompensationsChannel(static_cast<unsigned short>(ch)), dvkCommLib::Success);
        ASSERT_EQ(bench.lib.setAccessResistanceCorrectionOptions(1), dvkCommLib::Success);
        ASSERT_EQ(bench.lib.setAccessResistancePredictionOptions(1), dvkCommLib::Success);
        ASSERT_TRUE(bench.switchOn(bitName(ch, "VC_CorrBW")));
        // ASSERT, since the rest depends on the board starting with these bits on.
        ASSERT_TRUE(bench.switchOn(bitName(ch, "VC_Pred_range")));
    }
    CompensationsDockWidget dock(&bench.lib);
    auto* correction = box(dock, BoxCorrection)->findChild<QComboBox*>();
    auto* prediction = box(dock, BoxPrediction)->findChild<QComboBox*>();
    ASSERT_NE(correction, nullptr);
    ASSERT_NE(prediction, nullptr);
    // The dock shows the first option, yet, as the loop below checks, it sends nothing and leaves
    // the bits on.
    EXPECT_EQ(correction->currentIndex(), 0);
    EXPECT_EQ(prediction->currentIndex(), 0);
    for (int ch = 0; ch < 4; ch++) {
        EXPECT_TRUE(bench.switchOn(bitName(ch, "VC_CorrBW"))) << ch;
        EXPECT_TRUE(bench.switchOn(bitName(ch, "VC_Pred_range"))) << ch;
    }

    // A choice goes to the selected channel.
    selectorOf(dock)->setCurrentIndex(1);
    // Going to 1 and back makes a real change to 0; setting 0 alone would not fire, since the
    // combo already shows 0. Only channel 2's correction bit clears.
    correction->setCurrentIndex(1);
    correction->setCurrentIndex(0);
    for (int ch = 0; ch < 4; ch++) {
        EXPECT_EQ(bench.switchOn(bitName(ch, "VC_CorrBW")), ch != 1) << ch;
        EXPECT_TRUE(bench.switchOn(bitName(ch, "VC_Pred_range"))) << ch;
    }
}

TEST_F(FourChannelDock, ZeroCurrentClampSwitchesTheMastersOffOnEveryChannel) {
    CompensationsDockWidget dock(&bench.lib);
    for (int ch = 0; ch < 4; ch++) {
        // Switches pipette compensation on for each channel through the selector.
        selectorOf(dock)->setCurrentIndex(ch);
        box(dock, BoxPipette)->activate(true);
    }
    const auto onEverywhere = [&](bool on) {
        for (int ch = 0; ch < 4; ch++) {
            EXPECT_EQ(bench.switchOn("CH" + std::to_string(ch + 1) + "_VC_CfastEN"), on) << ch;
        }
    };
    onEverywhere(true);
    // Zero-current clamp turns every channel's switch off but keeps each flag, and voltage clamp
    // switches them on again.
    dock.onSetClampingModality(1);
    onEverywhere(false);
    for (int ch = 0; ch < 4; ch++) {
        EXPECT_TRUE(dock.isPipetteCompensated(ch)) << ch;
    }
    dock.onSetClampingModality(0);
    onEverywhere(true);
}

TEST_F(FourChannelDock, CompensationsFromTheMembraneTestSelectStoreSendAndSwitchOn) {
    CompensationsDockWidget dock(&bench.lib);
    bench.amp.clearMessages();

    // 12e-12 F with no prefix becomes 12 pF. The call selects channel 3, stores, sends, and
    // switches that channel on alone.
    dock.onCompensatePipette(2, Measurement{12e-12, dvkCommLib::UnitPfxNone, "F"});
    EXPECT_EQ(selectorOf(dock)->currentIndex(), 2);
    EXPECT_DOUBLE_EQ(knob(dock, BoxPipette)->value(), 12.0);
    EXPECT_DOUBLE_EQ(stored("Compensations/vcCpipette2"), 12.0);
    for (int ch = 0; ch < 4; ch++) {
        EXPECT_EQ(dock.isPipetteCompensated(ch), ch == 2) << ch;
    }
    // Only the last register is checked: channel 3's address with the 12 pF code, 0xFF - 96.
    const auto registers = bench.pipetteRegisters();
    ASSERT_FALSE(registers.empty());
    EXPECT_EQ(registers.back(), std::make_pair(pipetteAddress(2), pipetteCode(12.0)));

    // The same value again is still stored and sent.
    QSettings().remove("Compensations/vcCpipette2");
    // The key was removed, so finding it again proves the unchanged value is still written.
    dock.onCompensatePipette(2, Measurement{12.0, 1, "F"});
    EXPECT_DOUBLE_EQ(stored("Compensations/vcCpipette2"), 12.0);

    // Both membrane knobs, on channel 2 (index 1).
    dock.onCompensateMembrane(1, Measurement{30e-3, 2, "F"}, Measurement{5e6, dvkCommLib::UnitPfxNone, "Ohm"});
    // Both values arrive in other prefixes and land on 30 pF and 5 MOhm. The selector follows to
    // index 1, and only that channel's membrane switch turns on.
    EXPECT_EQ(selectorOf(dock)->currentIndex(), 1);
    EXPECT_DOUBLE_EQ(knob(dock, BoxMembrane, 0)->value(), 30.0);
    EXPECT_DOUBLE_EQ(knob(dock, BoxMembrane, 1)->value(), 5.0);
    EXPECT_DOUBLE_EQ(stored("Compensations/vcCmembrane1"), 30.0);
    EXPECT_DOUBLE_EQ(stored("Compensations/vcRaccess1"), 5.0);
    for (int ch = 0; ch < 4; ch++) {
        EXPECT_EQ(dock.isMembraneCompensated(ch), ch == 1) << ch;
        EXPECT_EQ(bench.switchOn("CH" + std::to_string(ch + 1) + "_VC_CslowEN"), ch == 1) << ch;
    }

    // A channel the board does not have changes nothing.
    dock.onCompensatePipette(7, Measurement{3.0, 1, "F"});
    // Channel 7 leaves the selector at 1, and channel index 1's pipette stays off.
    EXPECT_EQ(selectorOf(dock)->currentIndex(), 1);
    EXPECT_FALSE(dock.isPipetteCompensated(1));
}

// --- no device ---

TEST_F(CompensationsDock, WithoutADeviceOnlyTheOffsetGroupIsBuilt) {
    // A library with no device connected.
    dvkCommLib::CommLib none;
    CompensationsDockWidget dock(&none);
    TagLog log(dock);
    EXPECT_NE(dock.findChild<OffsetCompensationWidget*>(), nullptr);
    EXPECT_TRUE(boxes(dock).isEmpty());
    EXPECT_TRUE(dock.findChildren<CompensationKnob*>().isEmpty());
    // Every slot, including an unknown mode 7, must run with no groups built.
    for (int mode : {2, 1, 0, 7}) {
        dock.onSetClampingModality(mode);
    }
    dock.onChannelSelected(0);
    dock.onCompensatePipette(0, Measurement{1.0, 1, "F"});
    dock.onCompensateMembrane(0, Measurement{1.0, 1, "F"}, Measurement{1.0, 7, "Ohm"});
    dock.onConfigurationChanged();
    dock.updateCompensableMax();
    dock.offsetCompensated(0, 1.0);
    dock.onRecording(true);
    EXPECT_TRUE(log.entries.empty());
    EXPECT_FALSE(dock.isPipetteCompensated(0));
    EXPECT_FALSE(dock.isBridgeBalanceCompensated(0));
    // Nothing was written to the store, not even by the offset call.
    EXPECT_TRUE(QSettings().allKeys().isEmpty());
}

TEST_F(CompensationsDock, OffsetSignalsAreRelayedAndResultsPassedOn) {
    DemoLib demo("Dravik4 Demo");
    CompensationsDockWidget dock(&demo.lib);
    QSignalSpy compensate(&dock, &CompensationsDockWidget::compensateOffset);
    // The relay carries the selected channel, index 3.
    selectorOf(dock)->setCurrentIndex(3);
    buttonText(dock, "Offset compensation")->click();
    ASSERT_EQ(compensate.count(), 1);
    EXPECT_EQ(compensate.at(0).at(0).toInt(), 3);

    // The result reaches the offset group's display, padded like a knob readout.
    dock.offsetCompensated(3, 1.5);
    auto* display = dock.findChild<OffsetCompensationWidget*>()->findChild<CompensationDisplay*>();
    EXPECT_EQ(display->text(), "001.5");
}

} // namespace
