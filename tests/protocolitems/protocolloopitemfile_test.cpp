// Loop items written to and read from their item section, with a reader standing inside the
// section as a section list leaves it.
#include <QCheckBox>

#include "itemfilefixture.h"
#include "protocoldropitemintparam.h"
#include "steppedspinbox.h"

namespace {

class LoopItemFileTest : public ItemFileFixture {
protected:
    // Builds the item through the shared factory and casts it to the loop class; the tests below
    // call it only with the loop types 1119 to 1126.
    static std::unique_ptr<ProtocolDropXRepSeqScaledItem> makeLoop(int type, double holding) {
        auto item = makeItem(lib, type, holding);
        return std::unique_ptr<ProtocolDropXRepSeqScaledItem>(
            dynamic_cast<ProtocolDropXRepSeqScaledItem*>(item.release()));
    }
};

// Each value key followed by its unlinked "ctrl" companion; booleans stand alone.
std::vector<KeyValue> withLinks(std::initializer_list<KeyValue> values) {
    std::vector<KeyValue> out;
    for (const KeyValue& kv : values) {
        out.push_back(kv);
        // Values spelled "true" or "false" count as booleans and get no link key, so
        // {"repnum","4"} becomes repnum=4 then repnumctrl=0, while {"preceding","false"} stays a
        // single line.
        if (kv.second != "true" && kv.second != "false") {
            out.push_back({kv.first + "ctrl", "0"});
        }
    }
    return out;
}

struct KeysCase {
    int type;
    std::vector<KeyValue> keys;
};

const std::vector<KeysCase>& keysCases() {
    // Built once on first use. Odd types are voltage and even types current, as their leak and
    // rest keys show; 1119/1120 (P/N) also write leak, scale and three flags, 1121 to 1124 write a
    // repeat count, and 1125/1126 have no repeat count.
    static const std::vector<KeysCase> cases = {
        {1119, withLinks({{"vholdleak", "-100"},
                          {"scalefactor", "5"},
                          {"repnum", "4"},
                          {"itemnum", "3"},
                          {"restvoltage", "0"},
                          {"resttime", "0"},
                          {"preceding", "false"},
                          {"reversed", "false"},
                          {"alternating", "false"}})},
        {1120, withLinks({{"iholdleak", "-1"},
                          {"scalefactor", "5"},
                          {"repnum", "4"},
                          {"itemnum", "3"},
                          {"restcurrent", "0"},
                          {"resttime", "0"},
                          {"preceding", "false"},
                          {"reversed", "false"},
                          {"alternating", "false"}})},
        {1121, withLinks({{"repnum", "4"}, {"itemnum", "3"}, {"restvoltage", "0"}, {"resttime", "0"}})},
        {1122, withLinks({{"repnum", "4"}, {"itemnum", "3"}, {"restcurrent", "0"}, {"resttime", "0"}})},
        {1123, withLinks({{"repnum", "4"}, {"itemnum", "3"}, {"restvoltage", "0"}, {"resttime", "0"}})},
        {1124, withLinks({{"repnum", "4"}, {"itemnum", "3"}, {"restcurrent", "0"}, {"resttime", "0"}})},
        {1125, withLinks({{"itemnum", "3"}, {"restvoltage", "0"}, {"resttime", "0"}})},
        {1126, withLinks({{"itemnum", "3"}, {"restcurrent", "0"}, {"resttime", "0"}})},
    };
    return cases;
}

} // namespace

TEST_F(LoopItemFileTest, EachKindWritesExactlyItsKeys) {
    for (const KeysCase& c : keysCases()) {
        SCOPED_TRACE(c.type);
        auto loop = makeLoop(c.type, 0);
        KrylStatus_t status = KrylOk;
        // The exported lines must equal the expected list exactly, and a successful export reports
        // KrylValuesWritten.
        EXPECT_EQ(exportedLines(loop.get(), status), keyLines(c.keys));
        EXPECT_EQ(status, KrylValuesWritten);
    }
}

TEST_F(LoopItemFileTest, ASectionWithOnlyTheScaleFactorKeepsTheOtherDefaults) {
    auto pn = makeLoop(1119, 0);
    KrylStatus_t status = KrylOk;
    EXPECT_TRUE(importKeys(pn.get(), {{"scalefactor", "7"}, {"scalefactorctrl", "0"}}, status));
    EXPECT_EQ(pn->getScaleFactor(), 7);
    // makeLoop was given a holding of 0, yet the hold leak stays at -100, so the leak default does
    // not come from the holding value.
    EXPECT_DOUBLE_EQ(pn->getHoldLeak(), -100);
    EXPECT_EQ(pn->getRepsNum(), 4);
    EXPECT_EQ(pn->getItemNum(), 3);
    EXPECT_DOUBLE_EQ(pn->getRestStimulus(), 0);
    EXPECT_DOUBLE_EQ(pn->getRestTime(), 0);
    EXPECT_FALSE(pn->getPreceding());
    // The summary text breaks onto a second line before the item count.
    EXPECT_EQ(pn->text(), QStringLiteral("V hold leak: -100, scale: 7, rep: 4, \nitems: 3, V rest: 0, t rest: 0"));
}

