// The editable item base, driven through the smallest kind, on the "Dravik Demo" device.
#include <QComboBox>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "commlib.h"
#include "protocolitemranges.h"
#include "testdropitem.h"

using dvkCommLib::CommLib;
using dvkCommLib::RangedMeasurement_t;

namespace {

// Tests the shared editable protocol item base through TestDropItem, a minimal subclass that
// exposes the base's panel, grid, range getters and counters for its own hooks. The fixture
// connects one CommLib to the demo device once for the whole suite and hands it to every TEST_F
// item. The TEST cases without the fixture use an unconnected library or a null one instead. The
// checks cover three things: device ranges rescaled into the prefixes items use, the property
// panel's dialog layout, and the order of signals on OK, Cancel and DELETE. The last test shows
// that the item owns the parameter rows added to its grid.
class ProtocolDropItemTest : public ::testing::Test {
protected:
    // The C locale is made the default before any widget exists, so number text built from the
    // default locale does not vary with the machine running the tests.
    static void SetUpTestSuite() {
        QLocale::setDefault(QLocale::c());
        lib = new CommLib;
        // connect returns 0 on success; any other value fails the suite set-up instead of letting
        // every test run against a dead device.
        ASSERT_EQ(lib->connect("Dravik Demo"), 0u);
    }
    static void TearDownTestSuite() {
        (void)lib->disconnect(); // teardown: nothing left to check
        delete lib;
        // Cleared after delete so the shared pointer never dangles between suites.
        lib = nullptr;
    }

    // Finds a panel button by its exact visible text and returns nullptr when none matches;
    // callers click the result directly, so the texts here must match the panel's labels.
    static QPushButton* button(TestDropItem& item, const QString& text) {
        for (QPushButton* b : item.panel()->findChildren<QPushButton*>()) {
            if (b->text() == text) {
                return b;
            }
        }
        return nullptr;
    }

    // Shared by every fixture test and set only in SetUpTestSuite.
    static CommLib* lib;
};

CommLib* ProtocolDropItemTest::lib = nullptr;

// Compares the four numeric fields of a range; callers check the unit string separately where it
// matters.
void expectRange(const RangedMeasurement_t& r, double min, double max, double step, int prefix) {
    EXPECT_DOUBLE_EQ(r.min, min);
    EXPECT_DOUBLE_EQ(r.max, max);
    EXPECT_DOUBLE_EQ(r.step, step);
    EXPECT_EQ(r.prefix, prefix);
}

} // namespace

// rangeInPrefix rescales min, max and step from the input's prefix to the requested one and keeps
// the unit.
TEST(ProtocolItemRanges, RescaledToTheItemPrefixes) {
    struct Case {
        RangedMeasurement_t in;
        int prefix;
        double min, max, step;
    };
    // Traced: 10 s at prefix 5 moved to the time prefix (4) becomes 10000 with step 0.1, a factor
    // of 1000 per prefix step. 2000 at prefix 3 becomes 2. 0.1 to 20 Hz at prefix 6 becomes 100 to
    // 20000 at the frequency prefix (5). Rows already in the target prefix pass through unchanged.
    const Case cases[] = {
        {{0.0, 10.0, 0.0001, 5, "s"}, ProtocolTimePrefix, 0.0, 10000.0, 0.1},
        {{1.0, 500.0, 0.5, 4, "s"}, ProtocolTimePrefix, 1.0, 500.0, 0.5},
        {{0.0, 2000.0, 1.0, 3, "s"}, ProtocolTimePrefix, 0.0, 2.0, 0.001},
        {{0.1, 20.0, 0.001, 6, "Hz"}, ProtocolFrequencyPrefix, 100.0, 20000.0, 1.0},
        {{0.1, 20000.0, 0.1, 5, "Hz"}, ProtocolFrequencyPrefix, 0.1, 20000.0, 0.1},
    };
    for (const Case& c : cases) {
        const RangedMeasurement_t out = rangeInPrefix(c.in, c.prefix);
        expectRange(out, c.min, c.max, c.step, c.prefix);
        EXPECT_EQ(out.unit, c.in.unit);
    }
}

