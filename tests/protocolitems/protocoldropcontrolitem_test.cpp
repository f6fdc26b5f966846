// Control items on the "Dravik Demo" device: default names numbered for the whole run,
// panel, values, ranges and their file section.
#include <QLineEdit>
#include <QRegularExpression>
#include <QSpinBox>

#include "itemfilefixture.h"
#include "steppedspinbox.h"

namespace {

class ControlItemTest : public ItemFileFixture {
protected:
    // The number at the end of a default name.
    static int numberOf(ProtocolDropItem* item) {
        // The pattern captures the digits at the end of the name. A name without trailing digits
        // records a test failure and yields 0.
        const QRegularExpressionMatch m = QRegularExpression("(\\d+)$").match(item->getName());
        EXPECT_TRUE(m.hasMatch()) << item->getName().toStdString();
        return m.captured(1).toInt();
    }
    static ProtocolDropControlItem* control(const std::unique_ptr<ProtocolDropItem>& item) {
        // This returns null when the item is not a control, so callers assert before they
        // dereference it.
        return dynamic_cast<ProtocolDropControlItem*>(item.get());
    }
    static QLineEdit* nameEdit(ProtocolDropItem* item) {
        // The name edit is taken as the first QLineEdit found among the panel's children.
        return DropItemProbe::panel(item)->findChild<QLineEdit*>();
    }
    // Built and read as the control list reads a file.
    std::unique_ptr<ProtocolDropItem> readControl(int type, const std::vector<KeyValue>& keys, bool& ok,
                                                  KrylStatus_t& status) {
        // The item is created fresh and then imported. It is returned even when the import fails,
        // so tests can inspect what was left in it.
        auto item = makeItem(lib, type, 0);
        ok = importKeys(item.get(), keys, status);
        return item;
    }
};

// This is one row of expectations per control kind. The name is the default-name prefix, and the
// item's number is appended after it. The value is the default as printed in the summary. The unit
// is what getUnit returns; the frequency unit carries a leading space and the natural-number unit
// is empty.
struct ControlKindCase {
    int type;
    ProtocolItemCtrlTypes_t kind;
    const char* name; // before the number
    const char* title;
    const char* description;
    const char* icon;
    const char* value;
    const char* unit;
};

// There are five kinds with types 1128 to 1132, and only the natural-number kind uses an integer
// edit.
const ControlKindCase controlKindCases[] = {
    {1128, ProtocolItemCtrlVoltage, "voltage ctrl", "Voltage control property panel",
     "Adds a control for voltage values in main protocol view", ":imgs/voltage control.png", "100", "mV"},
    {1129, ProtocolItemCtrlCurrent, "current ctrl", "Current control property panel",
     "Adds a control for current values in main protocol view", ":imgs/current control.png", "1", "pA"},
    {1130, ProtocolItemCtrlTime, "time ctrl", "Time control property panel",
     "Adds a control for time values in main protocol view", ":imgs/time control.png", "100", "ms"},
    {1131, ProtocolItemCtrlFrequency, "frequency ctrl", "Frequency control property panel",
     "Adds a control for frequency values in main protocol view", ":imgs/frequency control.png", "10", " Hz"},
    {1132, ProtocolItemCtrlNaturalNum, "num ctrl", "Natural number control property panel",
     "Adds a control for natural numbers in main protocol view", ":imgs/number control.png", "1", ""},
};

} // namespace

