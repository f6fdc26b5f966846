// Loop items: defaults, row texts and getters of the eight leaves, what each kind shows in its
// panel, holding level, stimulus ranges, and OK and Cancel.
#include <QComboBox>
#include <QSignalSpy>
#include <QSpinBox>

#include "itemfilefixture.h"
#include "protocoldropitemintparam.h"
#include "steppedspinbox.h"

namespace {

// Tests the loop items, types 1119 to 1126, which ItemFileFixture builds by type id and which all
// cast to ProtocolDropXRepSeqScaledItem. One class holds six rows: hold leak, scale factor,
// repetitions, affected items, rest level and rest time. It also holds three flag check boxes. The
// type decides which rows the panel shows, what the row text contains and how the getters read the
// rows. Tables give the per-type defaults and panel look. The tests then drive the holding level,
// stimulus ranges, OK, Cancel and linked values through the shown edits and check what is stored
// and shown.
class LoopItemTest : public ItemFileFixture {
protected:
    // release hands ownership to the new unique_ptr. dynamic_cast yields null for any type that is
    // not a loop item, and the first test asserts against that.
    static std::unique_ptr<ProtocolDropXRepSeqScaledItem> makeLoop(int type, double holding) {
        auto item = makeItem(lib, type, holding);
        return std::unique_ptr<ProtocolDropXRepSeqScaledItem>(
            dynamic_cast<ProtocolDropXRepSeqScaledItem*>(item.release()));
    }
};

// For repsNum, the P/N kinds report the repetitions row value (4). The repeat kinds report one
// less (3), and the infinite kinds report -1. holdLeak is -100 for the voltage kinds and -1 for
// the current P/N kind.
struct NewLoopCase {
    int type;
    const char* text;
    int repsNum;
    bool applySteps;
    double holdLeak;
};

const NewLoopCase newLoopCases[] = {
    {1119, "V hold leak: -100, scale: 5, rep: 4, \nitems: 3, V rest: 0, t rest: 0", 4, false, -100},
    {1120, "I hold leak: -1, scale: 5, rep: 4, \nitems: 3, I rest: 0, t rest: 0", 4, false, -1},
    {1121, "rep: 4, items: 3, V rest: 0, t rest: 0", 3, false, -100},
    {1122, "rep: 4, items: 3, I rest: 0, t rest: 0", 3, false, -100},
    {1123, "rep: 4, items: 3, V rest: 0, t rest: 0", 3, true, -100},
    {1124, "rep: 4, items: 3, I rest: 0, t rest: 0", 3, true, -100},
    {1125, "items: 3, V rest: 0, t rest: 0", -1, false, -100},
    {1126, "items: 3, I rest: 0, t rest: 0", -1, false, -100},
};

struct LoopLookCase {
    int type;
    const char* title;
    const char* description;
    bool leakAndScaleShown;
    bool repetitionsShown;
};

// Only the P/N kind shows leak, scale and the flag boxes; the infinite kind also hides
// repetitions.
const LoopLookCase loopLookCases[] = {
    {1119, "P/N property panel", "Repeat shifted and scaled versions of the preceding items", true, true},
    {1122, "Repeat sequence property panel", "Repeat preceding items for 'Repetitions' times", false, true},
    {1123, "Repeat sequence with steps property panel",
     "Repeat preceding items for 'Repetitions' times. Each repetition increases stepped parameters", false, true},
    {1126, "Infinite repeat sequence property panel", "Repeat preceding items undefinetely", false, false},
};

// The three flag boxes sit in column 0 of rows 8 to 10; an empty cell or a widget that is not a
// check box gives a null entry.
std::vector<QCheckBox*> checkBoxes(ProtocolDropItem* item) {
    std::vector<QCheckBox*> boxes;
    QGridLayout* grid = DropItemProbe::grid(item);
    for (int row = 8; row <= 10; ++row) {
        QLayoutItem* cell = grid->itemAtPosition(row, 0);
        boxes.push_back(cell != nullptr ? qobject_cast<QCheckBox*>(cell->widget()) : nullptr);
    }
    return boxes;
}

} // namespace

