// The nine analysis kinds: their ordering checks and messages, their row texts, and the I/V
// graph's interval count from its box and from files.
#include <QSpinBox>

#include "cursorbench.h"
#include "itemfilefixture.h"

namespace {

class AnalysisKindsTest : public ItemFileFixture {
protected:
    // release hands the item over to the analysis pointer. The type ids passed here are all
    // analysis kinds, so the cast finds an analysis item.
    static std::unique_ptr<ProtocolDropAnalysisItem> makeAnalysis(int type) {
        auto item = makeItem(lib, type, 0);
        return std::unique_ptr<ProtocolDropAnalysisItem>(dynamic_cast<ProtocolDropAnalysisItem*>(item.release()));
    }

    // The item with the bench's cursors and these choices, refreshed as the list refreshes it.
    std::unique_ptr<ProtocolDropAnalysisItem> chosen(int type, std::initializer_list<int> numbers) {
        // Accepting the panel refreshes the row's text and tooltip from the choices; these are
        // what the tests read.
        auto item = makeAnalysis(type);
        item->addCursors(&bench.cursors);
        chooseCursors(item.get(), numbers);
        item->onAcceptPropertyDialog();
        return item;
    }

    // The interval count box sits at row 1, column 2 of the panel grid. qobject_cast gives null if
    // a different widget is there, and the tests check for that.
    static QSpinBox* intervalsBox(ProtocolDropAnalysisItem* item) {
        return qobject_cast<QSpinBox*>(DropItemProbe::grid(item)->itemAtPosition(1, 2)->widget());
    }

    // Cursors 1 to 8 on items 0 to 7 in order; cursor 9 in the 4-pass loop, cursor 10 in the
    // 3-pass loop after it.
    void SetUp() override { bench.addCursorsOn({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}); }

    CursorBench bench;
};

// These kinds take one pair of cursors. 1137 and 1138 take two pairs, and 1139 takes as many pairs
// as its interval box sets.
const int twoPointKinds[] = {1134, 1135, 1136, 1140, 1141, 1142};

// The row text on an order failure names the cursors in the order they were chosen, across two
// lines.
QString precedenceText(int a, int b) {
    return QStringLiteral("Cursor %1 must\nprecede cursor %2").arg(a).arg(b);
}

QString loopsText(int a, int b) {
    return QStringLiteral("Cursors %1 and %2\nmust execute the same loops").arg(a).arg(b);
}

} // namespace

// The cursors are indexed from 0, so c[9] is cursor 10. This check confirms the layout the later
// cases rely on: cursor 10 comes after cursor 2 but runs in a different loop from cursor 2, and
// from cursor 9.
TEST_F(AnalysisKindsTest, BenchCursorsOrderAndLoopsAsTheCasesNeed) {
    auto& c = bench.cursors;
    EXPECT_TRUE(c[0]->precedes(c[2]));
    EXPECT_FALSE(c[2]->precedes(c[0]));
    EXPECT_TRUE(c[0]->sameRepetitions(c[1]));
    EXPECT_TRUE(c[1]->precedes(c[9]));
    EXPECT_FALSE(c[1]->sameRepetitions(c[9]));
    EXPECT_FALSE(c[8]->sameRepetitions(c[9]));
}