TEST_F(ControlItemTest, KindsTextsPanelAndDefaults) {
    for (const ControlKindCase& c : controlKindCases) {
        SCOPED_TRACE(c.type);
        auto item = makeItem(lib, c.type, -70);
        ProtocolDropControlItem* ctrl = control(item);
        ASSERT_NE(ctrl, nullptr);
        EXPECT_EQ(item->type(), c.type);
        EXPECT_EQ(item->getItemCtrlType(), c.kind);
        EXPECT_EQ(item->getConsumerType(), ProtocolConsumerNone);
        // The expected name is rebuilt from the item's own number, because the counters keep
        // running across tests.
        const QString name = QString(c.name) + QString::number(numberOf(item.get()));
        EXPECT_EQ(item->getName(), name);
        // The summary is the name, a colon, a space and then the value, so a voltage item numbered
        // 3 reads "voltage ctrl3: 100".
        EXPECT_EQ(item->text(), name + ": " + c.value);
        EXPECT_EQ(nameEdit(item.get())->text(), name);
        EXPECT_EQ(DropItemProbe::panel(item.get())->windowTitle(), QString(c.title));
        EXPECT_EQ(DropItemProbe::description(item.get())->text(), QString(c.description));
        EXPECT_FALSE(DropItemProbe::description(item.get())->isHidden());
        // The icons are compared through their 16x16 images, because QIcon has no equality
        // operator.
        EXPECT_EQ(item->icon().pixmap(16, 16).toImage(), QIcon(c.icon).pixmap(16, 16).toImage());
        EXPECT_EQ(item->background().color(), QColor(255, 242, 222));
        EXPECT_FALSE(item->hasVisibleData());
        EXPECT_TRUE(DropItemProbe::receiveDataBox(item.get())->isHidden());
        EXPECT_FALSE(DropItemProbe::receiveDataBox(item.get())->isEnabled());
        EXPECT_EQ(ctrl->getUnit(), QString(c.unit));
        const bool natural = c.kind == ProtocolItemCtrlNaturalNum;
        // Exactly one edit exists: an integer edit for natural numbers and a stepped double edit
        // for every other kind.
        EXPECT_EQ(ctrl->getIntEdit() != nullptr, natural);
        EXPECT_EQ(ctrl->getDoubleEdit() != nullptr, !natural);
        if (natural) {
            // A natural number starts at 1, and its edit allows values from 1 to 100.
            EXPECT_EQ(ctrl->getIntValue(), 1);
            EXPECT_EQ(ctrl->getIntEdit()->minimum(), 1);
            EXPECT_EQ(ctrl->getIntEdit()->maximum(), 100);
        } else {
            EXPECT_DOUBLE_EQ(ctrl->getDoubleValue(), QString(c.value).toDouble());
        }
        // Row 2: "Name", the name edit over two columns, the value edit, the unit.
        QGridLayout* grid = DropItemProbe::grid(item.get());
        // This picks whichever edit exists, so a single position check covers both edit types.
        QWidget* edit = natural ? static_cast<QWidget*>(ctrl->getIntEdit()) : ctrl->getDoubleEdit();
        int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
        // The name edit sits at row 2, column 1, and spans two columns. The value edit sits in
        // column 3, and the "Name" label sits in column 0.
        grid->getItemPosition(grid->indexOf(nameEdit(item.get())), &row, &column, &rowSpan, &columnSpan);
        EXPECT_EQ(row, 2);
        EXPECT_EQ(column, 1);
        EXPECT_EQ(columnSpan, 2);
        grid->getItemPosition(grid->indexOf(edit), &row, &column, &rowSpan, &columnSpan);
        EXPECT_EQ(column, 3);
        auto* label = qobject_cast<QLabel*>(grid->itemAtPosition(2, 0)->widget());
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), QString("Name"));
        // The five columns must have the stretch factors 2, 2, 2, 3 and 1.
        const int stretches[] = {2, 2, 2, 3, 1};
        for (int col = 0; col < 5; ++col) {
            EXPECT_EQ(grid->columnStretch(col), stretches[col]);
        }
    }
}

