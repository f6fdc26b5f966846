// A protocol cursor's keys in a protocol file, written and read back.
#include "krylmanager.h"
#include "protocolcursortestsupport.h"

#include <gtest/gtest.h>

#include <QPair>
#include <QStringList>

#include <memory>
#include <string>

using P = ProtocolCursorProbe;

namespace {

using Keys = QList<QPair<QString, QString>>;

// A document with one protocol holding one empty "cursor" section; the writer's cursor stands
// inside it.
void openCursorSection(KrylManager& kryl) {
    KrylStatus_t status = KrylOk;
    // The protocol "p" goes under "voltageprotocols", then "cursors" and "cursor" each one number
    // deeper under the section named last, so the cursor's keys sit at number 4 in every helper
    // below. A failed ASSERT here only leaves this helper; the calling test goes on.
    ASSERT_TRUE(kryl.createProtocolNameSection("p", "voltageprotocols", status));
    ASSERT_TRUE(kryl.createSection("cursors", 2, "protocol", status));
    ASSERT_TRUE(kryl.createSection("cursor", 3, "cursors", status));
}

// From the top of the document to the first line inside the "cursor" section.
void enterCursorSection(KrylManager& kryl) {
    KrylStatus_t status = KrylOk;
    // The four getNext calls below descend from the top, so the position left by writing or by an
    // earlier read has to be cleared first.
    kryl.reset();
    ASSERT_TRUE(kryl.getNext("voltageprotocols", 0, "", status));
    ASSERT_TRUE(kryl.getNext("protocol", 1, "voltageprotocols", status));
    ASSERT_TRUE(kryl.getNext("cursors", 2, "protocol", status));
    ASSERT_TRUE(kryl.getNext("cursor", 3, "cursors", status));
}

// Every key of the cursor section with its value, in document order.
Keys keysOf(KrylManager& kryl) {
    enterCursorSection(kryl);
    Keys keys;
    KrylStatus_t status = KrylOk;
    QString tag;
    // getNextAny yields the tag of each following entry at number 4 under "cursor" and returns
    // false at the section's end, so the list holds the written keys in file order. Values are
    // read as text, so numbers are compared as written, e.g. "279.5".
    while (kryl.getNextAny(tag, 4, "cursor", status)) {
        const QString value = kryl.getString(tag, 4, status);
        // The tag goes into the message so that a failed read names its key.
        EXPECT_EQ(status, KrylOk) << tag.toStdString();
        keys << qMakePair(tag, value);
    }
    return keys;
}

// A fresh document holding exactly the given keys, as strings, in the given order. Nothing is
// checked on the way in, so malformed values reach the reader untouched.
std::unique_ptr<KrylManager> documentWith(const Keys& keys) {
    auto kryl = std::make_unique<KrylManager>();
    openCursorSection(*kryl);
    for (const auto& key : keys) {
        kryl->addStringValue(key.first, 4, key.second);
    }
    return kryl;
}

// Built once. Its order is the order exportKryl has to write, and other tests reach keys by
// position: 0 xvalue, 2 locationtype, 4 repetitiontype, 8 triggertype and so on. Indexes in the
// file count from 1, so "repetitionidx" "4" is the fourth repetition.
const Keys& validKeys() {
    static const Keys keys{{"xvalue", "279.5"},       {"itemidx", "1"},     {"locationtype", "to end"},
                           {"locationdelay", "20.5"}, {"repetitiontype", "last"}, {"repetitionidx", "4"},
                           {"sweeptype", "one"},      {"sweepidx", "2"},    {"triggertype", "falling"},
                           {"triggeridx", "1"}};
    return keys;
}

// Reads "xvalue" and "itemidx" first, as the preview plot does, then the cursor's own keys.
bool readBack(KrylManager& kryl, ProtocolCursor& cursor, KrylStatus_t& status) {
    enterCursorSection(kryl);
    // xvalue and itemidx are consumed here and their values dropped, so importKryl starts at
    // "locationtype". Status is shared, so a failure in these two reads shows in the check below
    // and in the caller's status.
    EXPECT_TRUE(kryl.getNext("xvalue", 4, "cursor", status));
    kryl.getDouble("xvalue", 4, status);
    EXPECT_TRUE(kryl.getNext("itemidx", 4, "cursor", status));
    kryl.getInt("itemidx", 4, status);
    EXPECT_EQ(status, KrylOk);
    // The result and the status importKryl leaves are what the tests judge.
    return cursor.importKryl(&kryl, status);
}

TEST(ProtocolCursorKryl, WritesTheTenKeysInOrderWithTheFileTexts) {
    // Item 1, 4 repetitions of 50 ms from 100 ms, in 3 sweeps.
    std::vector<Occurrence> sweep{{0, 0, 1, 0, 100}};
    // Fields are item, repetition, repetition count, loop index and duration. Repetition r of item
    // 1 spans 100 + 50r to 150 + 50r ms, so the fourth runs from 250 to 300.
    for (int r = 0; r < 4; ++r) {
        sweep.push_back({1, r, 4, 0, 50});
    }
    const auto line = timeLine(3, sweep);
    ProtocolCursor cursor(nullptr, nullptr, 0.0, 1);
    // Bound to item 1, repetition 1, sweep 1, all counted from 0. Under the Last choice the
    // written repetition index is "4" although the bound repetition is the second; sweep One keeps
    // sweep 1, written as "2".
    cursor.setSection(line->getSectionByItem(1, 1, 1), 0.0, ProtocolTypeEpisodic);
    P::repetitionCombo(cursor)->setCurrentIndex(ProtocolCursor::ChoiceLast);
    P::sweepCombo(cursor)->setCurrentIndex(ProtocolCursor::ChoiceOne);
    P::locationCombo(cursor)->setCurrentIndex(ProtocolCursor::LocationToEnd);
    // 300 ms minus 20.5 gives the written xvalue "279.5".
    P::delayBox(cursor)->setValue(20.5);
    P::triggerCombo(cursor)->setCurrentIndex(ProtocolCursor::TriggerFalling);
    // Takes the widget choices as the cursor's settings, as OK in the dialog does, before anything
    // is written.
    cursor.onAcceptPropertyDialog();

    KrylManager kryl;
    openCursorSection(kryl);
    KrylStatus_t status = KrylOk;
    EXPECT_TRUE(cursor.exportKryl(&kryl, status));
    // A successful export reports KrylValuesWritten, not KrylOk.
    EXPECT_EQ(status, KrylValuesWritten);
    // Last repetition (4th) of sweep 2: 250 to 300 ms, 20.5 ms before its end.
    EXPECT_EQ(keysOf(kryl), validKeys());
}

TEST(ProtocolCursorKryl, ReadingBackRestoresEveryStoredValue) {
    // Each variant is a full key set in export order. The third pairs repetitiontype "one" with
    // index "9" and is read by a cursor bound to no time line.
    const Keys variants[] = {
        validKeys(),
        {{"xvalue", "7"},
         {"itemidx", "0"},
         {"locationtype", "from start"},
         {"locationdelay", "7"},
         {"repetitiontype", "all"},
         {"repetitionidx", "1"},
         {"sweeptype", "last"},
         {"sweepidx", "3"},
         {"triggertype", "rising"},
         {"triggeridx", "1"}},
        {{"xvalue", "0"},
         {"itemidx", "2"},
         {"locationtype", "from start"},
         {"locationdelay", "0"},
         {"repetitiontype", "one"},
         {"repetitionidx", "9"},
         {"sweeptype", "all"},
         {"sweepidx", "1"},
         {"triggertype", "none"},
         {"triggeridx", "1"}},
    };
    for (const Keys& keys : variants) {
        // The trace names a case by its location and repetition texts, e.g. "to end/last".
        SCOPED_TRACE(keys.at(2).second.toStdString() + "/" + keys.at(4).second.toStdString());
        // Written by one cursor, read by a fresh one, written again: the same document.
        const auto source = documentWith(keys);
        // The stored xvalue is handed to the constructor as its third argument.
        ProtocolCursor cursor(nullptr, nullptr, keys.at(0).second.toDouble(), 1);
        KrylStatus_t status = KrylOk;
        ASSERT_TRUE(readBack(*source, cursor, status));

        const QStringList choices{"all", "last", "one"};
        // "to end" maps to 1 and "from start" to 0.
        EXPECT_EQ(cursor.getLocationType(), keys.at(2).second == "to end" ? 1 : 0);
        EXPECT_EQ(cursor.getLocationDelay(), keys.at(3).second.toDouble());
        // Types are compared as the text's place in all, last, one, so "last" is 1.
        EXPECT_EQ(cursor.getRepetitionType(), choices.indexOf(keys.at(4).second));
        // File indexes count from 1 and the cursor's from 0, so "4" reads as 3.
        EXPECT_EQ(cursor.getRepetitionIdx(), keys.at(5).second.toInt() - 1);
        EXPECT_EQ(cursor.getSweepType(), choices.indexOf(keys.at(6).second));
        EXPECT_EQ(cursor.getSweepIdx(), keys.at(7).second.toInt() - 1);
        EXPECT_EQ(cursor.getTriggerType(), QStringList({"none", "rising", "falling"}).indexOf(keys.at(8).second));
        EXPECT_EQ(cursor.getTriggerId(), keys.at(9).second.toInt() - 1);
        // The widgets show what was read.
        EXPECT_EQ(P::locationCombo(cursor)->currentIndex(), cursor.getLocationType());
        EXPECT_EQ(P::delayBox(cursor)->value(), cursor.getLocationDelay());
        EXPECT_EQ(P::repetitionCombo(cursor)->currentIndex(), cursor.getRepetitionType());
        EXPECT_EQ(P::repetitionBox(cursor)->value(), cursor.getRepetitionIdx() + 1);
        // The repetition box is enabled only for the One choice; the trigger box below is enabled
        // for any type but none.
        EXPECT_EQ(P::repetitionBox(cursor)->isEnabled(), cursor.getRepetitionType() == ProtocolCursor::ChoiceOne);
        EXPECT_EQ(P::sweepCombo(cursor)->currentIndex(), cursor.getSweepType());
        EXPECT_EQ(P::sweepBox(cursor)->value(), cursor.getSweepIdx() + 1);
        EXPECT_EQ(P::triggerCombo(cursor)->currentIndex(), cursor.getTriggerType());
        EXPECT_EQ(P::triggerBox(cursor)->value(), cursor.getTriggerId() + 1);
        EXPECT_EQ(P::triggerBox(cursor)->isEnabled(), cursor.getTriggerType() != ProtocolCursor::TriggerNone);

        // The item index comes from binding; the rest must write back unchanged.
        ProtocolCursor copy(nullptr, nullptr, 0.0, 1);
        // A second, unbound cursor reads the same source and then exports into an empty cursor
        // section.
        ASSERT_TRUE(readBack(*source, copy, status));
        KrylManager written;
        openCursorSection(written);
        ASSERT_TRUE(copy.exportKryl(&written, status));
        const Keys again = keysOf(written);
        // All ten keys come back. From position 2 on, each must match the source text exactly.
        ASSERT_EQ(again.size(), keys.size());
        for (int i = 2; i < keys.size(); ++i) {
            EXPECT_EQ(again.at(i), keys.at(i)) << keys.at(i).first.toStdString();
        }
    }
}

TEST(ProtocolCursorKryl, BadKeysFailWithAFormatError) {
    struct Case {
        const char* name;
        QString key;
        QString value; // empty: the key is left out
    };
    // Besides misspelt texts, "nan", a repetition number of 0 and negative numbers must all be
    // rejected as format errors.
    const Case cases[] = {
        {"trigger text in capitals", "triggertype", "Rising"},
        {"dialog text instead of the file text", "locationtype", "from item start"},
        {"repetition text outside its table", "repetitiontype", "All"},
        {"missing key", "sweeptype", ""},
        {"unreadable number", "sweepidx", "two"},
        {"unreadable delay", "locationdelay", "nan"},
        {"repetition number 0", "repetitionidx", "0"},
        {"negative trigger number", "triggeridx", "-1"},
        {"negative delay", "locationdelay", "-5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Keys keys;
        for (const auto& key : validKeys()) {
            // Other keys are copied unchanged. The named key is replaced in its own position or,
            // with an empty value, omitted.
            if (key.first != c.key) {
                keys << key;
            } else if (!c.value.isEmpty()) {
                keys << qMakePair(key.first, c.value);
            }
        }
        const auto kryl = documentWith(keys);
        ProtocolCursor cursor(nullptr, nullptr, 0.0, 1);
        KrylStatus_t status = KrylOk;
        EXPECT_FALSE(readBack(*kryl, cursor, status));
        EXPECT_EQ(status, KrylFormatError);
        // Nothing of a failed read is kept.
        EXPECT_EQ(cursor.getLocationType(), 0);
        EXPECT_EQ(cursor.getLocationDelay(), 0.0);
        EXPECT_EQ(cursor.getRepetitionType(), 0);
        EXPECT_EQ(cursor.getTriggerType(), 0);
        EXPECT_EQ(P::triggerCombo(cursor)->currentIndex(), 0);
    }
}

} // namespace