// The third constructor argument becomes the item type reported by type(); a fresh item has no
// list widget and no parent.
TEST_F(ProtocolDropItemTest, FreshItemAnswersTheBaseDefaults) {
    TestDropItem item(lib, 0, 1107);
    EXPECT_TRUE(item.hasVisibleData());
    EXPECT_EQ(item.getItemCtrlType(), ProtocolItemCtrlNone);
    EXPECT_EQ(item.getConsumerType(), ProtocolConsumerNone);
    EXPECT_EQ(item.type(), 1107);
    EXPECT_EQ(item.text(), QString("Drop"));
    EXPECT_EQ(item.listWidget(), nullptr);
    EXPECT_EQ(item.parent(), nullptr);
}

TEST_F(ProtocolDropItemTest, ClampWordsAndStimulusRange) {
    struct Case {
        int clamp;
        const char* unit;
        const char* quantity;
        ProtocolItemCtrlTypes_t kind;
    };
    // Clamps 2 and 1 both expect current, so only clamp 0 selects the voltage words and the
    // voltage range.
    for (const Case& c : {Case{0, "V", "Voltage", ProtocolItemCtrlVoltage},
                          Case{2, "I", "Current", ProtocolItemCtrlCurrent},
                          Case{1, "I", "Current", ProtocolItemCtrlCurrent}}) {
        SCOPED_TRACE(c.clamp);
        TestDropItem item(lib, c.clamp);
        EXPECT_EQ(item.unit(), QString(c.unit));
        EXPECT_EQ(item.quantityWord(), QString(c.quantity));
        EXPECT_EQ(item.stimulusKind(), c.kind);

        RangedMeasurement_t expected;
        // Same clamp rule as the item, applied to channel 0: the item's stimulus range must equal
        // the library's range in the library's own prefix.
        if (c.clamp != 0) {
            ASSERT_EQ(lib->getCurrentProtocolRange(0, expected), 0u);
        } else {
            ASSERT_EQ(lib->getVoltageProtocolRange(0, expected), 0u);
        }
        expectRange(item.stimulus(), expected.min, expected.max, expected.step, expected.prefix);
        EXPECT_EQ(item.stimulus().unit, expected.unit);
    }
}

// Time is read from the device in prefix 5 and shown by the item in prefix 4, so each field is
// multiplied by 1000; for example a device maximum of 10 s becomes 10000. Frequency is compared
// unchanged at prefix 5.
TEST_F(ProtocolDropItemTest, TimeInMillisecondsAndFrequencyInHertz) {
    TestDropItem item(lib, 0);
    RangedMeasurement_t time, frequency;
    ASSERT_EQ(lib->getTimeProtocolRange(time), 0u);
    ASSERT_EQ(lib->getFrequencyProtocolRange(frequency), 0u);
    // The ×1000 expectation below holds only when the device reports time at prefix 5, so this
    // guard stops a misleading failure.
    ASSERT_EQ(time.prefix, 5);
    expectRange(item.time(), time.min * 1000.0, time.max * 1000.0, time.step * 1000.0, 4);
    EXPECT_EQ(item.time().unit, "s");
    expectRange(item.frequency(), frequency.min, frequency.max, frequency.step, 5);
    EXPECT_EQ(item.frequency().unit, "Hz");
}

// With no connected device, or with no library at all, the ranges stay zero but still carry the
// item prefixes: 5 for stimulus, 4 for time, 5 for frequency. The null-library item uses clamp 2,
// so both clamp branches are covered.
TEST(ProtocolDropItemWithoutDevice, KeepsDefaultRangesInTheItemPrefixes) {
    CommLib unconnected;
    TestDropItem item(&unconnected, 0);
    TestDropItem noLibrary(nullptr, 2);
    for (TestDropItem* it : {&item, &noLibrary}) {
        expectRange(it->stimulus(), 0.0, 0.0, 0.0, 5);
        expectRange(it->time(), 0.0, 0.0, 0.0, 4);
        expectRange(it->frequency(), 0.0, 0.0, 0.0, 5);
    }
}