TEST_F(ControlItemTest, DefaultNamesCountPerKindForTheWholeRun) {
    // The counters live for the whole test program: only relative numbers are asserted.
    auto a = makeItem(lib, 1128, 0);
    auto b = makeItem(lib, 1128, 0);
    auto c = makeItem(lib, 1128, 0);
    EXPECT_EQ(numberOf(b.get()), numberOf(a.get()) + 1);
    EXPECT_EQ(numberOf(c.get()), numberOf(a.get()) + 2);
    // Another kind counts on its own.
    auto time1 = makeItem(lib, 1130, 0);
    auto time2 = makeItem(lib, 1130, 0);
    EXPECT_EQ(numberOf(time2.get()), numberOf(time1.get()) + 1);
    auto d = makeItem(lib, 1128, 0);
    // Items a, b, c and d take four consecutive voltage numbers, even though two time items were
    // created in between.
    EXPECT_EQ(numberOf(d.get()), numberOf(a.get()) + 3);

    // Reading two controls from a file gives their numbers back.
    bool ok = false;
    KrylStatus_t status = KrylOk;
    // Each read first takes a default number and then replaces the name with the one from the
    // file.
    auto read1 = readControl(1128, {{"name", "hold level"}, {"value", "20"}}, ok, status);
    EXPECT_TRUE(ok);
    auto read2 = readControl(1128, {{"name", "test level"}, {"value", "-30"}}, ok, status);
    EXPECT_TRUE(ok);
    EXPECT_EQ(read1->getName(), QString("hold level"));
    auto e = makeItem(lib, 1128, 0);
    // Item e gets a + 4 rather than a + 6, so the two reads gave back the numbers they took.
    EXPECT_EQ(numberOf(e.get()), numberOf(a.get()) + 4);

    // Deleting does not give a number back.
    const int last = numberOf(e.get());
    // Destroying e does not return its number, so f gets last + 1.
    e.reset();
    auto f = makeItem(lib, 1128, 0);
    EXPECT_EQ(numberOf(f.get()), last + 1);

    // A failed read gives the number back all the same.
    auto broken = readControl(1128, {{"value", "20"}}, ok, status);
    // A read with no name still gives back its number, so g gets last + 2.
    EXPECT_FALSE(ok);
    auto g = makeItem(lib, 1128, 0);
    EXPECT_EQ(numberOf(g.get()), last + 2);
}

TEST_F(ControlItemTest, ReadValuesAreClampedByTheEdit) {
    struct Case {
        int type;
        const char* value;
        double stored;
        const char* written;
    };
    // Reading takes the value through the edit, so its limits apply. For the natural number, 250
    // drops to 100 and 0 rises to 1. For voltage, 5000 drops to 1000. For frequency, 0.01 rises to
    // 0.1. For time, -250 is kept because the time range goes below zero.
    const Case cases[] = {
        {1132, "250", 100, "100"}, {1132, "0", 1, "1"},     {1132, "7", 7, "7"},
        {1128, "5000", 1000, "1000"}, {1128, "-12.5", -12.5, "-12.5"}, {1131, "0.01", 0.1, "0.1"},
        {1130, "-250", -250, "-250"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " " << c.value);
        bool ok = false;
        KrylStatus_t status = KrylOk;
        auto item = readControl(c.type, {{"name", "ctl"}, {"value", c.value}}, ok, status);
        EXPECT_TRUE(ok);
        // The reader stays after the value; the list consumes the closing tag.
        EXPECT_EQ(status, KrylOk);
        ProtocolDropControlItem* ctrl = control(item);
        const double stored = ctrl->getIntEdit() != nullptr ? ctrl->getIntValue() : ctrl->getDoubleValue();
        EXPECT_DOUBLE_EQ(stored, c.stored);
        // Both the summary and the export show the clamped value, never the raw text from the
        // file.
        EXPECT_EQ(item->text(), QString("ctl: ") + c.written);
        // The export writes the name line first, then the value line.
        EXPECT_EQ(exportedLines(item.get(), status), keyLines({{"name", "ctl"}, {"value", c.written}}));
        EXPECT_EQ(status, KrylValuesWritten);
    }
}