// The summary prints one line per pair, e.g. "V0: cursors 1-2" then "V1: cursors 3-4". The stale
// tooltip checks that accepting a valid choice clears it. Equal cursors, as in {4, 4} and {9, 9},
// are accepted as a valid pair.
TEST_F(AnalysisKindsTest, ValidChoicesShowTheKindsSummary) {
    const struct {
        int type;
        std::initializer_list<int> numbers;
        const char* text;
    } cases[] = {
        {1134, {1, 2}, "H0: cursors 1-2"},
        {1135, {2, 5}, "I0: cursors 2-5"},
        {1136, {3, 4}, "I0: cursors 3-4"},
        {1137, {1, 2, 3, 4}, "V0: cursors 1-2\nV1: cursors 3-4"},
        {1138, {2, 3, 6, 8}, "V0: cursors 2-3\nV1: cursors 6-8"},
        {1140, {1, 8}, "I0: cursors 1-8"},
        {1141, {4, 4}, "I0: cursors 4-4"},
        {1142, {9, 9}, "I0: cursors 9-9"},
        {1139, {1, 2}, "I0: cursors 1-2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        auto item = chosen(c.type, c.numbers);
        item->setToolTip(QStringLiteral("stale"));
        item->onAcceptPropertyDialog();
        EXPECT_EQ(item->text(), QString::fromUtf8(c.text));
        EXPECT_EQ(item->toolTip(), QString());
        EXPECT_EQ(item->onCheckCursorsValidity(), QStringLiteral("OK"));
    }
}

// {3, 1} is out of order, because cursor 3 does not precede cursor 1. {1, 10} is in order, but its
// two cursors run in different loops. Each failure gets its own row text and tooltip.
TEST_F(AnalysisKindsTest, TwoPointKindsNameTheCursorsOutOfOrderOrLoops) {
    for (int type : twoPointKinds) {
        SCOPED_TRACE(type);
        auto reversed = chosen(type, {3, 1});
        EXPECT_EQ(reversed->text(), precedenceText(3, 1));
        EXPECT_EQ(reversed->toolTip(), QString::fromUtf8(precedenceTip));

        auto loops = chosen(type, {1, 10});
        EXPECT_EQ(loops->text(), loopsText(1, 10));
        EXPECT_EQ(loops->toolTip(), QString::fromUtf8(loopsTip));
    }
}

TEST_F(AnalysisKindsTest, FourPointKindsTestEveryOrderBeforeAnyLoops) {
    const struct {
        const char* name;
        std::initializer_list<int> numbers;
        QString text;
        const char* tip;
    } cases[] = {
        // Time points 2 and 3 out of order, 3 and 4 in different loops.
        {"order 2-3 before loops 3-4", {1, 3, 2, 10}, precedenceText(3, 2), precedenceTip},
        // 1 and 2 in different loops, 3 and 4 out of order.
        {"order 3-4 before loops 1-2", {8, 9, 10, 2}, precedenceText(10, 2), precedenceTip},
        {"loops 1-2", {1, 9, 10, 10}, loopsText(1, 9), loopsTip},
        {"loops 3-4", {1, 2, 3, 10}, loopsText(3, 10), loopsTip},
    };
    // The cases show that the order of every neighbouring pair is checked before any loop check.
    // In {8, 9, 10, 2}, cursors 8 and 9 run in different loops, but the order failure of 10 before
    // 2 is the one reported. In {1, 9, 10, 10}, every pair is in order, so the first loop failure,
    // 1 and 9, is the one named.
    for (int type : {1137, 1138}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::to_string(type) + " " + c.name);
            auto item = chosen(type, c.numbers);
            EXPECT_EQ(item->text(), c.text);
            EXPECT_EQ(item->toolTip(), QString::fromUtf8(c.tip));
        }
    }
}

// With four time points, {1, 3, 2, 4} fails on 3 before 2, which spans the end of the first
// interval and the start of the second. So the order check crosses interval boundaries. {1, 2, 3,
// 10} fails on loops inside the second interval. Six time points, with the last pair 5 and 8, all
// pass.
TEST_F(AnalysisKindsTest, IvGraphTestsNeighbouringTimePointsOfAllIntervals) {
    auto item = makeAnalysis(1139);
    item->addCursors(&bench.cursors);
    item->updateTimePointsNum(4);
    // The second interval starts before the first one ends.
    chooseCursors(item.get(), {1, 3, 2, 4});
    item->onAcceptPropertyDialog();
    EXPECT_EQ(item->text(), precedenceText(3, 2));
    EXPECT_EQ(item->toolTip(), QString::fromUtf8(precedenceTip));

    chooseCursors(item.get(), {1, 2, 3, 10});
    item->onAcceptPropertyDialog();
    EXPECT_EQ(item->text(), loopsText(3, 10));

    item->updateTimePointsNum(6);
    chooseCursors(item.get(), {1, 2, 3, 4, 5, 8});
    item->onAcceptPropertyDialog();
    EXPECT_EQ(item->text(), QStringLiteral("I0: cursors 1-2\nI1: cursors 3-4\nI2: cursors 5-8"));
    EXPECT_EQ(item->toolTip(), QString());
}

