/*
 * Tests the four lookups that find which protocol section a time falls in and how far into it.
 * Gap-free recordings run one time line through all sections, while episodic ones restart time at
 * 0 in each sweep. A builder turns spans into a ProtocolSections line, each row names a lookup
 * form with its expected section index and delay, and check runs every row against one line. The
 * delay starts at a sentinel, so a row can tell when a lookup leaves it unwritten.
 */
#include "protocolsections.h"
#include "protocoltimelookup.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

struct Span {
    int item;
    int repetition;
    int sweep;
    double start;
    double end;
};

// Sections are allocated and passed to appendSection in span order, which is the order indexOf
// later reports.
std::unique_ptr<ProtocolSections> timeLine(const std::vector<Span>& spans) {
    auto line = std::make_unique<ProtocolSections>();
    for (const Span& s : spans) {
        auto* section = new ProtocolSection;
        section->item = s.item;
        section->repetition = s.repetition;
        section->sweep = s.sweep;
        section->start = s.start;
        section->end = s.end;
        line->appendSection(section);
    }
    return line;
}

// Item 0, then items 1 and 2 repeated twice.
std::unique_ptr<ProtocolSections> gapfreeLine() {
    // Sections 1 and 3 share item 1, and 2 and 4 share item 2, which lets the five-argument lookup
    // tell repetitions apart.
    return timeLine({{0, 0, 0, 0, 10}, {1, 0, 0, 10, 15}, {2, 0, 0, 15, 22}, {1, 1, 0, 22, 27}, {2, 1, 0, 27, 34}});
}

// Two sweeps of items 0 and 1, each sweep timed from its own start.
std::unique_ptr<ProtocolSections> episodicLine() {
    // Both sweeps start at time 0, so one time picks a different section in each sweep.
    return timeLine({{0, 0, 0, 0, 10}, {1, 0, 0, 10, 20}, {0, 0, 1, 0, 15}, {1, 0, 1, 15, 30}});
}

enum Form { Gapfree3, Gapfree5, Episodic3, Episodic5 };

// A delay no lookup produces, used to show the delay was left alone.
constexpr double untouched = -123;
constexpr int none = -1;

struct LookupCase {
    const char* what;
    Form form;
    double t;
    int item, repetition, sweep;
    int expected; // index in the time line
    double delay;
};

// Calls the form a row names. Rows of the shorter forms leave item, repetition or sweep unused.
ProtocolSection* lookUp(const ProtocolSections* line, const LookupCase& c, double& delay) {
    switch (c.form) {
    case Gapfree3: return getGapfreeItemAtTime(line, c.t, delay);
    case Gapfree5: return getGapfreeItemAtTime(line, c.t, c.item, c.repetition, delay);
    case Episodic3: return getEpisodicItemAtTime(line, c.t, c.sweep, delay);
    case Episodic5: return getEpisodicItemAtTime(line, c.t, c.item, c.repetition, c.sweep, delay);
    }
    return nullptr;
}

void check(const ProtocolSections& line, const std::vector<LookupCase>& cases) {
    for (const LookupCase& c : cases) {
        double delay = untouched;
        const ProtocolSection* section = lookUp(&line, c, delay);
        // indexOf takes a non-const element pointer, hence the cast; a null result maps to none.
        const int index = section == nullptr ? none : line.getSections().indexOf(const_cast<ProtocolSection*>(section));
        EXPECT_EQ(index, c.expected) << c.what;
        EXPECT_DOUBLE_EQ(delay, c.delay) << c.what;
    }
}

