// Step, ramp and sine items on the "Dravik Demo" device: defaults, texts, hidden rows, ranges
// and the holding level.
#include <QComboBox>
#include <QIcon>
#include <QImage>

#include "itemfilefixture.h"
#include "steppedspinbox.h"

namespace {

// Each test builds items through the fixture's makeItem with the shared lib, and reads their value
// rows through stimulusParams.
class StimulusItemTest : public ItemFileFixture {};

// One expected state of a freshly made item of a given type at a given holding level.
struct DefaultsCase {
    int type;
    double holding;
    const char* text;
    // Each entry is checked against both the stored value and the number shown in the row's edit
    // widget.
    std::vector<double> values; // every row, hidden ones included
    // Read bit by bit from row 0. For example, 0x8 hides only row 3, 0xA (binary 1010) hides rows
    // 1 and 3, and 0xB (1011) hides rows 0, 1 and 3.
    unsigned hidden;            // bit i: row i hidden
};

// The sixteen leaves at holding levels -70 and 0.
const DefaultsCase defaultsCases[] = {
    {1102, -70, "V0: 30, V step: 0, t0: 100, t step: 0", {30, 0, 100, 0}, 0x0},
    {1103, -70, "I0: -69, I step: 0, t0: 100, t step: 0", {-69, 0, 100, 0}, 0x0},
    {1104, -70, "V0: 30, V step: 0, t: 100", {30, 0, 100, 0}, 0x8},
    {1105, -70, "I0: -69, I step: 0, t: 100", {-69, 0, 100, 0}, 0x8},
    {1106, -70, "V: 30, t0: 100, t step: 0", {30, 0, 100, 0}, 0x2},
    {1107, -70, "I: -69, t0: 100, t step: 0", {-69, 0, 100, 0}, 0x2},
    {1108, -70, "V: 30, t: 100", {30, 0, 100, 0}, 0xA},
    {1109, -70, "I: -69, t: 100", {-69, 0, 100, 0}, 0xA},
    {1110, -70, "t: 100", {-70, 0, 100, 0}, 0xB},
    {1111, -70, "t: 100", {-70, 0, 100, 0}, 0xB},
    {1112, -70, "V: 30, t: 100", {30, 0, 100, 0}, 0xA},
    {1113, -70, "I: -69, t: 100", {-69, 0, 100, 0}, 0xA},
    {1114, -70, "V0: -70, V final: 30, t: 100", {-70, 30, 100}, 0x0},
    {1115, -70, "I0: -70, I final: -69, t: 100", {-70, -69, 100}, 0x0},
    {1116, -70, "V0: -70, V amp: 30, freq: 10", {-70, 30, 10}, 0x0},
    {1117, -70, "I0: -70, I amp: -69, freq: 10", {-70, -69, 10}, 0x0},
    {1102, 0, "V0: 100, V step: 0, t0: 100, t step: 0", {100, 0, 100, 0}, 0x0},
    {1103, 0, "I0: 1, I step: 0, t0: 100, t step: 0", {1, 0, 100, 0}, 0x0},
    {1104, 0, "V0: 100, V step: 0, t: 100", {100, 0, 100, 0}, 0x8},
    {1105, 0, "I0: 1, I step: 0, t: 100", {1, 0, 100, 0}, 0x8},
    {1106, 0, "V: 100, t0: 100, t step: 0", {100, 0, 100, 0}, 0x2},
    {1107, 0, "I: 1, t0: 100, t step: 0", {1, 0, 100, 0}, 0x2},
    {1108, 0, "V: 100, t: 100", {100, 0, 100, 0}, 0xA},
    {1109, 0, "I: 1, t: 100", {1, 0, 100, 0}, 0xA},
    {1110, 0, "t: 100", {0, 0, 100, 0}, 0xB},
    {1111, 0, "t: 100", {0, 0, 100, 0}, 0xB},
    {1112, 0, "V: 100, t: 100", {100, 0, 100, 0}, 0xA},
    {1113, 0, "I: 1, t: 100", {1, 0, 100, 0}, 0xA},
    {1114, 0, "V0: 0, V final: 100, t: 100", {0, 100, 100}, 0x0},
    {1115, 0, "I0: 0, I final: 1, t: 100", {0, 1, 100}, 0x0},
    {1116, 0, "V0: 0, V amp: 100, freq: 10", {0, 100, 10}, 0x0},
    {1117, 0, "I0: 0, I amp: 1, freq: 10", {0, 1, 10}, 0x0},
};

// True only when all four widgets of the row are hidden. A row with only some widgets hidden fails
// both this and rowShown, so partial hiding is caught.
bool rowHidden(ProtocolDropItemDoubleParam* p) {
    return p->getNameWidget()->isHidden() && p->getEditWidget()->isHidden() && p->getUnitWidget()->isHidden() &&
           p->getCtrlWidget()->isHidden();
}

// The mirror of rowHidden: every one of the four widgets must be visible.
bool rowShown(ProtocolDropItemDoubleParam* p) {
    return !p->getNameWidget()->isHidden() && !p->getEditWidget()->isHidden() && !p->getUnitWidget()->isHidden() &&
           !p->getCtrlWidget()->isHidden();
}

} // namespace

