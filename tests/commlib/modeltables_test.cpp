// The table checker that model tests use, on the two test models.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/compensationmodel.h"
#include "support/modeltables.h"
#include "support/twochannelmodel.h"

using ::testing::IsEmpty;
using ::testing::SizeIs;

TEST(ModelTablesTest, TestModelsAreConsistent) {
    EXPECT_THAT(ModelTables<TwoChannelModel>().switchProblems(), IsEmpty());
    ModelTables<CompensationModel> tables;
    EXPECT_THAT(tables.switchProblems(), IsEmpty());
    EXPECT_THAT(tables.compensationProblems(), IsEmpty());
}

namespace {
struct BrokenTables : ModelTables<CompensationModel> {
    BrokenTables() {
        compensationOptionNames[CompPipette] = {"only"}; // one option cannot drive its switch
        compensationOptionSwitches[CompPipette] = {1, 0x0400};
        assignCompensationSwitches({2}, {0x0001}, {CompPipette}, "1"); // word 2 + channel 1 is past the image
        compensationControls[ValueMembraneCapacitance].steps = 7;  // not what the range holds
        vcCurrentRangesArray.push_back({-1.0, 1.0, 1.0, dvkCommLib::UnitPfxNone, "A"}); // a range, no string
    }
};
} // namespace

TEST(ModelTablesTest, ReportsEachBrokenTable) {
    BrokenTables broken;
    EXPECT_THAT(broken.compensationProblems(), SizeIs(3));
    EXPECT_THAT(broken.switchProblems(), SizeIs(1));
}