TEST_F(LoopItemTest, NewItemsAtHoldingZero) {
    for (const NewLoopCase& c : newLoopCases) {
        SCOPED_TRACE(c.type);
        auto loop = makeLoop(c.type, 0);
        ASSERT_NE(loop, nullptr);
        EXPECT_EQ(loop->text(), QString::fromUtf8(c.text));
        EXPECT_EQ(loop->getRepsNum(), c.repsNum);
        EXPECT_EQ(loop->getApplySteps(), c.applySteps);
        EXPECT_DOUBLE_EQ(loop->getHoldLeak(), c.holdLeak);
        // The scale factor reads 5 for every kind, including those that hide its row.
        EXPECT_EQ(loop->getScaleFactor(), 5);
        EXPECT_EQ(loop->getRepNumParam()->getValue(), 4);
        EXPECT_EQ(loop->getItemNum(), 3);
        EXPECT_DOUBLE_EQ(loop->getRestStimulus(), 0);
        EXPECT_DOUBLE_EQ(loop->getRestTime(), 0);
        EXPECT_FALSE(loop->getPreceding());
        EXPECT_FALSE(loop->getReversed());
        EXPECT_FALSE(loop->getAlternating());
        // Loop kinds call the base's receive-data disabling, so they report no visible data.
        EXPECT_FALSE(loop->hasVisibleData());
        EXPECT_EQ(loop->getName(), QString());
        EXPECT_EQ(loop->type(), c.type);
        EXPECT_EQ(loop->background().color(), QColor(222, 255, 222));
        EXPECT_FALSE(loop->icon().isNull());
        EXPECT_EQ(loop->getItemCtrlType(), ProtocolItemCtrlNone);
        EXPECT_EQ(loop->getConsumerType(), ProtocolConsumerNone);
    }
}

// The rest level starts at the holding level. The leak starts below it: 100 lower for the voltage
// P/N kind (-70 gives -170) and 1 lower for the current one (10 gives 9).
TEST_F(LoopItemTest, RestLevelStartsAtTheHoldingLevel) {
    auto pn = makeLoop(1119, -70);
    EXPECT_DOUBLE_EQ(pn->getHoldLeak(), -170);
    EXPECT_DOUBLE_EQ(pn->getRestStimulus(), -70);
    auto currentPn = makeLoop(1120, 10);
    EXPECT_DOUBLE_EQ(currentPn->getHoldLeak(), 9);
    auto repeat = makeLoop(1121, -70);
    EXPECT_EQ(repeat->text(), QStringLiteral("rep: 4, items: 3, V rest: -70, t rest: 0"));
}

// Rows are checked with isVisibleTo(panel) because the panel itself is never shown. isEnabled
// mirrors whether a row is shown.
TEST_F(LoopItemTest, PanelShowsTheKindsRows) {
    for (const LoopLookCase& c : loopLookCases) {
        SCOPED_TRACE(c.type);
        auto loop = makeLoop(c.type, 0);
        QDialog* panel = DropItemProbe::panel(loop.get());
        EXPECT_EQ(panel->windowTitle(), QString::fromUtf8(c.title));
        EXPECT_EQ(DropItemProbe::description(loop.get())->text(), QString::fromUtf8(c.description));
        EXPECT_TRUE(DropItemProbe::description(loop.get())->isVisibleTo(panel));
        EXPECT_FALSE(DropItemProbe::receiveDataBox(loop.get())->isVisibleTo(panel));
        EXPECT_FALSE(DropItemProbe::receiveDataBox(loop.get())->isEnabled());

        EXPECT_EQ(loop->getHoldLeakParam()->isEnabled(), c.leakAndScaleShown);
        EXPECT_EQ(loop->getScaleFactorParam()->isEnabled(), c.leakAndScaleShown);
        EXPECT_EQ(loop->getScaleFactorParam()->getEditWidget()->isVisibleTo(panel), c.leakAndScaleShown);
        EXPECT_EQ(loop->getRepNumParam()->isEnabled(), c.repetitionsShown);
        EXPECT_EQ(loop->getRepNumParam()->getNameWidget()->isVisibleTo(panel), c.repetitionsShown);
        for (ProtocolDropItemParam* shown : std::vector<ProtocolDropItemParam*>{
                 loop->getItemNumParam(), loop->getRestStimulusParam(), loop->getRestTimeParam()}) {
            EXPECT_TRUE(shown->isEnabled());
        }
        for (QCheckBox* box : checkBoxes(loop.get())) {
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->isVisibleTo(panel), c.leakAndScaleShown);
            EXPECT_EQ(box->isEnabled(), c.leakAndScaleShown);
        }
    }
}