TEST(ProtocolTimeLookupTest, GapfreeLookups) {
    // A time inside [start, end) gives its section and time - start, so 5 gives section 0 with 5,
    // and 10 is already section 1 with 0. Past the end gives the last section with its full length
    // 7; before 0 gives the first with 0. When the five-argument form lands in another item or
    // repetition, it answers the section before with that section's length: 16 falls in item 2 and
    // gives section 1 with 5. With no section before, it gives none.
    check(*gapfreeLine(), {
        {"inside the first section", Gapfree3, 5, 0, 0, 0, 0, 5},
        {"an end belongs to the next section", Gapfree3, 10, 0, 0, 0, 1, 0},
        {"exactly the last end", Gapfree3, 34, 0, 0, 0, 4, 7},
        {"past the end", Gapfree3, 100, 0, 0, 0, 4, 7},
        {"before the start", Gapfree3, -1, 0, 0, 0, 0, 0},
        {"the sweep is ignored", Gapfree3, 23, 0, 0, 7, 3, 1},
        {"own item and repetition", Gapfree5, 23, 1, 1, 0, 3, 1},
        {"another repetition: the end of the section before", Gapfree5, 23, 1, 0, 0, 2, 7},
        {"another item: the end of the section before", Gapfree5, 16, 1, 0, 0, 1, 5},
        {"another item in the first section: none", Gapfree5, 5, 3, 0, 0, none, untouched},
        {"past the end, any item", Gapfree5, 100, 3, 0, 0, 4, 7},
        {"before the start, any item", Gapfree5, -3, 3, 0, 0, 0, 0},
    });
}

TEST(ProtocolTimeLookupTest, EpisodicLookupsStayInTheirSweep) {
    // Lookups see only the requested sweep: 12 is 2 into sweep 0's second section but 12 into
    // sweep 1's first. A sweep past the last falls back to the very last section with its length
    // 15, and a negative sweep finds nothing. The section before may belong to the previous sweep:
    // item 1 at 5 in sweep 1 answers sweep 0's last section with 10.
    check(*episodicLine(), {
        {"sweep 0", Episodic3, 12, 0, 0, 0, 1, 2},
        {"same time, sweep 1", Episodic3, 12, 0, 0, 1, 2, 12},
        {"an end belongs to the next section", Episodic3, 15, 0, 0, 1, 3, 0},
        {"beyond sweep 0: its last section", Episodic3, 25, 0, 0, 0, 1, 10},
        {"beyond sweep 1: its last section", Episodic3, 40, 0, 0, 1, 3, 15},
        {"a sweep past the last: the last section", Episodic3, 5, 0, 0, 5, 3, 15},
        {"a sweep before the first: none", Episodic3, 5, 0, 0, -1, none, untouched},
        {"before the start of sweep 0", Episodic3, -1, 0, 0, 0, 0, 0},
        {"before the start of sweep 1: its first section", Episodic3, -1, 0, 0, 1, 2, 0},
        {"own item", Episodic5, 12, 0, 0, 1, 2, 12},
        {"another item: the end of the section before", Episodic5, 16, 0, 0, 1, 2, 15},
        {"another item in the first section: none", Episodic5, 5, 1, 0, 0, none, untouched},
        {"another item first in sweep 1: sweep 0's end", Episodic5, 5, 1, 0, 1, 1, 10},
        {"beyond sweep 0, any item", Episodic5, 25, 0, 0, 0, 1, 10},
        {"before the start of sweep 1, any item", Episodic5, -2, 1, 0, 1, 2, 0},
    });
}

TEST(ProtocolTimeLookupTest, NoTimeLineAnswersNoneAndLeavesTheDelay) {
    const ProtocolSections empty;
    // A null line and an empty one must both give null from every form without writing the delay.
    for (const ProtocolSections* line : {static_cast<const ProtocolSections*>(nullptr), &empty}) {
        for (const double t : {-1.0, 0.0, 5.0}) {
            double delay = untouched;
            EXPECT_EQ(getGapfreeItemAtTime(line, t, delay), nullptr);
            EXPECT_EQ(getGapfreeItemAtTime(line, t, 0, 0, delay), nullptr);
            EXPECT_EQ(getEpisodicItemAtTime(line, t, 0, delay), nullptr);
            EXPECT_EQ(getEpisodicItemAtTime(line, t, 0, 0, 0, delay), nullptr);
            EXPECT_EQ(delay, untouched);
        }
    }
}

} // namespace