// Covers all 32 cases: the sixteen types at each of the two holding levels.
TEST_F(StimulusItemTest, DefaultsRowTextsAndHiddenRows) {
    for (const DefaultsCase& c : defaultsCases) {
        // The trace labels each failure with its type and holding level, because one loop runs
        // every case.
        SCOPED_TRACE(testing::Message() << c.type << " at " << c.holding);
        auto item = makeItem(lib, c.type, c.holding);
        // ASSERT returns from the whole test body, so a null item also skips all later cases.
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->type(), c.type);
        EXPECT_EQ(item->text(), QString(c.text));
        EXPECT_EQ(item->getName(), QString());
        EXPECT_EQ(item->getItemCtrlType(), ProtocolItemCtrlNone);
        EXPECT_EQ(item->background().color(), QColor(244, 222, 255));
        EXPECT_EQ(item->background().style(), Qt::SolidPattern);
        const auto params = stimulusParams(item.get());
        // The size must match before the index loop, or c.values[i] could be read past its end.
        ASSERT_EQ(params.size(), c.values.size());
        for (size_t i = 0; i < params.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_DOUBLE_EQ(params[i]->getValue(), c.values[i]);
            EXPECT_DOUBLE_EQ(params[i]->getEditWidget()->value(), c.values[i]);
            // Shifts bit i down and masks it. With c.hidden = 0xA, i = 1 gives 1 (hidden) and i =
            // 2 gives 0 (shown).
            const bool hidden = (c.hidden >> i) & 1u;
            // A row's enabled state must track its visibility: hidden rows are also disabled.
            EXPECT_EQ(params[i]->isEnabled(), !hidden);
            EXPECT_TRUE(hidden ? rowHidden(params[i]) : rowShown(params[i]));
            // The edit stays enabled even in hidden rows, because no control is linked yet.
            EXPECT_TRUE(params[i]->getEditWidget()->isEnabled());
        }
    }
}