// Rows 2 to 7 carry their labels in column 0 and a link combo in column 3. The three count rows
// have empty units and the ranges listed below.
TEST_F(LoopItemTest, RowsLabelsUnitsAndRanges) {
    auto pn = makeLoop(1120, 0);
    QGridLayout* grid = DropItemProbe::grid(pn.get());
    const char* labels[] = {"Leak holding current", "Down scale factor", "Repetitions",
                            "Affected items",       "Preceding rest current", "Preceding rest time"};
    for (int row = 2; row <= 7; ++row) {
        SCOPED_TRACE(row);
        auto* label = qobject_cast<QLabel*>(grid->itemAtPosition(row, 0)->widget());
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), QString::fromUtf8(labels[row - 2]));
        EXPECT_NE(qobject_cast<QComboBox*>(grid->itemAtPosition(row, 3)->widget()), nullptr);
    }
    const struct {
        ProtocolDropItemIntParam* param;
        int minimum, maximum;
    } counts[] = {{pn->getScaleFactorParam(), 1, 20}, {pn->getRepNumParam(), 1, 100}, {pn->getItemNumParam(), 1, 100}};
    for (const auto& c : counts) {
        EXPECT_EQ(c.param->getEditWidget()->minimum(), c.minimum);
        EXPECT_EQ(c.param->getEditWidget()->maximum(), c.maximum);
        EXPECT_EQ(c.param->getUnitWidget()->text(), QString());
    }
    // Only the trailing 'A' is checked; the prefix letter in front comes from the device's current
    // range.
    EXPECT_TRUE(pn->getHoldLeakParam()->getUnitWidget()->text().endsWith(QLatin1Char('A')));
    EXPECT_EQ(pn->getRestTimeParam()->getUnitWidget()->text(), QStringLiteral("ms"));
    EXPECT_DOUBLE_EQ(pn->getRestTimeParam()->getEditWidget()->minimum(), 0.0);
    const char* boxTexts[] = {"Precede main pulse", "Reversed P/N pulse", "Alternate P/N pulses polarization"};
    const auto boxes = checkBoxes(pn.get());
    for (size_t i = 0; i < boxes.size(); ++i) {
        EXPECT_EQ(boxes[i]->text(), QString::fromUtf8(boxTexts[i]));
        EXPECT_FALSE(boxes[i]->isChecked());
    }
}

// onUpdateHold only records the new holding level. The leak, the rest level and the text keep
// their values, so the rest level follows the holding level at construction only.
TEST_F(LoopItemTest, HoldingChangeNeverMovesTheLeak) {
    for (int type : {1119, 1120, 1121, 1126}) {
        SCOPED_TRACE(type);
        auto loop = makeLoop(type, 0);
        const QString before = loop->text();
        const double leak = loop->getHoldLeak();
        loop->onUpdateHold(-70);
        EXPECT_DOUBLE_EQ(DropItemProbe::holdingLevel(loop.get()), -70);
        EXPECT_DOUBLE_EQ(loop->getHoldLeak(), leak);
        EXPECT_DOUBLE_EQ(loop->getRestStimulus(), 0);
        EXPECT_EQ(loop->text(), before);
    }
}