// The box counts intervals from 1 to 8, and each interval holds two time points. Time point k sits
// in grid row k + 1, so setting 3 intervals adds points 3 to 6 in rows 4 to 7. The new points
// start at index 0, which gives the "Cursors not set" text. Going down to 2 intervals removes rows
// 6 and 7 and keeps the first four choices.
TEST_F(AnalysisKindsTest, IvGraphIntervalBoxAddsAndRemovesTimePointsInPairs) {
    auto item = makeAnalysis(1139);
    item->addCursors(&bench.cursors);
    QSpinBox* box = intervalsBox(item.get());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->minimum(), 1);
    EXPECT_EQ(box->maximum(), 8);
    EXPECT_EQ(box->value(), 1);
    QGridLayout* grid = DropItemProbe::grid(item.get());
    EXPECT_EQ(qobject_cast<QLabel*>(grid->itemAtPosition(1, 0)->widget())->text(), QStringLiteral("Intervals #"));
    chooseCursors(item.get(), {1, 2});
    item->onAcceptPropertyDialog();

    box->setValue(3);
    ASSERT_EQ(item->getTimePointsNum(), 6);
    for (int k = 3; k <= 6; ++k) {
        SCOPED_TRACE(k);
        ProtocolDropAnalysisItemParam* timePoint = item->getTimePoint(k - 1);
        EXPECT_EQ(grid->itemAtPosition(k + 1, 0)->widget(), timePoint->getNameWidget());
        EXPECT_EQ(timePoint->getNameWidget()->text(), QStringLiteral("Time point %1").arg(k));
        EXPECT_EQ(grid->itemAtPosition(k + 1, 2)->widget(), timePoint->getTimePointWidget());
        // Each time point box holds one entry more than there are cursors.
        EXPECT_EQ(timePoint->getTimePointWidget()->count(), bench.cursors.size() + 1);
        EXPECT_EQ(timePoint->getTimePointWidget()->currentIndex(), 0);
    }
    EXPECT_EQ(item->text(), QStringLiteral("Cursors not set"));
    EXPECT_EQ(item->getCursorMapping().size(), 6);

    chooseCursors(item.get(), {1, 2, 3, 4, 5, 6});
    box->setValue(2);
    EXPECT_EQ(item->getTimePointsNum(), 4);
    EXPECT_EQ(grid->itemAtPosition(6, 0), nullptr);
    EXPECT_EQ(grid->itemAtPosition(7, 2), nullptr);
    EXPECT_EQ(choices(item.get()), QVector<int>({1, 2, 3, 4}));
    EXPECT_EQ(item->text(), QStringLiteral("I0: cursors 1-2\nI1: cursors 3-4"));
}

// The stored count is capped at 16: both 20 and 2147483647 give 16. A stored 7 gives 6, while 3
// stays 3. -1 with two timepoint keys gives 2. The box shows the count halved, but never below 1:
// 3 shows 1 and 0 shows 1. The grid keeps 18 rows whatever the count.
TEST_F(AnalysisKindsTest, IvGraphCountsReadFromAFile) {
    const struct {
        const char* stored;
        int storedChoices;
        int count;
        int intervals;
    } cases[] = {
        {"20", 20, 16, 8},  {"7", 7, 6, 3},   {"3", 3, 3, 1},           {"4", 4, 4, 2},
        {"0", 0, 0, 1},     {"-1", 2, 2, 1},  {"2147483647", 16, 16, 8}, {"16", 16, 16, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        auto item = makeAnalysis(1139);
        item->addCursors(&bench.cursors);
        std::vector<KeyValue> keys{{"timepointsnum", c.stored}};
        for (int i = 0; i < c.storedChoices; ++i) {
            keys.push_back({"timepoint", QString::number(i + 1)});
        }
        KrylStatus_t status = KrylOk;
        ASSERT_TRUE(importKeys(item.get(), keys, status));
        EXPECT_EQ(item->getTimePointsNum(), c.count);
        EXPECT_EQ(DropItemProbe::grid(item.get())->rowCount(), 18);
        EXPECT_EQ(intervalsBox(item.get())->value(), c.intervals);
        EXPECT_EQ(item->getCursorMapping().size(), c.count);
    }
}

// With three time points, only the first pair makes an interval line; the third point does not
// appear in the summary. With none, the text and tooltip are empty and the validity check still
// answers "OK".
TEST_F(AnalysisKindsTest, IvGraphOddAndEmptyCounts) {
    auto three = makeAnalysis(1139);
    three->addCursors(&bench.cursors);
    KrylStatus_t status = KrylOk;
    ASSERT_TRUE(importKeys(three.get(),
                           {{"timepointsnum", "3"}, {"timepoint", "1"}, {"timepoint", "2"}, {"timepoint", "3"}},
                           status));
    EXPECT_EQ(three->text(), QStringLiteral("I0: cursors 1-2"));

    auto none = makeAnalysis(1139);
    none->addCursors(&bench.cursors);
    ASSERT_TRUE(importKeys(none.get(), {{"timepointsnum", "0"}}, status));
    EXPECT_EQ(none->text(), QString());
    EXPECT_EQ(none->toolTip(), QString());
    EXPECT_EQ(none->onCheckCursorsValidity(), QStringLiteral("OK"));
}

// This fixed kind ignores the stored count of 6 and keeps 4; the four timepoint keys fill its two
// pairs.
TEST_F(AnalysisKindsTest, FixedKindsKeepTheirCountFromAFile) {
    auto item = makeAnalysis(1137);
    item->addCursors(&bench.cursors);
    KrylStatus_t status = KrylOk;
    ASSERT_TRUE(importKeys(item.get(),
                           {{"timepointsnum", "6"},
                            {"timepoint", "1"},
                            {"timepoint", "2"},
                            {"timepoint", "3"},
                            {"timepoint", "4"}},
                           status));
    EXPECT_EQ(item->getTimePointsNum(), 4);
    EXPECT_EQ(item->text(), QStringLiteral("V0: cursors 1-2\nV1: cursors 3-4"));
}
