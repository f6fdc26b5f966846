// Step, ramp and sine items written to and read from their item section, with a reader
// standing inside the section as a section list leaves it.
#include <QComboBox>

#include "itemfilefixture.h"
#include "steppedspinbox.h"

namespace {

// Adds nothing to ItemFileFixture; the tests use lib and the helpers it and its header supply
// (makeItem, exportedLines, keyLines, readerInside, importKeys, stimulusParams).
class StimulusItemFileTest : public ItemFileFixture {};

// One expected export: the type handed to makeItem and the key/value pairs its section must hold,
// in the order they must be written.
struct ExportCase {
    int type;
    std::vector<KeyValue> keys;
};

// Puts each pair in order and, after every key but "visible", adds a link key "<key>ctrl" with
// value "0". For example, {{"v0","30"},{"visible","true"}} gives v0=30, v0ctrl=0, visible=true.
// The export check compares whole line lists, so this order is part of what is checked.
std::vector<KeyValue> linked(std::initializer_list<KeyValue> values) {
    std::vector<KeyValue> out;
    for (const KeyValue& kv : values) {
        out.push_back(kv);
        if (kv.first != "visible") {
            out.push_back({kv.first + "ctrl", "0"});
        }
    }
    return out;
}

// New items at holding level -70; the current step also has "Receive Data" off.
const std::vector<ExportCase>& exportCases() {
    // The local static is built on the first call and shared by every later call. Types 1112 and
    // 1113 expect no "visible" key at all. Every other case expects "true", except 1103, whose box
    // the test unticks first.
    static const std::vector<ExportCase> cases = {
        {1102, linked({{"v0", "30"}, {"vstep", "0"}, {"t0", "100"}, {"tstep", "0"}, {"visible", "true"}})},
        {1103, linked({{"i0", "-69"}, {"istep", "0"}, {"t0", "100"}, {"tstep", "0"}, {"visible", "false"}})},
        {1104, linked({{"v0", "30"}, {"vstep", "0"}, {"t0", "100"}, {"visible", "true"}})},
        {1105, linked({{"i0", "-69"}, {"istep", "0"}, {"t0", "100"}, {"visible", "true"}})},
        {1106, linked({{"v0", "30"}, {"t0", "100"}, {"tstep", "0"}, {"visible", "true"}})},
        {1107, linked({{"i0", "-69"}, {"t0", "100"}, {"tstep", "0"}, {"visible", "true"}})},
        {1108, linked({{"v0", "30"}, {"t0", "100"}, {"visible", "true"}})},
        {1109, linked({{"i0", "-69"}, {"t0", "100"}, {"visible", "true"}})},
        {1110, linked({{"t0", "100"}, {"visible", "true"}})},
        {1111, linked({{"t0", "100"}, {"visible", "true"}})},
        {1112, linked({{"v0", "30"}, {"t0", "100"}})},
        {1113, linked({{"i0", "-69"}, {"t0", "100"}})},
        {1114, linked({{"v0", "-70"}, {"vfinal", "30"}, {"t0", "100"}, {"visible", "true"}})},
        {1115, linked({{"i0", "-70"}, {"ifinal", "-69"}, {"t0", "100"}, {"visible", "true"}})},
        {1116, linked({{"v0", "-70"}, {"vamp", "30"}, {"freq", "10"}, {"visible", "true"}})},
        {1117, linked({{"i0", "-70"}, {"iamp", "-69"}, {"freq", "10"}, {"visible", "true"}})},
    };
    return cases;
}

} // namespace

// Each case exports a fresh item. The lines must equal keyLines of the expected pairs exactly, so
// a missing, extra or reordered key fails. Every export must end with KrylValuesWritten.
TEST_F(StimulusItemFileTest, ExportWritesTheShownKeysInOrder) {
    for (const ExportCase& c : exportCases()) {
        SCOPED_TRACE(c.type);
        auto item = makeItem(lib, c.type, -70);
        // Only 1103 gets its box unticked. The change reaches the item through
        // onAcceptPropertyDialog, as the dialog's accept would deliver it, and the expected
        // "visible" false depends on that call.
        if (c.type == 1103) {
            DropItemProbe::receiveDataBox(item.get())->setChecked(false);
            item->onAcceptPropertyDialog();
        }
        KrylStatus_t status = KrylOk;
        EXPECT_EQ(exportedLines(item.get(), status), keyLines(c.keys));
        EXPECT_EQ(status, KrylValuesWritten);
    }
}