namespace {

// The expected panel look for one type: window title, per-row name labels and units, and the item
// icon.
struct LookCase {
    int type;
    const char* title;
    // Hidden rows still carry labels, so these are compared too.
    std::vector<const char*> labels; // every row, hidden ones included
    std::vector<const char*> units;
    // A Qt resource path. It is rendered and compared as an image, because QIcon has no value
    // equality.
    const char* icon;
};

const LookCase lookCases[] = {
    {1102, "V step t step property panel", {"First voltage", "Voltage step", "First duration", "Duration step"},
     {"mV", "mV", "ms", "ms"}, ":imgs/stimulus step time step.png"},
    {1103, "I step t step property panel", {"First current", "Current step", "First duration", "Duration step"},
     {"pA", "pA", "ms", "ms"}, ":imgs/stimulus step time step.png"},
    {1104, "V step property panel", {"First voltage", "Voltage step", "Duration", "Duration step"},
     {"mV", "mV", "ms", "ms"}, ":imgs/stimulus step.png"},
    {1107, "t step property panel", {"Current", "Current step", "First duration", "Duration step"},
     {"pA", "pA", "ms", "ms"}, ":imgs/time step.png"},
    {1106, "t step property panel", {"Voltage", "Voltage step", "First duration", "Duration step"},
     {"mV", "mV", "ms", "ms"}, ":imgs/time step.png"},
    {1109, "I const panel", {"Current", "Current step", "Duration", "Duration step"}, {"pA", "pA", "ms", "ms"},
     ":imgs/constant stimulus.png"},
    {1110, "V hold property panel", {"First voltage", "Voltage step", "Duration", "Duration step"},
     {"mV", "mV", "ms", "ms"}, ":imgs/holding stimulus.png"},
    {1112, "Rest property panel", {"Voltage", "Voltage step", "Duration", "Duration step"}, {"mV", "mV", "ms", "ms"},
     ":imgs/rest.png"},
    {1115, "I ramp property panel", {"Initial current", "Final current", "Ramp duration"}, {"pA", "pA", "ms"},
     ":imgs/stimulus ramp.png"},
    {1116, "V sinusoid property panel", {"Offset voltage", "Oscillation amplitude", "Oscillation frequency"},
     {"mV", "mV", " Hz"}, ":imgs/stimulus sin.png"},
};

} // namespace

// Every item is made at holding -70. Only the look is checked, not the values.
TEST_F(StimulusItemTest, PanelTitlesLabelsUnitsAndIcons) {
    for (const LookCase& c : lookCases) {
        SCOPED_TRACE(c.type);
        auto item = makeItem(lib, c.type, -70);
        EXPECT_EQ(DropItemProbe::panel(item.get())->windowTitle(), QString(c.title));
        const QImage expectedIcon = QIcon(c.icon).pixmap(16, 16).toImage();
        // Without this check a missing resource would give two null images that compare equal.
        ASSERT_FALSE(expectedIcon.isNull());
        EXPECT_EQ(item->icon().pixmap(16, 16).toImage(), expectedIcon);
        const auto params = stimulusParams(item.get());
        ASSERT_EQ(params.size(), c.labels.size());
        for (size_t i = 0; i < params.size(); ++i) {
            EXPECT_EQ(params[i]->getNameWidget()->text(), QString(c.labels[i]));
            EXPECT_EQ(params[i]->getUnitWidget()->text(), QString(c.units[i]));
            // The only entry is "<No controls>" because the fixture adds no controls.
            EXPECT_EQ(params[i]->getCtrlWidget()->count(), 1);
            EXPECT_EQ(params[i]->getCtrlWidget()->itemText(0), QString("<No controls>"));
            // Row i + 2, name in column 0, edit 1, unit 2, links over columns 3 and 4.
            QGridLayout* grid = DropItemProbe::grid(item.get());
            int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
            // indexOf finds the layout slot of the control combo, and getItemPosition fills in its
            // row, column and spans.
            grid->getItemPosition(grid->indexOf(params[i]->getCtrlWidget()), &row, &column, &rowSpan, &columnSpan);
            EXPECT_EQ(row, static_cast<int>(i) + 2);
            EXPECT_EQ(column, 3);
            EXPECT_EQ(columnSpan, 2);
            grid->getItemPosition(grid->indexOf(params[i]->getNameWidget()), &row, &column, &rowSpan, &columnSpan);
            // Only the column of the name label is checked. Its row was already pinned through the
            // combo.
            EXPECT_EQ(column, 0);
        }
        QGridLayout* grid = DropItemProbe::grid(item.get());
        // Expected stretch of grid columns 0 to 4, which hold name, edit, unit and the two link
        // columns.
        const int stretches[] = {2, 3, 1, 2, 2};
        for (int column = 0; column < 5; ++column) {
            EXPECT_EQ(grid->columnStretch(column), stretches[column]);
        }
    }
}

