/*
 * Tests the two functions that judge a membrane test result, each driven by a table of named
 * cases. assessMembraneTest returns the warning reasons text and which of three value rows are
 * fine. compensateDecision picks what a compensate press may send. The reason strings are matched
 * exactly, and when several apply they are concatenated in a fixed order. Mode 0 is cell attached,
 * 1 is whole cell and 2 is compensated values, as the case names show.
 */
#include "membranetestassessment.h"

#include "qstringprinter.h"
#include "viewtestvalues.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// Each reason starts with a newline so that reasons can be appended one after another under a
// header.
const QString lowCapacitance = "\n- low membrane capacitance estimated.\n  Probably not yet in whole cell";
const QString lowRange = "\n- low current range may cause front-end\n  saturation";
const QString lowRate = "\n- low sampling rate for current peaks";
const QString pipetteOn = "\n- active pipette compensation affects\n  current traces";
const QString membraneOn = "\n- active membrane compensation affects\n  current traces";
const QString resistanceOn = "\n- active resistance compensation affects\n  current traces";

const CompensationAnswers allOff{false, false, false, false, false};
const CompensationAnswers pipetteOnly{true, false, false, false, false};

// Takes the answers by value and sets only the flag named by the pointer to member, leaving the
// caller's copy untouched.
CompensationAnswers with(CompensationAnswers a, bool CompensationAnswers::*flag) {
    a.*flag = true;
    return a;
}

MembraneTestConditions conditions(double rangeMax, int rangePrefix, double rate, int ratePrefix,
                                  std::optional<CompensationAnswers> compensations) {
    // The range is built with unit A and the rate with unit Hz. A case using other units shows
    // that the assessment tests neither then.
    return {dvkCommLib::Measurement{rangeMax, rangePrefix, "A"}, dvkCommLib::Measurement{rate, ratePrefix, "Hz"},
            compensations};
}

// 200 nA range, 20 kHz: neither test holds.
MembraneTestConditions sound(std::optional<CompensationAnswers> compensations) {
    return conditions(200, 2, 20, 6, compensations);
}

// A healthy cell-attached and whole-cell result.
const MembraneTestResult_t good{2e9, 5e6, 1e9, 20e-12};

struct Case {
    const char* name;
    int mode;
    MembraneTestResult_t result;
    MembraneTestConditions conditions;
    QString reasons;
    // Expected ok flag for each of the three value rows.
    std::array<bool, 3> rowsOk;
};