// For every type from 1102 to 1117, the test sets each stimulus parameter to a non-default value
// and exports the item. It then imports the lines into a second fresh item of the same type and
// compares the parameters, the visible flag and the row text.
TEST_F(StimulusItemFileTest, RoundTripRestoresEveryValue) {
    // Values on the demo's grids: 0.05 mV, 0.2 pA, 0.1 ms, 0.1 Hz.
    const double levels[] = {12.4, -7.6};
    // Row i takes levels[i] for i < 2 and others[i - 2] after that. For example, row 2 gets 42.5
    // and row 3 gets 3.5, so the loop covers at most four rows per item.
    const double others[] = {42.5, 3.5};
    for (int type = 1102; type <= 1117; ++type) {
        SCOPED_TRACE(type);
        auto written = makeItem(lib, type, -70);
        auto params = stimulusParams(written.get());
        for (size_t i = 0; i < params.size(); ++i) {
            params[i]->getEditWidget()->setValue(i < 2 ? levels[i] : others[i - 2]);
        }
        // Receive Data is unticked on every type, so the visible flag also travels through the
        // file. The accept then applies the edits and the box to the item before export.
        DropItemProbe::receiveDataBox(written.get())->setChecked(false);
        written->onAcceptPropertyDialog();

        KrylStatus_t status = KrylOk;
        const QStringList lines = exportedLines(written.get(), status);
        auto read = makeItem(lib, type, -70);
        const QString tag = fileTagOf(type);
        // The reader is placed inside the section named by tag, so importKryl starts at the first
        // key. Reading to the section's end gives true with KrylParentEnded.
        auto reader = readerInside(tag, lines);
        EXPECT_TRUE(read->importKryl(reader.get(), tag, status));
        EXPECT_EQ(status, KrylParentEnded);

        const auto readParams = stimulusParams(read.get());
        for (size_t i = 0; i < params.size(); ++i) {
            EXPECT_DOUBLE_EQ(readParams[i]->getValue(), params[i]->getValue());
            // Stored values are compared for every row, but the edit widget is compared only where
            // the written row's edit is enabled.
            if (params[i]->isEnabled()) {
                EXPECT_DOUBLE_EQ(readParams[i]->getEditWidget()->value(), params[i]->getValue());
            }
        }
        // The row text is rebuilt from the values read, so equal text also shows that the values
        // reached the row.
        EXPECT_EQ(read->hasVisibleData(), written->hasVisibleData());
        EXPECT_EQ(read->text(), written->text());
    }
}

// Type 1106 must take keys in any order, and a repeated key overwrites the earlier one (v0 10,
// then 20, leaves 20). It also accepts vstep, which its own export does not write, and stores 2.5.
// "visible" false here also unticks Receive Data.
TEST_F(StimulusItemFileTest, KeysInAnyOrderRepeatedAndForHiddenRows) {
    auto item = makeItem(lib, 1106, -70);
    KrylStatus_t status = KrylOk;
    EXPECT_TRUE(importKeys(item.get(),
                           {{"tstep", "5"}, {"tstepctrl", "0"}, {"visible", "false"}, {"vstep", "2.5"},
                            {"vstepctrl", "0"}, {"v0", "10"}, {"v0ctrl", "0"}, {"t0", "40"}, {"t0ctrl", "0"},
                            {"v0", "20"}, {"v0ctrl", "0"}},
                           status));
    EXPECT_EQ(status, KrylParentEnded);
    auto* step = dynamic_cast<ProtocolDropXStepTStepItem*>(item.get());
    EXPECT_DOUBLE_EQ(step->getX0(), 20.0);
    EXPECT_DOUBLE_EQ(step->getXStep(), 2.5);
    EXPECT_DOUBLE_EQ(step->getT0(), 40.0);
    EXPECT_DOUBLE_EQ(step->getTStep(), 5.0);
    EXPECT_FALSE(item->hasVisibleData());
    EXPECT_FALSE(DropItemProbe::receiveDataBox(item.get())->isChecked());
    EXPECT_EQ(item->text(), QString("V: 20, t0: 40, t step: 5"));

    // The rest item takes "visible" like any other and its accept keeps it.
    auto rest = makeItem(lib, 1113, 0);
    // The status variable is reused from the first import, and its value is not checked here.
    EXPECT_TRUE(importKeys(rest.get(), {{"visible", "true"}, {"i0", "3"}, {"i0ctrl", "0"}}, status));
    EXPECT_TRUE(rest->hasVisibleData());
    EXPECT_EQ(rest->text(), QString("I: 3, t: 100"));
}