TEST_F(ControlItemTest, DamagedSectionsFailWithFormatError) {
    struct Case {
        const char* what;
        int type;
        std::vector<KeyValue> keys;
    };
    // Order matters, so a value before its name fails. Missing keys fail, and so do text,
    // infinity, a fraction for the natural number, and an empty value.
    const Case cases[] = {
        {"value before name", 1128, {{"value", "20"}, {"name", "x"}}},
        {"no value", 1130, {{"name", "x"}}},
        {"no name", 1131, {{"value", "20"}}},
        {"value not a number", 1128, {{"name", "x"}, {"value", "abc"}}},
        {"value not finite", 1129, {{"name", "x"}, {"value", "inf"}}},
        {"natural number with a fraction", 1132, {{"name", "x"}, {"value", "2.5"}}},
        {"natural number not a number", 1132, {{"name", "x"}, {"value", ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh item of the same kind provides the defaults that a failed read must leave in
        // place.
        auto fresh = makeItem(lib, c.type, 0);
        bool ok = true;
        KrylStatus_t status = KrylOk;
        auto item = readControl(c.type, c.keys, ok, status);
        EXPECT_FALSE(ok);
        EXPECT_EQ(status, KrylFormatError);
        // The unreadable value is never taken.
        ProtocolDropControlItem* ctrl = control(item);
        if (ctrl->getIntEdit() != nullptr) {
            // Both the stored value and the edit's shown value must still equal the fresh item's
            // default.
            EXPECT_EQ(ctrl->getIntValue(), control(fresh)->getIntValue());
            EXPECT_EQ(ctrl->getIntEdit()->value(), control(fresh)->getIntValue());
        } else {
            EXPECT_DOUBLE_EQ(ctrl->getDoubleValue(), control(fresh)->getDoubleValue());
            EXPECT_DOUBLE_EQ(ctrl->getDoubleEdit()->value(), control(fresh)->getDoubleValue());
        }
    }
}

TEST_F(ControlItemTest, CancelRestoresBothEditsAndReportsTheRestoredValue) {
    auto item = makeItem(lib, 1128, -70);
    ProtocolDropControlItem* ctrl = control(item);
    const QString name = item->getName();
    std::vector<double> received;
    // QOverload selects the double overload of valueChanged, because the signal also exists for
    // int.
    QObject::connect(ctrl, QOverload<double>::of(&ProtocolDropControlItem::valueChanged),
                     [&received](double v) { received.push_back(v); });
    nameEdit(item.get())->setText("renamed");
    ctrl->getDoubleEdit()->setValue(42.0);
    // Editing the value emits valueChanged straight away, before any accept.
    ASSERT_EQ(received, std::vector<double>{42.0});
    // Reject puts the accepted name and value back into the edits and emits valueChanged again,
    // this time with the restored 100.
    item->onRejectPropertyDialog();
    EXPECT_EQ(nameEdit(item.get())->text(), name);
    EXPECT_DOUBLE_EQ(ctrl->getDoubleEdit()->value(), 100.0);
    EXPECT_EQ(received, (std::vector<double>{42.0, 100.0}));
    EXPECT_EQ(item->getName(), name);

    // OK takes both; any name is taken, an empty one too.
    int updates = 0;
    QObject::connect(item.get(), &ProtocolDropItem::updateItem, [&updates]() { ++updates; });
    nameEdit(item.get())->setText("");
    ctrl->getDoubleEdit()->setValue(-15.5);
    // Accept emits updateItem once. With an empty name, the summary starts directly with ": ".
    item->onAcceptPropertyDialog();
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(item->getName(), QString());
    EXPECT_DOUBLE_EQ(ctrl->getDoubleValue(), -15.5);
    EXPECT_EQ(item->text(), QString(": -15.5"));

    auto number = makeItem(lib, 1132, 0);
    std::vector<int> ints;
    // The integer edit reports through the int overload of the signal.
    QObject::connect(control(number), QOverload<int>::of(&ProtocolDropControlItem::valueChanged),
                     [&ints](int v) { ints.push_back(v); });
    control(number)->getIntEdit()->setValue(9);
    number->onRejectPropertyDialog();
    // The integer edit shows the same pattern: 9 is emitted on the edit and 1 on the reject.
    EXPECT_EQ(ints, (std::vector<int>{9, 1}));
    EXPECT_EQ(control(number)->getIntValue(), 1);
}

TEST_F(ControlItemTest, TimeGoesNegativeAndFrequencyStopsAtItsMinimum) {
    auto time = makeItem(lib, 1130, 0);
    SteppedSpinBox* timeEdit = control(time)->getDoubleEdit();
    // The demo's durations: 1 ms to 180000 s.
    EXPECT_DOUBLE_EQ(timeEdit->minimum(), -(180000000.0 - 1.0));
    timeEdit->setValue(-50.0);
    time->onAcceptPropertyDialog();
    EXPECT_DOUBLE_EQ(control(time)->getDoubleValue(), -50.0);

    auto frequency = makeItem(lib, 1131, 0);
    SteppedSpinBox* frequencyEdit = control(frequency)->getDoubleEdit();
    // The frequency edit cannot go below 0.1, so -5 rises to 0.1 and is stored as 0.1 on accept.
    frequencyEdit->setValue(-5.0);
    frequency->onAcceptPropertyDialog();
    EXPECT_DOUBLE_EQ(control(frequency)->getDoubleValue(), 0.1);
    EXPECT_DOUBLE_EQ(frequencyEdit->maximum(), 20000.0);
}

TEST_F(ControlItemTest, OnlyVoltageAndCurrentControlsTakeAStimulusRange) {
    dvkCommLib::RangedMeasurement_t volts{-0.5, 0.5, 5e-05, 5, "V"};
    dvkCommLib::RangedMeasurement_t nanoamps;
    // The current range at index 1 is read from the library, and a return of 0 is taken as
    // success.
    ASSERT_EQ(lib->getCurrentProtocolRange(1, nanoamps), 0u);

    auto voltage = makeItem(lib, 1128, 0);
    int updates = 0;
    QObject::connect(voltage.get(), &ProtocolDropItem::updateItem, [&updates]() { ++updates; });
    // The voltage control converts its 100 mV default into the new unit, which gives 0.1 V. Its
    // unit becomes " V" with a leading space, and the change emits one updateItem.
    voltage->setStimulusRange(volts);
    EXPECT_EQ(updates, 1);
    EXPECT_DOUBLE_EQ(control(voltage)->getDoubleValue(), 0.1);
    EXPECT_EQ(control(voltage)->getUnit(), QString(" V"));
    EXPECT_TRUE(voltage->text().endsWith(": 0.1"));

    // 2500 pA become 2.5 nA.
    auto current = makeItem(lib, 1129, 0);
    control(current)->getDoubleEdit()->setValue(2500.0);
    current->onAcceptPropertyDialog();
    // The accepted 2500 pA is rescaled to 2.5, and the unit becomes "nA".
    current->setStimulusRange(nanoamps);
    EXPECT_DOUBLE_EQ(control(current)->getDoubleValue(), 2.5);
    EXPECT_EQ(control(current)->getUnit(), QString("nA"));

    // Time, frequency and natural-number controls ignore a stimulus range. They emit no update,
    // and their unit, text and limits stay the same.
    for (int type : {1130, 1131, 1132}) {
        SCOPED_TRACE(type);
        auto item = makeItem(lib, type, 0);
        ProtocolDropControlItem* ctrl = control(item);
        const QString unit = ctrl->getUnit();
        const QString text = item->text();
        double min = 0.0, max = 0.0;
        if (ctrl->getDoubleEdit() != nullptr) {
            min = ctrl->getDoubleEdit()->minimum();
            max = ctrl->getDoubleEdit()->maximum();
        }
        int itemUpdates = 0;
        QObject::connect(item.get(), &ProtocolDropItem::updateItem, [&itemUpdates]() { ++itemUpdates; });
        item->setStimulusRange(volts);
        EXPECT_EQ(itemUpdates, 0);
        EXPECT_EQ(ctrl->getUnit(), unit);
        EXPECT_EQ(item->text(), text);
        if (ctrl->getDoubleEdit() != nullptr) {
            EXPECT_DOUBLE_EQ(ctrl->getDoubleEdit()->minimum(), min);
            EXPECT_DOUBLE_EQ(ctrl->getDoubleEdit()->maximum(), max);
        }
    }
}

TEST_F(ControlItemTest, NaturalNumberSummaryAndNamesWithPercentSigns) {
    auto number = makeItem(lib, 1132, 0);
    // The natural-number summary prints the integer value 1 after the default name.
    EXPECT_EQ(number->text(), "num ctrl" + QString::number(numberOf(number.get())) + ": 1");
    // A name is printed as it is, never taken for a place marker.
    bool ok = false;
    KrylStatus_t status = KrylOk;
    auto item = readControl(1130, {{"name", "gap %2 %1"}, {"value", "12.5"}}, ok, status);
    EXPECT_TRUE(ok);
    // The name's percent markers are printed literally, followed by the value 12.5.
    EXPECT_EQ(item->text(), QString("gap %2 %1: 12.5"));
}