// Types 1112 and 1113 show a fixed description, and their receive-data box is both hidden and
// disabled.
TEST_F(StimulusItemTest, RestItemExplainsItselfAndReceivesNoData) {
    for (int type : {1112, 1113}) {
        SCOPED_TRACE(type);
        auto item = makeItem(lib, type, -70);
        // Picks the word in the description: type 1112 expects "voltage" and 1113 expects
        // "current".
        const QString quantity = type == 1112 ? "voltage" : "current";
        EXPECT_EQ(DropItemProbe::description(item.get())->text(),
                  "Add a rest time at a fixed " + quantity + " while not receiving data");
        EXPECT_FALSE(DropItemProbe::description(item.get())->isHidden());
        EXPECT_FALSE(item->hasVisibleData());
        EXPECT_TRUE(DropItemProbe::receiveDataBox(item.get())->isHidden());
        EXPECT_FALSE(DropItemProbe::receiveDataBox(item.get())->isEnabled());
        // Accepting with the box checked behind the scenes leaves the flag as it is.
        DropItemProbe::receiveDataBox(item.get())->setChecked(true);
        item->onAcceptPropertyDialog();
        EXPECT_FALSE(item->hasVisibleData());
    }
    // A sample of the other kinds: description hidden, data visible, box shown and usable.
    for (int type : {1102, 1105, 1110, 1114, 1117}) {
        SCOPED_TRACE(type);
        auto item = makeItem(lib, type, -70);
        EXPECT_TRUE(DropItemProbe::description(item.get())->isHidden());
        EXPECT_TRUE(item->hasVisibleData());
        EXPECT_FALSE(DropItemProbe::receiveDataBox(item.get())->isHidden());
        EXPECT_TRUE(DropItemProbe::receiveDataBox(item.get())->isEnabled());
    }
}

// Cancel must restore both the stored values and the edits. OK must take the shown edits and emit
// exactly one update.
TEST_F(StimulusItemTest, OkTakesTheShownEditsAndCancelRestoresThem) {
    for (int type : {1102, 1104, 1106, 1108, 1110, 1112, 1114, 1117}) {
        SCOPED_TRACE(type);
        auto item = makeItem(lib, type, -70);
        const auto params = stimulusParams(item.get());
        std::vector<double> before;
        for (auto* p : params) {
            before.push_back(p->getValue());
            // Moves every edit by +20, hidden rows included, so the test can tell whether hidden
            // rows are taken.
            p->getEditWidget()->setValue(p->getEditWidget()->value() + 20.0);
        }
        QCheckBox* box = DropItemProbe::receiveDataBox(item.get());
        const bool flag = item->hasVisibleData();
        // Flips the box so that restoring or taking its state can be seen.
        box->setChecked(!box->isChecked());

        item->onRejectPropertyDialog();
        for (size_t i = 0; i < params.size(); ++i) {
            EXPECT_DOUBLE_EQ(params[i]->getValue(), before[i]);
            // Only enabled rows have their edits checked after Cancel. Hidden rows' edits are not
            // asserted.
            if (params[i]->isEnabled()) {
                EXPECT_DOUBLE_EQ(params[i]->getEditWidget()->value(), before[i]);
            }
        }
        // The box is compared only where it is usable. On rest items it is disabled and its flag
        // is checked through hasVisibleData instead.
        if (box->isEnabled()) {
            EXPECT_EQ(box->isChecked(), flag);
        }
        EXPECT_EQ(item->hasVisibleData(), flag);

        int updates = 0;
        // Connected after Cancel, so only the signals from the OK path are counted.
        QObject::connect(item.get(), &ProtocolDropItem::updateItem, [&updates]() { ++updates; });
        for (auto* p : params) {
            p->getEditWidget()->setValue(p->getEditWidget()->value() + 20.0);
        }
        // Flipped again from the state Cancel left, so the box differs from the stored flag before
        // OK.
        box->setChecked(!box->isChecked());
        item->onAcceptPropertyDialog();
        EXPECT_EQ(updates, 1);
        for (size_t i = 0; i < params.size(); ++i) {
            // Hidden rows are neither taken nor restored.
            EXPECT_DOUBLE_EQ(params[i]->getValue(), params[i]->isEnabled() ? before[i] + 20.0 : before[i]);
        }
        // The flag flips only when the box is enabled. Rest items keep their false flag.
        EXPECT_EQ(item->hasVisibleData(), box->isEnabled() ? !flag : flag);
        // A fresh item of the same type still has the default text, so a different text shows the
        // summary was rebuilt from the new values.
        const auto fresh = makeItem(lib, type, -70);
        EXPECT_NE(item->text(), fresh->text());
    }
}