TEST_F(LoopItemFileTest, DamagedSectionsAreRefusedWithAFormatError) {
    struct Case {
        const char* name;
        int type;
        std::vector<KeyValue> keys;
    };
    // Each case must fail with KrylFormatError: a value key must be followed by its link key,
    // numbers and booleans must parse, the leak key needs its unit letter, and keys of the other
    // clamp or of stimulus items are refused.
    const Case cases[] = {
        {"value key without its link key", 1119, {{"scalefactor", "7"}}},
        {"link key before the value key only", 1119, {{"repnumctrl", "0"}, {"repnum", "3"}}},
        {"integer that is not a number", 1119, {{"repnum", "many"}, {"repnumctrl", "0"}}},
        {"real that is not a number", 1121, {{"resttime", "soon"}, {"resttimectrl", "0"}}},
        {"boolean that is neither true nor false", 1119, {{"preceding", "maybe"}}},
        {"leak key without the unit letter", 1119, {{"holdleak", "-80"}, {"holdleakctrl", "0"}}},
        {"current keys in a voltage item", 1121, {{"restcurrent", "1"}, {"restcurrentctrl", "0"}}},
        {"a stimulus key", 1125, {{"t0", "100"}, {"t0ctrl", "0"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto loop = makeLoop(c.type, 0);
        KrylStatus_t status = KrylOk;
        EXPECT_FALSE(importKeys(loop.get(), c.keys, status));
        EXPECT_EQ(status, KrylFormatError);
    }
}

TEST_F(LoopItemFileTest, RoundTripRestoresEveryValue) {
    for (int type = 1119; type <= 1126; ++type) {
        SCOPED_TRACE(type);
        auto written = makeLoop(type, -70);
        // Sets values on every edit widget, including the leak and scale widgets that only P/N
        // kinds write.
        written->getHoldLeakParam()->getEditWidget()->setValue(-82.5);
        written->getScaleFactorParam()->getEditWidget()->setValue(11);
        written->getRepNumParam()->getEditWidget()->setValue(12);
        written->getItemNumParam()->getEditWidget()->setValue(2);
        written->getRestStimulusParam()->getEditWidget()->setValue(-60);
        written->getRestTimeParam()->getEditWidget()->setValue(35.5);
        QGridLayout* grid = DropItemProbe::grid(written.get());
        // The check boxes in grid rows 8 and 10 are expected to come back as preceding and
        // alternating on the P/N kinds only.
        qobject_cast<QCheckBox*>(grid->itemAtPosition(8, 0)->widget())->setChecked(true);
        qobject_cast<QCheckBox*>(grid->itemAtPosition(10, 0)->widget())->setChecked(true);
        // Accepting the dialog moves the edited widget values into the item; the export below
        // reads the item, not the widgets.
        written->onAcceptPropertyDialog();

        KrylStatus_t status = KrylOk;
        const QStringList lines = exportedLines(written.get(), status);
        const QString tag = fileTagOf(type);
        auto reader = readerInside(tag, lines);
        auto read = makeLoop(type, 0);
        status = KrylOk;
        // A fresh item with default values reads the section back, so every value checked below
        // must have come from the file.
        ASSERT_TRUE(read->importKryl(reader.get(), tag, status));
        EXPECT_EQ(read->text(), written->text());
        EXPECT_EQ(read->getRepsNum(), written->getRepsNum());
        EXPECT_EQ(read->getItemNum(), 2);
        EXPECT_DOUBLE_EQ(read->getRestStimulus(), -60);
        EXPECT_DOUBLE_EQ(read->getRestTime(), 35.5);
        const bool pn = type <= 1120;
        // Non-P/N kinds neither write nor read leak and scale, so they keep the defaults -100 and
        // 5 instead of the -82.5 and 11 that were set.
        EXPECT_DOUBLE_EQ(read->getHoldLeak(), pn ? -82.5 : -100);
        EXPECT_EQ(read->getScaleFactor(), pn ? 11 : 5);
        EXPECT_EQ(read->getPreceding(), pn);
        EXPECT_FALSE(read->getReversed());
        EXPECT_EQ(read->getAlternating(), pn);
    }
}

TEST_F(LoopItemFileTest, CountsOutsideTheirBoxesAreStoredClamped) {
    auto pn = makeLoop(1119, 0);
    KrylStatus_t status = KrylOk;
    // Out-of-range counts are still accepted; the import succeeds and stores them clamped.
    EXPECT_TRUE(importKeys(pn.get(),
                           {{"scalefactor", "50"},
                            {"scalefactorctrl", "0"},
                            {"repnum", "0"},
                            {"repnumctrl", "0"},
                            {"itemnum", "250"},
                            {"itemnumctrl", "0"}},
                           status));
    // Scale 50 is clamped to 20, repeat count 0 to 1 and item count 250 to 100.
    EXPECT_EQ(pn->getScaleFactor(), 20);
    EXPECT_EQ(pn->getRepsNum(), 1);
    EXPECT_EQ(pn->getItemNum(), 100);
}

TEST_F(LoopItemFileTest, HiddenRowKeysChangeNothingARepeatShowsOrWrites) {
    auto repeat = makeLoop(1121, 0);
    KrylStatus_t status = KrylOk;
    // Keys that a repeat item does not show (leak, scale, preceding) are accepted without an error
    // but have no effect.
    EXPECT_TRUE(importKeys(repeat.get(),
                           {{"vholdleak", "-20"},
                            {"vholdleakctrl", "0"},
                            {"scalefactor", "7"},
                            {"scalefactorctrl", "0"},
                            {"preceding", "true"},
                            {"repnum", "9"},
                            {"repnumctrl", "0"}},
                           status));
    EXPECT_EQ(repeat->text(), QStringLiteral("rep: 9, items: 3, V rest: 0, t rest: 0"));
    // The text shows the file's count of 9 while getRepsNum returns 8, one fewer, whereas the P/N
    // test above reads 4 for its default count of 4.
    EXPECT_EQ(repeat->getRepsNum(), 8);
    // The export holds only the repeat's own four value keys, with the imported count of 9.
    EXPECT_EQ(exportedLines(repeat.get(), status),
              keyLines(withLinks({{"repnum", "9"}, {"itemnum", "3"}, {"restvoltage", "0"}, {"resttime", "0"}})));
}