TEST(MembraneTestAssessment, ReasonsAndMarkings) {
    // Each variant of good changes one field: total resistance is low or NaN, or capacitance is
    // below, at, or NaN against the 2 pF boundary.
    MembraneTestResult_t lowRt = good;
    lowRt.totalResistance = 1e8;
    MembraneTestResult_t nanRt = good;
    nanRt.totalResistance = nan;
    MembraneTestResult_t smallCm = good;
    smallCm.membraneCapacitance = 1e-12;
    MembraneTestResult_t nanCm = good;
    nanCm.membraneCapacitance = nan;
    MembraneTestResult_t edgeCm = good;
    edgeCm.membraneCapacitance = 2e-12;

    // In cell attached, a low range or any resistance compensation marks rows 0 and 1, every other
    // reason marks only row 1, and row 2 stays ok. In whole cell any reason marks all three rows.
    // Limits hold after unit scaling and the boundary counts as not low: 15 nA and 15000 pA pass,
    // while 14999 pA and 0.01 uA fail. A NaN resistance or range gives no reason, but a NaN
    // whole-cell capacitance does. Empty conditions test nothing, and mode 2 tests nothing at all.
    const Case cases[] = {
        {"cell attached, all sound", 0, good, sound(allOff), "", {true, true, true}},
        {"cell attached, low resistance marks row 1 only", 0, lowRt, sound(allOff), lowResistance, {true, false, true}},
        {"cell attached, NaN resistance is no reason", 0, nanRt, sound(allOff), "", {true, true, true}},
        {"cell attached, 2 nA range marks both", 0, good, conditions(2, 2, 20, 6, allOff), lowRange, {false, false, true}},
        {"cell attached, exactly 15 nA is not low", 0, good, conditions(15, 2, 20, 6, allOff), "", {true, true, true}},
        {"cell attached, 15000 pA is not low", 0, good, conditions(15000, 1, 20, 6, allOff), "", {true, true, true}},
        {"cell attached, 14999 pA is low", 0, good, conditions(14999, 1, 20, 6, allOff), lowRange, {false, false, true}},
        {"cell attached, 0.01 uA is low", 0, good, conditions(0.01, 3, 20, 6, allOff), lowRange, {false, false, true}},
        {"cell attached, 5 kHz", 0, good, conditions(200, 2, 5, 6, allOff), lowRate, {true, false, true}},
        {"cell attached, 8 kHz is not low", 0, good, conditions(200, 2, 8, 6, allOff), "", {true, true, true}},
        {"cell attached, 7999 Hz is low", 0, good, conditions(200, 2, 7999, 5, allOff), lowRate, {true, false, true}},
        {"cell attached, other units give no test", 0, good,
         {dvkCommLib::Measurement{1, 2, "V"}, dvkCommLib::Measurement{1, 6, "s"}, allOff}, "", {true, true, true}},
        {"cell attached, NaN range is no reason", 0, good, conditions(nan, 2, nan, 6, allOff), "", {true, true, true}},
        {"cell attached, pipette on", 0, good, sound(pipetteOnly), pipetteOn, {true, false, true}},
        {"cell attached, membrane on", 0, good, sound(with(allOff, &CompensationAnswers::membraneCompensated)),
         membraneOn, {true, false, true}},
        {"cell attached, resistance compensated", 0, good,
         sound(with(allOff, &CompensationAnswers::resistanceCompensated)), resistanceOn, {false, false, true}},
        {"cell attached, resistance correction alone", 0, good,
         sound(with(allOff, &CompensationAnswers::resistanceCorrected)), resistanceOn, {false, false, true}},
        {"cell attached, resistance prediction alone", 0, good,
         sound(with(allOff, &CompensationAnswers::resistancePredicted)), resistanceOn, {false, false, true}},
        {"cell attached, everything at once, in order", 0, lowRt,
         conditions(2, 2, 5, 6, CompensationAnswers{true, true, false, true, false}),
         lowResistance + lowRange + lowRate + pipetteOn + membraneOn + resistanceOn, {false, false, true}},
        {"cell attached, no controls status and no panel", 0, good, {}, "", {true, true, true}},
        {"cell attached, no panel still tests the range", 0, good, conditions(2, 2, 20, 6, std::nullopt), lowRange,
         {false, false, true}},

        {"whole cell, all sound", 1, good, sound(pipetteOnly), "", {true, true, true}},
        {"whole cell, small capacitance", 1, smallCm, sound(pipetteOnly), lowCapacitance, {false, false, false}},
        {"whole cell, NaN capacitance", 1, nanCm, sound(pipetteOnly), lowCapacitance, {false, false, false}},
        {"whole cell, exactly 2 pF is not low", 1, edgeCm, sound(pipetteOnly), "", {true, true, true}},
        {"whole cell, pipette off asks to compensate it", 1, good, sound(allOff), pipetteOff, {false, false, false}},
        {"whole cell, 2 nA range", 1, good, conditions(2, 2, 20, 6, pipetteOnly), lowRange, {false, false, false}},
        {"whole cell, 5 kHz", 1, good, conditions(200, 2, 5, 6, pipetteOnly), lowRate, {false, false, false}},
        {"whole cell, membrane on", 1, good, sound(with(pipetteOnly, &CompensationAnswers::membraneCompensated)),
         membraneOn, {false, false, false}},
        {"whole cell, resistance compensated", 1, good,
         sound(with(pipetteOnly, &CompensationAnswers::resistanceCompensated)), resistanceOn, {false, false, false}},
        {"whole cell, correction alone is no reason", 1, good,
         sound(with(pipetteOnly, &CompensationAnswers::resistanceCorrected)), "", {true, true, true}},
        {"whole cell, prediction alone is no reason", 1, good,
         sound(with(pipetteOnly, &CompensationAnswers::resistancePredicted)), "", {true, true, true}},
        {"whole cell, everything at once, in order", 1, nanCm,
         conditions(2, 2, 5, 6, CompensationAnswers{false, true, true, true, true}),
         lowCapacitance + lowRange + lowRate + pipetteOff + membraneOn + resistanceOn, {false, false, false}},
        {"whole cell, no panel: no pipette reason", 1, good, sound(std::nullopt), "", {true, true, true}},

        {"compensated values, nothing tested", 2, lowRt, conditions(2, 2, 5, 6, allOff), "", {true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case is assessed on its own, and both the exact reasons text and all three row
        // flags must match.
        const MembraneTestAssessment a = assessMembraneTest(c.mode, c.result, c.conditions);
        EXPECT_EQ(a.reasons, c.reasons);
        EXPECT_EQ(a.rowsOk, c.rowsOk);
    }
}

TEST(MembraneTestAssessment, CompensateDecision) {
    // Shared inputs: a valid, a NaN and a negative capacitance, plus a valid and a zero
    // resistance.
    const dvkCommLib::Measurement f{2e-12, 5, "F"};
    const dvkCommLib::Measurement r{5e6, 5, "\xCE\xA9"};
    const dvkCommLib::Measurement nanF{nan, 5, "F"};
    const dvkCommLib::Measurement negF{-1e-12, 5, "F"};
    const dvkCommLib::Measurement zeroR{0, 5, "\xCE\xA9"};
    // Mode 0 looks only at cp, so a NaN cm or ra does not stop it. Mode 1 needs both cm and ra.
    // Zero may be sent but NaN or negative may not, and mode 2 never sends.
    const struct {
        const char* name;
        int mode;
        dvkCommLib::Measurement cp, cm, ra;
        CompensateDecision_t expected;
    } cases[] = {
        {"pipette", 0, f, nanF, nanF, CompensatePipette},
        {"pipette NaN", 0, nanF, f, r, CompensateNothing},
        {"pipette negative", 0, negF, f, r, CompensateNothing},
        {"pipette zero is sent", 0, {0, 5, "F"}, nanF, nanF, CompensatePipette},
        {"membrane", 1, nanF, f, r, CompensateMembrane},
        {"membrane zero resistance is sent", 1, nanF, f, zeroR, CompensateMembrane},
        {"membrane NaN capacitance", 1, f, nanF, r, CompensateNothing},
        {"membrane negative capacitance", 1, f, negF, r, CompensateNothing},
        {"membrane NaN resistance", 1, f, f, {nan, 5, "\xCE\xA9"}, CompensateNothing},
        {"membrane negative resistance", 1, f, f, {-5, 5, "\xCE\xA9"}, CompensateNothing},
        {"compensated values", 2, f, f, r, CompensateNothing},
    };
    for (const auto& c : cases) {
        // The case name is streamed into the failure message instead of using SCOPED_TRACE.
        EXPECT_EQ(compensateDecision(c.mode, c.cp, c.cm, c.ra), c.expected) << c.name;
    }
}

} // namespace