namespace {

// Voltage in volts and current range 1 in nanoamperes: both a thousand times the demo's
// default prefixes.
dvkCommLib::RangedMeasurement_t coarserRange(dvkCommLib::CommLib* lib, bool current) {
    // Filled either from the library or from the literal below, then returned by value.
    dvkCommLib::RangedMeasurement_t range;
    if (current) {
        // Takes current range 1 from the library and expects status 0 for success.
        EXPECT_EQ(lib->getCurrentProtocolRange(1, range), 0u);
    } else {
        range = {-0.5, 0.5, 5e-05, 5, "V"};
    }
    return range;
}

} // namespace

// For all sixteen types, switching to a thousand-times coarser range must rescale the two level
// rows and leave the other rows untouched.
TEST_F(StimulusItemTest, NewStimulusRangeConvertsLevelsAndKeepsDurationsAndFrequencies) {
    for (int type = 1102; type <= 1117; ++type) {
        SCOPED_TRACE(type);
        // Decides whether the current range or the volt range is used for this type.
        const bool current = isCurrentType(type);
        auto item = makeItem(lib, type, -70);
        auto params = stimulusParams(item.get());
        // Two level rows, then durations or a frequency.
        params[0]->setValue(250.0);
        params[1]->setValue(-40.0);
        // Durations or frequency are moved by +25, so an unwanted rescale of these rows would show
        // up.
        for (size_t i = 2; i < params.size(); ++i) {
            params[i]->setValue(params[i]->getValue() + 25.0);
        }
        std::vector<double> before;
        for (auto* p : params) {
            before.push_back(p->getValue());
        }
        int updates = 0;
        QObject::connect(item.get(), &ProtocolDropItem::updateItem, [&updates]() { ++updates; });
        dvkCommLib::RangedMeasurement_t range = coarserRange(lib, current);
        item->setStimulusRange(range);
        // One range change must emit exactly one update.
        EXPECT_EQ(updates, 1);

        // The voltage unit is expected with a leading space, as " V", while the current unit has
        // none.
        const QString unit = current ? "nA" : " V";
        for (size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(params[i]->getUnitWidget()->text(), unit);
            // Edits of both level rows show the scaled number even when the row is hidden.
            EXPECT_DOUBLE_EQ(params[i]->getEditWidget()->value(), before[i] / 1000.0);
            EXPECT_EQ(params[i]->getEditWidget()->getPrefix(), range.prefix);
            // A hidden level keeps its stored value; the holding kind's follows onUpdateHold.
            EXPECT_DOUBLE_EQ(params[i]->getValue(), params[i]->isEnabled() ? before[i] / 1000.0 : before[i]);
        }
        for (size_t i = 2; i < params.size(); ++i) {
            EXPECT_DOUBLE_EQ(params[i]->getValue(), before[i]);
            // The non-level rows must not take on the level unit.
            EXPECT_NE(params[i]->getUnitWidget()->text(), unit);
        }
    }
    // The default 1102 item at -70 has V0 30 in the demo's millivolts. In volts the summary must
    // read 0.03, and the zero step stays 0.
    auto step = makeItem(lib, 1102, -70);
    dvkCommLib::RangedMeasurement_t volts = coarserRange(lib, false);
    step->setStimulusRange(volts);
    EXPECT_EQ(step->text(), QString("V0: 0.03, V step: 0, t0: 100, t step: 0"));
}

