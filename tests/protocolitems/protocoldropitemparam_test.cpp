// Item parameters without a control-link manager, and analysis time points.
#include <QComboBox>
#include <QLabel>
#include <QLocale>
#include <QSpinBox>
#include <QStandardItemModel>
#include <memory>

#include <gtest/gtest.h>

#include "protocoldropanalysisitemparam.h"
#include "protocoldropitemdoubleparam.h"
#include "protocoldropitemintparam.h"
#include "steppedspinbox.h"

namespace {

// Tests parameter rows on their own, with a null first constructor argument. Each parameter wraps
// an edit spin box owned by the test, plus its own name label, unit label and control combo. The
// stored value and the edit's value are kept apart and synchronised only by accept, reject and the
// set calls. Helpers build a double edit (SteppedSpinBox) or an integer edit (QSpinBox, 1 to 100)
// and read back combo entries and their enabled flags. LinkableDoubleParam opens the protected
// link-list filling, and the two templates run one cycle for both value types. The last tests
// cover the cursor list of an analysis time point as cursors are added and removed.
std::unique_ptr<SteppedSpinBox> levelEdit(double min) {
    // These free tests have no fixture, so each edit built here resets the default to the C locale
    // before the spin box is created.
    QLocale::setDefault(QLocale::c());
    auto edit = std::make_unique<SteppedSpinBox>();
    // A negative minimum selects the symmetric mode, anything else the min-max mode. With min -100
    // and max 100 the symmetric edit's upper bound is 200, as the clamp test shows. Only symmetric
    // edits make the negated link entries selectable.
    edit->setRangedMeasurement({min, 100.0, 0.5, 4, "V"},
                               min < 0.0 ? SteppedSpinBox::RangeSymmetric : SteppedSpinBox::RangeMinMax);
    return edit;
}

std::unique_ptr<QSpinBox> countEdit() {
    auto edit = std::make_unique<QSpinBox>();
    // Integer edits accept 1 to 100, so values such as 4, 7 and 9 in the tests stay inside the
    // range.
    edit->setRange(1, 100);
    return edit;
}

QStringList entries(const QComboBox* box) {
    QStringList texts;
    for (int i = 0; i < box->count(); i++) {
        texts << box->itemText(i);
    }
    return texts;
}

bool entryEnabled(const QComboBox* box, int index) {
    // A QComboBox's default model is a QStandardItemModel; a link entry is made unselectable by
    // clearing its ItemIsEnabled flag there.
    auto* model = qobject_cast<QStandardItemModel*>(box->model());
    return model->item(index)->flags().testFlag(Qt::ItemIsEnabled);
}

// Reaches the link-list filling that the control-link manager's names feed.
class LinkableDoubleParam : public ProtocolDropItemDoubleParam {
public:
    using ProtocolDropItemDoubleParam::ProtocolDropItemDoubleParam;
    using ProtocolDropItemDoubleParam::fillCtrlEntries;
};

// One edit cycle, the same for both value types: typed and cancelled, typed and accepted.
template <class Param, class Edit, class Value>
void expectEditCycle(Param& param, Edit& edit, Value accepted, Value typed) {
    // Counts setWidgetString emissions; an accept through the panel must emit none.
    int strings = 0;
    QObject::connect(&param, &ProtocolDropItemParam::setWidgetString, [&strings]() { strings++; });

    EXPECT_EQ(param.getValue(), accepted);
    EXPECT_EQ(edit.value(), accepted);
    edit.setValue(typed);
    // Reject puts the stored value back into the edit, so a value typed and then cancelled is lost
    // and the edit stays enabled.
    param.rejectEditWidget();
    EXPECT_EQ(edit.value(), accepted);
    EXPECT_EQ(param.getValue(), accepted);
    EXPECT_TRUE(edit.isEnabled());

    edit.setValue(typed);
    // Accept copies the edit's value into the stored value.
    param.acceptEditWidget();
    EXPECT_EQ(param.getValue(), typed);
    EXPECT_EQ(strings, 0) << "an accept through the panel rebuilds no row text";
}

template <class Param, class Edit>
void expectHideShow(Param& param, Edit& edit) {
    // Hiding a row also clears isEnabled and showing it sets isEnabled again, so isEnabled tells
    // whether a row is shown; the loop panel test relies on this.
    param.setVisible(false);
    EXPECT_FALSE(param.isEnabled());
    EXPECT_TRUE(param.getNameWidget()->isHidden());
    EXPECT_TRUE(edit.isHidden());
    EXPECT_TRUE(param.getUnitWidget()->isHidden());
    EXPECT_TRUE(param.getCtrlWidget()->isHidden());
    param.setVisible(true);
    EXPECT_TRUE(param.isEnabled());
    EXPECT_FALSE(param.getNameWidget()->isHidden());
    EXPECT_FALSE(edit.isHidden());
    EXPECT_FALSE(param.getUnitWidget()->isHidden());
    EXPECT_FALSE(param.getCtrlWidget()->isHidden());
}

} // namespace