TEST_F(StimulusItemFileTest, ValuesBeyondAnEditAreStoredClamped) {
    auto item = makeItem(lib, 1102, -70);
    KrylStatus_t status = KrylOk;
    EXPECT_TRUE(importKeys(item.get(),
                           {{"v0", "5000"}, {"v0ctrl", "0"}, {"t0", "-5"}, {"t0ctrl", "0"}, {"tstep", "1e9"},
                            {"tstepctrl", "0"}},
                           status));
    auto* step = dynamic_cast<ProtocolDropXStepTStepItem*>(item.get());
    EXPECT_DOUBLE_EQ(step->getX0(), 1000.0);
    EXPECT_DOUBLE_EQ(step->getT0(), 1.0);
    EXPECT_DOUBLE_EQ(step->getTStep(), 180000000.0 - 1.0);

    auto sine = makeItem(lib, 1117, 0);
    EXPECT_TRUE(importKeys(sine.get(), {{"freq", "0.01"}, {"freqctrl", "0"}, {"iamp", "-9000"}, {"iampctrl", "0"}},
                           status));
    EXPECT_DOUBLE_EQ(dynamic_cast<ProtocolDropXSinItem*>(sine.get())->getFreq(), 0.1);
    EXPECT_DOUBLE_EQ(dynamic_cast<ProtocolDropXSinItem*>(sine.get())->getXAmp(), -5000.0);
}

// A link text that names no control still imports. The parameter keeps 12, its edit stays enabled
// and its control combo stays at index 0. The next export writes the link back as "0".
TEST_F(StimulusItemFileTest, LinkTextNamingNoControlLeavesTheParameterUnlinked) {
    auto item = makeItem(lib, 1114, -70);
    KrylStatus_t status = KrylOk;
    EXPECT_TRUE(importKeys(item.get(), {{"vfinal", "12"}, {"vfinalctrl", "- ghost"}}, status));
    auto* final = dynamic_cast<ProtocolDropXRampItem*>(item.get())->getXFinalParam();
    EXPECT_DOUBLE_EQ(final->getValue(), 12.0);
    EXPECT_TRUE(final->getEditWidget()->isEnabled());
    EXPECT_EQ(final->getCtrlWidget()->currentIndex(), 0);
    const QStringList lines = exportedLines(item.get(), status);
    EXPECT_EQ(lines.mid(6, 6), keyLines({{"vfinal", "12"}, {"vfinalctrl", "0"}}));
}