TEST_F(ProtocolDropItemTest, PropertyPanelLayout) {
    TestDropItem item(lib, 0);
    QDialog* panel = item.panel();
    EXPECT_EQ(panel->windowTitle(), QString("Property panel"));
    EXPECT_EQ(panel->parent(), nullptr);
    EXPECT_FALSE(panel->isVisible());
    const Qt::WindowFlags flags = panel->windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
    for (Qt::WindowType button : {Qt::WindowCloseButtonHint, Qt::WindowMinimizeButtonHint,
                                  Qt::WindowMaximizeButtonHint, Qt::WindowContextHelpButtonHint}) {
        // std::hex prints the offending flag value when a title-bar button is present.
        EXPECT_FALSE(flags.testFlag(button)) << std::hex << button;
    }
    EXPECT_EQ(panel->sizePolicy().horizontalPolicy(), QSizePolicy::Maximum);
    EXPECT_EQ(panel->sizePolicy().verticalPolicy(), QSizePolicy::Maximum);
    // Maximum size policy together with SetFixedSize keeps the panel at its layout's size.
    EXPECT_EQ(panel->layout()->sizeConstraint(), QLayout::SetFixedSize);

    QGridLayout* grid = item.grid();
    ASSERT_NE(grid->itemAtPosition(0, 0), nullptr);
    EXPECT_EQ(grid->itemAtPosition(0, 0)->widget(), static_cast<QWidget*>(item.description()));
    EXPECT_EQ(item.description()->text(), QString("Add protocol item"));
    EXPECT_TRUE(item.description()->isHidden());
    // Row 0 holds the hidden description and row 17 the Receive Data box; the rows between hold
    // the kind's parameters, as rows 2 to 4 do in the destruction test below.
    ASSERT_NE(grid->itemAtPosition(17, 0), nullptr);
    EXPECT_EQ(grid->itemAtPosition(17, 0)->widget(), static_cast<QWidget*>(item.receiveDataBox()));
    EXPECT_EQ(item.receiveDataBox()->text(), QString("Receive Data"));
    EXPECT_TRUE(item.receiveDataBox()->isChecked());
    EXPECT_FALSE(item.receiveDataBox()->isHidden());

    std::vector<QString> texts;
    for (QPushButton* b : panel->findChildren<QPushButton*>()) {
        texts.push_back(b->text());
        EXPECT_FALSE(b->isCheckable());
        // OK is the only default button, so the dialog's Enter key activates OK; no button
        // toggles.
        EXPECT_EQ(b->isDefault(), b->text() == "OK");
    }
    // The expected order is the order findChildren returns the buttons.
    EXPECT_EQ(texts, (std::vector<QString>{"OK", "Cancel", "DELETE"}));
}

// The slots are called directly while the panel is hidden. Accept emits updateItem once and runs
// the kind's string hook once, which sets the text to "test item". Reject emits nothing, does not
// run the hook again and never emits a delete request.
TEST_F(ProtocolDropItemTest, AcceptAndRejectOnAHiddenPanel) {
    TestDropItem item(lib, 0);
    int updates = 0, deletes = 0;
    QObject::connect(&item, &ProtocolDropItem::updateItem, [&updates]() { updates++; });
    QObject::connect(&item, &ProtocolDropItem::protocolDropItemDeleteRequest, [&deletes]() { deletes++; });

    item.onAcceptPropertyDialog();
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(item.setStringCalls, 1);
    EXPECT_EQ(item.text(), QString("test item"));
    EXPECT_FALSE(item.panel()->isVisible());

    item.onRejectPropertyDialog();
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(item.setStringCalls, 1);
    EXPECT_FALSE(item.panel()->isVisible());
    EXPECT_EQ(deletes, 0);
}