TEST_F(LoopItemTest, StimulusRangeReRangesOnlyTheLevelEdits) {
    auto pn = makeLoop(1119, 0);
    // These values are set before the range change so the test can see which stored values the
    // change keeps.
    pn->getRestStimulusParam()->setValue(30);
    pn->getRestTimeParam()->setValue(2500);
    const double timeMaximum = pn->getRestTimeParam()->getEditWidget()->maximum();
    QSignalSpy updates(pn.get(), &ProtocolDropItem::updateItem);

    // Symmetric bound 40 mV: the leak of -100 is clamped and stored by the accept.
    dvkCommLib::RangedMeasurement_t narrow{-20, 20, 0.5, 4, "V"};
    // Range ±20 at prefix 4 gives the level edits a symmetric bound of 40 shown in mV. The change
    // accepts the level edits, which emits one updateItem and stores the clamped leak. Rest 30
    // already fits and is kept. The time edit, the stored time and the scale range are not
    // touched.
    pn->setStimulusRange(narrow);
    EXPECT_DOUBLE_EQ(pn->getHoldLeak(), -40);
    EXPECT_DOUBLE_EQ(pn->getRestStimulus(), 30);
    EXPECT_DOUBLE_EQ(pn->getHoldLeakParam()->getEditWidget()->maximum(), 40);
    EXPECT_DOUBLE_EQ(pn->getRestStimulusParam()->getEditWidget()->minimum(), -40);
    EXPECT_EQ(pn->getHoldLeakParam()->getUnitWidget()->text(), QStringLiteral("mV"));
    EXPECT_EQ(pn->getRestStimulusParam()->getUnitWidget()->text(), QStringLiteral("mV"));
    EXPECT_DOUBLE_EQ(pn->getRestTimeParam()->getEditWidget()->maximum(), timeMaximum);
    EXPECT_DOUBLE_EQ(pn->getRestTime(), 2500);
    EXPECT_EQ(pn->getScaleFactorParam()->getEditWidget()->maximum(), 20);
    EXPECT_EQ(updates.count(), 1);
    EXPECT_EQ(pn->text(), QStringLiteral("V hold leak: -40, scale: 5, rep: 4, \nitems: 3, V rest: 30, t rest: 2500"));

    // A range in volts shows and stores the levels in volts.
    dvkCommLib::RangedMeasurement_t volts{-1, 1, 0.0001, 5, "V"};
    // At prefix 5 the stored levels are converted: -40 mV becomes -0.04 and 30 becomes 0.03. With
    // no prefix letter the unit reads " V".
    pn->setStimulusRange(volts);
    EXPECT_DOUBLE_EQ(pn->getHoldLeak(), -0.04);
    EXPECT_DOUBLE_EQ(pn->getRestStimulus(), 0.03);
    EXPECT_EQ(pn->getRestStimulusParam()->getUnitWidget()->text(), QStringLiteral(" V"));
}

// The repeat kind hides its leak row, so a narrower range leaves its stored -100 unclamped and its
// text unchanged.
TEST_F(LoopItemTest, RepeatKindKeepsItsHiddenLeakOnANewRange) {
    auto repeat = makeLoop(1121, 0);
    dvkCommLib::RangedMeasurement_t narrow{-20, 20, 0.5, 4, "V"};
    repeat->setStimulusRange(narrow);
    EXPECT_DOUBLE_EQ(repeat->getHoldLeak(), -100);
    EXPECT_EQ(repeat->text(), QStringLiteral("rep: 4, items: 3, V rest: 0, t rest: 0"));
}