TEST(ProtocolDropItemDoubleParam, NewParameterShowsItsValueAndNoControls) {
    auto edit = levelEdit(-100.0);
    // The arguments are the manager (null here), the control kind, the initial value, the name,
    // the edit and the unit. The edit is declared before the parameter, so it outlives it.
    ProtocolDropItemDoubleParam param(nullptr, ProtocolItemCtrlVoltage, 30.0, "First voltage", edit.get(), "mV");
    EXPECT_EQ(param.getNameWidget()->text(), QString("First voltage"));
    EXPECT_EQ(param.getUnitWidget()->text(), QString("mV"));
    EXPECT_EQ(entries(param.getCtrlWidget()), QStringList{"<No controls>"});
    EXPECT_TRUE(param.isEnabled());
    EXPECT_DOUBLE_EQ(param.getCtrlSign(), 1.0);
    EXPECT_EQ(param.getEditWidget(), edit.get());
    param.setName("Voltage");
    param.setUnit("V");
    EXPECT_EQ(param.getNameWidget()->text(), QString("Voltage"));
    EXPECT_EQ(param.getUnitWidget()->text(), QString("V"));
}

TEST(ProtocolDropItemDoubleParam, StoredValueStaysAsGivenBeyondTheEditRange) {
    auto edit = levelEdit(-100.0);
    // The stored value keeps 500 even though the edit clamps its display to 200; accept then
    // replaces the stored value with the clamped 200.
    ProtocolDropItemDoubleParam param(nullptr, ProtocolItemCtrlVoltage, 500.0, "Level", edit.get(), "mV");
    EXPECT_DOUBLE_EQ(param.getValue(), 500.0);
    EXPECT_DOUBLE_EQ(edit->value(), 200.0);
    param.acceptEditWidget();
    EXPECT_DOUBLE_EQ(param.getValue(), 200.0);
}

TEST(ProtocolDropItemParams, TypedValuesComeBackOnCancelAndStayOnOk) {
    auto level = levelEdit(-100.0);
    ProtocolDropItemDoubleParam real(nullptr, ProtocolItemCtrlVoltage, 30.0, "Level", level.get(), "mV");
    expectEditCycle(real, *level, 30.0, -12.5);

    auto count = countEdit();
    ProtocolDropItemIntParam integer(nullptr, ProtocolItemCtrlNaturalNum, 4, "Repetitions", count.get(), "");
    expectEditCycle(integer, *count, 4, 9);
}

TEST(ProtocolDropItemParams, HidingClearsEnabledAndHidesTheFourWidgets) {
    auto level = levelEdit(-100.0);
    ProtocolDropItemDoubleParam real(nullptr, ProtocolItemCtrlTime, 100.0, "Duration", level.get(), "ms");
    expectHideShow(real, *level);

    auto count = countEdit();
    ProtocolDropItemIntParam integer(nullptr, ProtocolItemCtrlNaturalNum, 3, "Affected items", count.get(), "");
    expectHideShow(integer, *count);
}

TEST(ProtocolDropItemParams, WithoutAManagerOnlyNoControlsIsOffered) {
    auto level = levelEdit(-100.0);
    ProtocolDropItemDoubleParam real(nullptr, ProtocolItemCtrlVoltage, 30.0, "Level", level.get(), "mV");
    // Activating entry 1 when only entry 0 exists still disables the edit and leaves its value at
    // 30.
    real.onCtrlWidgetActivated(1);
    EXPECT_FALSE(level->isEnabled()) << "any link entry disables the edit";
    EXPECT_DOUBLE_EQ(level->value(), 30.0);
    // The rebuild finds no manager, lists only "<No controls>" and, since nothing is linked,
    // enables the edit again.
    real.updateCtrlWidget();
    EXPECT_EQ(entries(real.getCtrlWidget()), QStringList{"<No controls>"});
    EXPECT_TRUE(level->isEnabled()) << "no control listed: the edit is free again";

    real.onCtrlWidgetActivated(1);
    // Going back to entry 0 also frees the edit.
    real.onCtrlWidgetActivated(0);
    EXPECT_TRUE(level->isEnabled());

    level->setValue(40.0);
    // After unlinking, accept takes the edit's 40 as usual.
    real.acceptEditWidget();
    EXPECT_DOUBLE_EQ(real.getValue(), 40.0);
    real.rejectEditWidget();
    EXPECT_TRUE(level->isEnabled()) << "accepting linked nothing";
}