// Clicking through a shown panel: OK runs the kind's accept override once and closes the dialog as
// Accepted. Cancel closes it as Rejected without a second override call.
TEST_F(ProtocolDropItemTest, ShownPanelClosesAsAcceptedOrRejected) {
    TestDropItem item(lib, 0);
    item.panel()->show();
    button(item, "OK")->click();
    EXPECT_EQ(item.acceptOverrides, 1) << "OK reaches the kind's override";
    EXPECT_FALSE(item.panel()->isVisible());
    EXPECT_EQ(item.panel()->result(), QDialog::Accepted);

    item.panel()->show();
    button(item, "Cancel")->click();
    EXPECT_FALSE(item.panel()->isVisible());
    EXPECT_EQ(item.panel()->result(), QDialog::Rejected);
    EXPECT_EQ(item.acceptOverrides, 1);
}

// DELETE first accepts (updateItem, one override call) and only then emits the delete request with
// the item's own pointer, so a receiver of the request sees values already accepted.
TEST_F(ProtocolDropItemTest, DeleteAcceptsFirstThenAsksForDeletion) {
    TestDropItem item(lib, 0);
    std::vector<std::string> order;
    ProtocolDropItem* requested = nullptr;
    QObject::connect(&item, &ProtocolDropItem::updateItem, [&order]() { order.push_back("updateItem"); });
    QObject::connect(&item, &ProtocolDropItem::protocolDropItemDeleteRequest, [&](ProtocolDropItem* which) {
        order.push_back("delete");
        requested = which;
    });
    button(item, "DELETE")->click();
    EXPECT_EQ(order, (std::vector<std::string>{"updateItem", "delete"}));
    EXPECT_EQ(requested, &item);
    EXPECT_EQ(item.acceptOverrides, 1);
}

// Each row added through addLevelRow becomes a child the item destroys. Three rows must give
// exactly three destroyed signals. The name is right-aligned in column 0, the unit is in column 2,
// and the control combo spans columns 3 and 4, so both positions return it.
TEST_F(ProtocolDropItemTest, DestroyingTheItemDeletesEachParameterOnce) {
    auto* item = new TestDropItem(lib, 0);
    int destroyed = 0;
    for (int row = 2; row <= 4; row++) {
        ProtocolDropItemParam* param = item->addLevelRow(row, QString("Level %1").arg(row), -70.0);
        QObject::connect(param, &QObject::destroyed, [&destroyed]() { destroyed++; });
        EXPECT_EQ(item->grid()->itemAtPosition(row, 0)->widget(), static_cast<QWidget*>(param->getNameWidget()));
        EXPECT_EQ(item->grid()->itemAtPosition(row, 0)->alignment(), Qt::AlignRight);
        EXPECT_EQ(item->grid()->itemAtPosition(row, 2)->widget(), static_cast<QWidget*>(param->getUnitWidget()));
        EXPECT_EQ(item->grid()->itemAtPosition(row, 3)->widget(), static_cast<QWidget*>(param->getCtrlWidget()));
        EXPECT_EQ(item->grid()->itemAtPosition(row, 4)->widget(), static_cast<QWidget*>(param->getCtrlWidget()));
    }
    // The counter is still in scope here, so the destroyed lambdas can safely increment it during
    // this delete.
    delete item;
    EXPECT_EQ(destroyed, 3);
}

// disableReceiveData both hides and disables the box and makes hasVisibleData false; the loop
// kinds rely on the same call.
TEST_F(ProtocolDropItemTest, KindsWithoutDataHideTheReceiveDataBox) {
    TestDropItem item(lib, 0);
    item.disableReceiveData();
    EXPECT_FALSE(item.hasVisibleData());
    EXPECT_TRUE(item.receiveDataBox()->isHidden());
    EXPECT_FALSE(item.receiveDataBox()->isEnabled());
}