TEST_F(LoopItemTest, CancelRestoresEveryShownEditAndTheCheckBoxes) {
    auto pn = makeLoop(1119, 0);
    const auto boxes = checkBoxes(pn.get());
    pn->getHoldLeakParam()->getEditWidget()->setValue(-50);
    pn->getScaleFactorParam()->getEditWidget()->setValue(9);
    pn->getRepNumParam()->getEditWidget()->setValue(7);
    pn->getItemNumParam()->getEditWidget()->setValue(2);
    pn->getRestStimulusParam()->getEditWidget()->setValue(-10);
    pn->getRestTimeParam()->getEditWidget()->setValue(12.5);
    for (QCheckBox* box : boxes) {
        box->setChecked(true);
    }
    // Reject writes every stored value back into its edit and unchecks all three boxes; the stored
    // values themselves stay as they were.
    pn->onRejectPropertyDialog();

    EXPECT_DOUBLE_EQ(pn->getHoldLeakParam()->getEditWidget()->value(), -100);
    EXPECT_EQ(pn->getScaleFactorParam()->getEditWidget()->value(), 5);
    EXPECT_EQ(pn->getRepNumParam()->getEditWidget()->value(), 4);
    EXPECT_EQ(pn->getItemNumParam()->getEditWidget()->value(), 3);
    EXPECT_DOUBLE_EQ(pn->getRestStimulusParam()->getEditWidget()->value(), 0);
    EXPECT_DOUBLE_EQ(pn->getRestTimeParam()->getEditWidget()->value(), 0);
    for (QCheckBox* box : boxes) {
        EXPECT_FALSE(box->isChecked());
    }
    EXPECT_EQ(pn->getScaleFactor(), 5);
    EXPECT_FALSE(pn->getPreceding());
}

TEST_F(LoopItemTest, OkTakesEveryShownEditAndTheFlags) {
    auto pn = makeLoop(1119, 0);
    const auto boxes = checkBoxes(pn.get());
    QSignalSpy updates(pn.get(), &ProtocolDropItem::updateItem);
    pn->getScaleFactorParam()->getEditWidget()->setValue(9);
    pn->getRepNumParam()->getEditWidget()->setValue(7);
    pn->getRestTimeParam()->getEditWidget()->setValue(12.5);
    boxes[0]->setChecked(true);
    boxes[2]->setChecked(true);
    // Boxes 0 to 2 map to preceding, reversed and alternating. Accept reads every shown edit and
    // box, emits one updateItem and rebuilds the text.
    pn->onAcceptPropertyDialog();

    EXPECT_EQ(pn->getScaleFactor(), 9);
    EXPECT_EQ(pn->getRepsNum(), 7);
    EXPECT_DOUBLE_EQ(pn->getRestTime(), 12.5);
    EXPECT_TRUE(pn->getPreceding());
    EXPECT_FALSE(pn->getReversed());
    EXPECT_TRUE(pn->getAlternating());
    EXPECT_EQ(updates.count(), 1);
    EXPECT_EQ(pn->text(), QStringLiteral("V hold leak: -100, scale: 9, rep: 7, \nitems: 3, V rest: 0, t rest: 12.5"));

    // A repeat kind takes only its shown rows: its hidden scale factor edit is not read.
    auto repeat = makeLoop(1123, 0);
    repeat->getScaleFactorParam()->getEditWidget()->setValue(9);
    repeat->getRepNumParam()->getEditWidget()->setValue(6);
    repeat->onAcceptPropertyDialog();
    EXPECT_EQ(repeat->getScaleFactor(), 5);
    // The repetitions row's 6 reads back as 5 for this repeat kind, which is one less, as in the
    // defaults table.
    EXPECT_EQ(repeat->getRepsNum(), 5);
    EXPECT_EQ(repeat->text(), QStringLiteral("rep: 6, items: 3, V rest: 0, t rest: 0"));
}

TEST_F(LoopItemTest, LinkedValuesRefreshTheRowText) {
    auto pn = makeLoop(1119, 0);
    // A linked value written into a row also rebuilds the item's text, for the scale and time rows
    // here and for the affected-items row of the infinite kind below.
    pn->getScaleFactorParam()->onSetCtrlValue(7);
    pn->getRestTimeParam()->onSetCtrlValue(20);
    EXPECT_EQ(pn->getScaleFactor(), 7);
    EXPECT_EQ(pn->text(), QStringLiteral("V hold leak: -100, scale: 7, rep: 4, \nitems: 3, V rest: 0, t rest: 20"));
    auto infinite = makeLoop(1125, 0);
    infinite->getItemNumParam()->onSetCtrlValue(2);
    EXPECT_EQ(infinite->text(), QStringLiteral("items: 2, V rest: 0, t rest: 0"));
}
