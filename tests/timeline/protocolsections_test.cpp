#include "handbuiltsections.h"
#include "protocolsections.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

int indexOf(const ProtocolSections& line, const ProtocolSection* section) {
    return section == nullptr ? -1 : line.getSections().indexOf(const_cast<ProtocolSection*>(section));
}

// Three sweeps of: item 0, item 1, item 2 in a loop of 3 repetitions, item 3 (6 sections each).
std::unique_ptr<ProtocolSections> threeSweeps() {
    auto line = std::make_unique<ProtocolSections>();
    for (int sweep = 0; sweep < 3; ++sweep) {
        appendSweep(*line, sweep, 3, {{0, 0, 1, 5}, {1, 0, 1, 5}, {2, 0, 3, 1}, {2, 1, 3, 1}, {2, 2, 3, 1}, {3, 0, 1, 5}});
    }
    return line;
}

TEST(ProtocolSectionsTest, LookupByItemFindsTheSectionOrTheEndOfThePreviousSweep) {
    const auto line = threeSweeps();
    struct Case {
        int item, repetition, sweep;
        int expected; // index in the list, -1 for none
    };
    const Case cases[] = {
        {-1, 0, 0, -1}, // nothing ends before the first sweep
        {-1, 0, 1, 5},  // last section of sweep 0
        {-1, 7, 2, 11}, // the repetition is not used
        {-1, 0, 3, 17}, // one past the last sweep: the last section
        {-1, 0, 4, -1},
        {2, 5, 0, -1},  // past the loop's 3 repetitions
        {2, 1, 1, 9},
        {0, 0, 2, 12},
        {3, 0, 2, 17},
        {4, 0, 0, -1},
        {0, 0, 3, -1},
    };
    for (const Case& c : cases) {
        const ProtocolSection* found = line->getSectionByItem(c.item, c.repetition, c.sweep);
        EXPECT_EQ(indexOf(*line, found), c.expected) << c.item << ", " << c.repetition << ", " << c.sweep;
        // A section answers the same lookups as its time line.
        EXPECT_EQ(line->getSections().first()->getSectionByItem(c.item, c.repetition, c.sweep), found);
    }
}

TEST(ProtocolSectionsTest, EmptyTimeLineAndLoneSectionFindNothing) {
    ProtocolSections line;
    EXPECT_EQ(line.getSectionByItem(-1, 0, 0), nullptr);
    EXPECT_EQ(line.getSectionByItem(-1, 0, 1), nullptr);
    EXPECT_EQ(line.getSectionByItem(0, 0, 0), nullptr);

    ProtocolSection lone;
    lone.start = 10;
    lone.end = 35;
    EXPECT_EQ(lone.getSectionByItem(0, 0, 0), nullptr);
    EXPECT_DOUBLE_EQ(lone.duration(), 25);
    EXPECT_DOUBLE_EQ(lone.minDuration(), 25);
}

TEST(ProtocolSectionsTest, AppendingSetsTheParent) {
    ProtocolSections line;
    auto* section = new ProtocolSection;
    line.appendSection(section);
    EXPECT_EQ(section->parent, &line);
}

TEST(ProtocolSectionsTest, RepeatedTupleFindsItsFirstSectionAlsoAfterMoreAppends) {
    ProtocolSections line;
    appendSweep(line, 0, 1, {{0, 0, 1, 5}, {1, 0, 1, 5}, {1, 0, 1, 5}});
    EXPECT_EQ(indexOf(line, line.getSectionByItem(1, 0, 0)), 1);
    appendSweep(line, 0, 1, {{1, 0, 1, 5}, {0, 0, 1, 5}, {2, 0, 1, 5}});
    EXPECT_EQ(indexOf(line, line.getSectionByItem(1, 0, 0)), 1);
    EXPECT_EQ(indexOf(line, line.getSectionByItem(0, 0, 0)), 0);
    EXPECT_EQ(indexOf(line, line.getSectionByItem(2, 0, 0)), 5);
    // The end of sweep 0 follows the last append.
    EXPECT_EQ(indexOf(line, line.getSectionByItem(-1, 0, 1)), 5);
}

struct MinDurationCase {
    const char* name;
    int sweeps;
    std::vector<std::vector<Occurrence>> perSweep;
    int item;
    double expected; // from every section of the item
};

TEST(ProtocolSectionsTest, MinDurationIsTheShorterExtremeOccurrence) {
    const MinDurationCase cases[] = {
        {"finite loop in one sweep", 1, {{{0, 0, 1, 7}, {2, 0, 3, 10}, {2, 1, 3, 20}, {2, 2, 3, 30}}}, 2, 10},
        {"finite loop, shortest last", 1, {{{2, 0, 3, 30}, {2, 1, 3, 20}, {2, 2, 3, 10}}}, 2, 10},
        {"infinite loop: the first occurrence", 1, {{{2, 0, 0, 30}, {2, 1, 0, 20}, {2, 2, 0, 10}}}, 2, 30},
        {"four sweeps", 4, {{{0, 0, 1, 3}, {1, 0, 1, 50}}, {{0, 0, 1, 3}, {1, 0, 1, 60}}, {{0, 0, 1, 3}, {1, 0, 1, 70}}, {{0, 0, 1, 3}, {1, 0, 1, 80}}}, 1, 50},
        {"four sweeps, shortest last", 4, {{{1, 0, 1, 80}}, {{1, 0, 1, 70}}, {{1, 0, 1, 60}}, {{1, 0, 1, 50}}}, 1, 50},
    };
    for (const MinDurationCase& c : cases) {
        ProtocolSections line;
        for (int sweep = 0; sweep < int(c.perSweep.size()); ++sweep) {
            appendSweep(line, sweep, c.sweeps, c.perSweep[sweep]);
        }
        for (const ProtocolSection* section : line.getSections()) {
            if (section->item == c.item) {
                EXPECT_DOUBLE_EQ(section->minDuration(), c.expected) << c.name << ", repetition " << section->repetition << ", sweep " << section->sweep;
            }
        }
    }
}

TEST(ProtocolSectionsTest, MinDurationWithAMissingOccurrenceIsTheSectionsOwnDuration) {
    // A partial time line: the loop says 3 repetitions, only two are there.
    ProtocolSections loop;
    appendSweep(loop, 0, 1, {{2, 0, 3, 40}, {2, 1, 3, 20}});
    EXPECT_DOUBLE_EQ(loop.getSections().at(0)->minDuration(), 40);
    EXPECT_DOUBLE_EQ(loop.getSections().at(1)->minDuration(), 20);

    // Four sweeps announced, the last one missing.
    ProtocolSections sweeps;
    appendSweep(sweeps, 0, 4, {{1, 0, 1, 50}});
    appendSweep(sweeps, 1, 4, {{1, 0, 1, 60}});
    EXPECT_DOUBLE_EQ(sweeps.getSections().at(1)->minDuration(), 60);
}

TEST(ProtocolSectionsTest, DeletingATimeLineDeletesItsSections) {
    // The sanitizer build reports any section left behind.
    auto line = threeSweeps();
    ASSERT_EQ(line->getSections().size(), 18);
    line.reset();
}

} // namespace