namespace {

// One damaged section: the text shown by SCOPED_TRACE, the item type, the keys fed in, and the
// index into stimulusParams of the row that must keep its value.
struct FailureCase {
    const char* what;
    int type;
    std::vector<KeyValue> keys;
    int untouched; // row whose value must stay as it was, or -1
};

// Every one ends the item with status 10; none loads as success.
const std::vector<FailureCase>& failureCases() {
    // The cases show that a link key must directly follow its own value key, that a value key with
    // no link key before the section ends fails, and that "visible" must be exactly "true" or
    // "false", lower case.
    static const std::vector<FailureCase> cases = {
        {"current key in a voltage item", 1102, {{"i0", "5"}, {"i0ctrl", "0"}}, 0},
        {"voltage key in a current item", 1115, {{"v0", "5"}, {"v0ctrl", "0"}}, 0},
        {"tstep in a ramp", 1114, {{"v0", "1"}, {"v0ctrl", "0"}, {"tstep", "5"}, {"tstepctrl", "0"}}, 2},
        {"amp in a ramp", 1114, {{"amp", "5"}, {"ampctrl", "0"}}, 1},
        {"link key alone", 1108, {{"v0ctrl", "0"}}, 0},
        {"value key without link key at the end", 1102, {{"t0", "50"}}, 2},
        {"link key only after another key", 1116, {{"v0", "5"}, {"freq", "20"}, {"freqctrl", "0"}}, 0},
        {"level that is not a number", 1102, {{"t0", "50"}, {"t0ctrl", "0"}, {"v0", "abc"}, {"v0ctrl", "0"}}, 0},
        {"empty duration", 1115, {{"t0", ""}, {"t0ctrl", "0"}}, 2},
        {"frequency not finite", 1117, {{"freq", "nan"}, {"freqctrl", "0"}}, 2},
        {"level beyond double", 1103, {{"i0", "1e999"}, {"i0ctrl", "0"}}, 0},
        {"visible neither true nor false", 1110, {{"visible", "yes"}}, -1},
        {"visible in capitals", 1102, {{"visible", "FALSE"}}, -1},
    };
    return cases;
}

} // namespace

// For each damaged case, the import returns false with KrylFormatError and updateItem is never
// emitted. The visible flag stays as it was. When untouched names a row, both its stored value and
// its edit keep the values recorded before the import.
TEST_F(StimulusItemFileTest, DamagedSectionsFailWithFormatError) {
    for (const FailureCase& c : failureCases()) {
        SCOPED_TRACE(c.what);
        auto item = makeItem(lib, c.type, -70);
        const auto params = stimulusParams(item.get());
        std::vector<double> before;
        for (auto* p : params) {
            before.push_back(p->getValue());
        }
        const bool visible = item->hasVisibleData();
        int updates = 0;
        // The lambda counts every updateItem emission during the failed import. It holds updates
        // by reference, and updates outlives the item in each loop pass.
        QObject::connect(item.get(), &ProtocolDropItem::updateItem, [&updates]() { ++updates; });
        KrylStatus_t status = KrylOk;
        EXPECT_FALSE(importKeys(item.get(), c.keys, status));
        EXPECT_EQ(status, KrylFormatError);
        EXPECT_EQ(updates, 0);
        EXPECT_EQ(item->hasVisibleData(), visible);
        // A value that could not be read is never stored.
        if (c.untouched >= 0) {
            const auto row = static_cast<size_t>(c.untouched);
            EXPECT_DOUBLE_EQ(params[row]->getValue(), before[row]);
            EXPECT_DOUBLE_EQ(params[row]->getEditWidget()->value(), before[row]);
        }
    }
}

// A failure rolls nothing back: t0, read before the bad v0, keeps 50. Both v0's value and its edit
// stay at the item's default of 30.
TEST_F(StimulusItemFileTest, WhatWasReadBeforeAFailureStays) {
    auto item = makeItem(lib, 1102, -70);
    KrylStatus_t status = KrylOk;
    EXPECT_FALSE(importKeys(item.get(), {{"t0", "50"}, {"t0ctrl", "0"}, {"v0", "abc"}, {"v0ctrl", "0"}}, status));
    auto* step = dynamic_cast<ProtocolDropXStepTStepItem*>(item.get());
    EXPECT_DOUBLE_EQ(step->getT0(), 50.0);
    EXPECT_DOUBLE_EQ(step->getX0(), 30.0);
    EXPECT_DOUBLE_EQ(step->getX0Param()->getEditWidget()->value(), 30.0);
}