// updateCtrlWidget re-enables a disabled edit only for kinds that class links: the double
// parameter for voltage and frequency, the integer parameter for natural numbers. Every other kind
// listed leaves the edit disabled after the rebuild.
TEST(ProtocolDropItemParams, KindsTheClassDoesNotLinkIgnoreTheRebuild) {
    struct Case {
        ProtocolItemCtrlTypes_t kind;
        bool real;
        bool rebuilt;
    };
    const Case cases[] = {
        {ProtocolItemCtrlVoltage, true, true},    {ProtocolItemCtrlFrequency, true, true},
        {ProtocolItemCtrlNaturalNum, true, false}, {ProtocolItemCtrlNone, true, false},
        {ProtocolItemCtrlNaturalNum, false, true}, {ProtocolItemCtrlTime, false, false},
        {ProtocolItemCtrlNone, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << (c.real ? " real" : " integer"));
        auto level = levelEdit(-100.0);
        auto count = countEdit();
        std::unique_ptr<ProtocolDropItemParam> param;
        QAbstractSpinBox* edit = nullptr;
        if (c.real) {
            param = std::make_unique<ProtocolDropItemDoubleParam>(nullptr, c.kind, 1.0, "x", level.get(), "");
            edit = level.get();
        } else {
            param = std::make_unique<ProtocolDropItemIntParam>(nullptr, c.kind, 1, "n", count.get(), "");
            edit = count.get();
        }
        param->onCtrlWidgetActivated(1);
        // ASSERT, because the rebuild check means nothing unless activation disabled the edit
        // first.
        ASSERT_FALSE(edit->isEnabled());
        param->updateCtrlWidget();
        EXPECT_EQ(edit->isEnabled(), c.rebuilt);
    }
}

TEST(ProtocolDropItemParams, LinkedValuesFollowTheSign) {
    auto level = levelEdit(-100.0);
    ProtocolDropItemDoubleParam real(nullptr, ProtocolItemCtrlVoltage, 30.0, "Level", level.get(), "mV");
    int strings = 0;
    QObject::connect(&real, &ProtocolDropItemParam::setWidgetString, [&strings]() { strings++; });
    // onSetCtrlValue stores the value times the sign and emits setWidgetString each time, but
    // never writes the edit: with sign -1, 20 is stored as -20 and the edit keeps 30.
    real.onSetCtrlValue(20.0);
    EXPECT_DOUBLE_EQ(real.getValue(), 20.0);
    real.setCtrlSign(-1.0);
    real.onSetCtrlValue(20.0);
    EXPECT_DOUBLE_EQ(real.getValue(), -20.0);
    EXPECT_DOUBLE_EQ(level->value(), 30.0) << "the edit is not touched";
    EXPECT_EQ(strings, 2);

    level->setValue(12.0);
    // setValueToEditWidget copies the edit into the stored value and also emits setWidgetString,
    // which gives the third emission.
    real.setValueToEditWidget();
    EXPECT_DOUBLE_EQ(real.getValue(), 12.0);
    EXPECT_EQ(strings, 3);

    auto count = countEdit();
    ProtocolDropItemIntParam integer(nullptr, ProtocolItemCtrlNaturalNum, 4, "Repetitions", count.get(), "");
    integer.setCtrlSign(-1);
    integer.onSetCtrlValue(7);
    EXPECT_EQ(integer.getValue(), -7);
    EXPECT_EQ(integer.getCtrlSign(), -1);
    // The integer setValue writes both the stored value and the edit.
    integer.setValue(5);
    EXPECT_EQ(integer.getValue(), 5);
    EXPECT_EQ(count->value(), 5);
}

// fillCtrlEntries lists "<No controls>" and then, for each name, the name and its negation. The
// negated entries are enabled only for a symmetric edit. The selected index is 0 when
// linkedPosition is -1, otherwise 1 + 2·position plus 1 for a negative sign. Traced: position 0
// with sign -1 gives 2, and position 1 with sign +1 gives 3.
TEST(ProtocolDropItemParams, LinkEntriesPerControlName) {
    struct Case {
        double editMinimum;
        double sign;
        int linkedPosition;
        bool negatedSelectable;
        int selected;
    };
    const Case cases[] = {
        {-100.0, 1.0, -1, true, 0},
        {-100.0, -1.0, 0, true, 2},
        {-100.0, 1.0, 1, true, 3},
        {0.0, 1.0, 1, false, 3},
        {1.0, -1.0, 0, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "minimum " << c.editMinimum << " linked " << c.linkedPosition);
        auto edit = levelEdit(c.editMinimum);
        LinkableDoubleParam param(nullptr, ProtocolItemCtrlTime, 10.0, "Duration", edit.get(), "ms");
        param.setCtrlSign(c.sign);
        param.fillCtrlEntries({"A", "B"}, c.linkedPosition);
        const QComboBox* box = param.getCtrlWidget();
        EXPECT_EQ(entries(box), (QStringList{"<No controls>", "A", "- A", "B", "- B"}));
        EXPECT_TRUE(entryEnabled(box, 1));
        EXPECT_TRUE(entryEnabled(box, 3));
        EXPECT_EQ(entryEnabled(box, 2), c.negatedSelectable);
        EXPECT_EQ(entryEnabled(box, 4), c.negatedSelectable);
        EXPECT_EQ(box->currentIndex(), c.selected);
    }
}