// Two holding updates must change only the stored holding level and, for the holding kinds, row 0.
// They must emit no update and leave the text alone.
TEST_F(StimulusItemTest, OnlyTheHoldingKindFollowsTheHoldingLevel) {
    for (int type = 1102; type <= 1117; ++type) {
        SCOPED_TRACE(type);
        auto item = makeItem(lib, type, -70);
        const QString text = item->text();
        // Row 0 before any holding change, for the kinds that must not follow it.
        const double x0 = stimulusParams(item.get())[0]->getValue();
        int updates = 0;
        QObject::connect(item.get(), &ProtocolDropItem::updateItem, [&updates]() { ++updates; });
        item->onUpdateHold(-50.0);
        // Only the last call counts: the checks expect -20, not -50.
        item->onUpdateHold(-20.0);
        EXPECT_DOUBLE_EQ(DropItemProbe::holdingLevel(item.get()), -20.0);
        EXPECT_EQ(item->text(), text);
        EXPECT_EQ(updates, 0);
        auto* first = stimulusParams(item.get())[0];
        // Types 1110 and 1111 are the holding kinds. Their defaults also show row 0 equal to the
        // holding level (-70 or 0).
        const bool hold = type == 1110 || type == 1111;
        EXPECT_DOUBLE_EQ(first->getValue(), hold ? -20.0 : x0);
        EXPECT_DOUBLE_EQ(first->getEditWidget()->value(), hold ? -20.0 : x0);
    }
}

// Type 1109 at holding 0, with edits on rows 0 and 2 then OK. The summary shows only the current
// and duration.
TEST_F(StimulusItemTest, ConstantCurrentSummary) {
    auto item = makeItem(lib, 1109, 0);
    auto params = stimulusParams(item.get());
    params[0]->getEditWidget()->setValue(2.0);
    params[2]->getEditWidget()->setValue(50.0);
    item->onAcceptPropertyDialog();
    EXPECT_EQ(item->text(), QString("I: 2, t: 50"));
    // The 1109 item must be a ProtocolDropXStepTStepItem, so its getters can confirm that rows 0
    // and 2 were stored.
    auto* step = dynamic_cast<ProtocolDropXStepTStepItem*>(item.get());
    ASSERT_NE(step, nullptr);
    EXPECT_DOUBLE_EQ(step->getX0(), 2.0);
    EXPECT_DOUBLE_EQ(step->getT0(), 50.0);
}

// A value pushed by a control into row 2 (frequency) must update the stored value and the summary
// without any OK. The default 10 becomes 12.5.
TEST_F(StimulusItemTest, ValuePushedByALinkedControlRefreshesTheRowText) {
    auto item = makeItem(lib, 1116, -70);
    auto params = stimulusParams(item.get());
    params[2]->onSetCtrlValue(12.5);
    EXPECT_EQ(item->text(), QString("V0: -70, V amp: 30, freq: 12.5"));
    auto* sine = dynamic_cast<ProtocolDropXSinItem*>(item.get());
    // The default offset -70 and amplitude 30 stay as they were in the summary above.
    EXPECT_DOUBLE_EQ(sine->getFreq(), 12.5);
}