TEST(ProtocolDropAnalysisItemParam, NewTimePointListsNoCursor) {
    // A new time point offers only the no-cursor entry, and its cursor index is 0.
    ProtocolDropAnalysisItemParam point("Time point 1");
    EXPECT_EQ(point.getNameWidget()->text(), QString("Time point 1"));
    EXPECT_EQ(entries(point.getTimePointWidget()), QStringList{"<No cursor selected>"});
    EXPECT_EQ(point.getCursorIdx(), 0);
}

TEST(ProtocolDropAnalysisItemParam, AddCursorsOnlyAppends) {
    ProtocolDropAnalysisItemParam point("Time point 1");
    // addCursors(n) appends only the cursors beyond those already listed. Here 3 gives three, 2
    // and 0 add nothing, and 4 adds one more entry. The selection at index 2 survives each call.
    point.addCursors(3);
    const QStringList three{"<No cursor selected>", "Cursor 1", "Cursor 2", "Cursor 3"};
    EXPECT_EQ(entries(point.getTimePointWidget()), three);
    point.getTimePointWidget()->setCurrentIndex(2);
    point.addCursors(2);
    EXPECT_EQ(entries(point.getTimePointWidget()), three);
    point.addCursors(0);
    EXPECT_EQ(entries(point.getTimePointWidget()), three);
    point.addCursors(4);
    EXPECT_EQ(entries(point.getTimePointWidget()).size(), 5);
    EXPECT_EQ(point.getCursorIdx(), 2);
}

// Each map entry gives the new zero-based number for a listed cursor, and -1 removes that cursor;
// entries are paired from the end, the last map entry with the last cursor. Traced: map {-1,0,1}
// removes Cursor 1 and renames 2 and 3 to 1 and 2, so a selection of 3 moves to 2. A selection on
// a removed cursor falls back to 0.
TEST(ProtocolDropAnalysisItemParam, RemoveCursorsRenumbersAndKeepsTheChoice) {
    struct Case {
        int listed;
        int selected;
        QVector<int> map;
        QStringList after;
        int selectedAfter;
    };
    const QString none = "<No cursor selected>";
    const Case cases[] = {
        // Cursor 1 goes; cursors 2 and 3 become 1 and 2.
        {3, 3, {-1, 0, 1}, {none, "Cursor 1", "Cursor 2"}, 2},
        {3, 1, {-1, 0, 1}, {none, "Cursor 1", "Cursor 2"}, 0},
        {3, 2, {0, -1, 1}, {none, "Cursor 1", "Cursor 2"}, 0},
        {3, 0, {0, 1, 2}, {none, "Cursor 1", "Cursor 2", "Cursor 3"}, 0},
        // Extra map entries in front are not paired.
        {3, 3, {7, -1, 0, 1}, {none, "Cursor 1", "Cursor 2"}, 2},
        // A shorter map stops where it runs out; the earlier entries stay as they are.
        {3, 1, {-1}, {none, "Cursor 1", "Cursor 2"}, 1},
        {3, 3, {-1}, {none, "Cursor 1", "Cursor 2"}, 0},
        {3, 2, {}, {none, "Cursor 1", "Cursor 2", "Cursor 3"}, 2},
        {3, 2, {4, 5}, {none, "Cursor 1", "Cursor 5", "Cursor 6"}, 2},
        // Fewer than two entries: nothing to do.
        {0, 0, {-1, -1}, {none}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "selected " << c.selected << " map size " << c.map.size());
        ProtocolDropAnalysisItemParam point("Time point 1");
        point.addCursors(c.listed);
        point.getTimePointWidget()->setCurrentIndex(c.selected);
        point.removeCursors(c.map);
        EXPECT_EQ(entries(point.getTimePointWidget()), c.after);
        EXPECT_EQ(point.getCursorIdx(), c.selectedAfter);
    }
}
