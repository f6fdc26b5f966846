#ifndef MEMBRANETESTASSESSMENT_H
#define MEMBRANETESTASSESSMENT_H

#include "measurement.h"
#include "membranetestresult.h"

#include <QString>

#include <array>
#include <optional>

// Modes of the membrane test view, as the mode combo's indices.
enum MembraneTestMode_t { ModeCellAttached = 0, ModeWholeCell = 1, ModeCompensatedValues = 2 };

// Which compensations are switched on for the channel of the analysis.
struct CompensationAnswers {
    bool pipetteCompensated;
    bool membraneCompensated;
    bool resistanceCompensated;
    bool resistanceCorrected;
    bool resistancePredicted;
};

// What the view knows of the amplifier when a result arrives; a missing part skips the
// reasons that need it.
struct MembraneTestConditions {
    std::optional<dvkCommLib::Measurement> currentRange; // voltage-clamp current range maximum
    std::optional<dvkCommLib::Measurement> samplingRate; // nominal
    std::optional<CompensationAnswers> compensations;
};

struct MembraneTestAssessment {
    QString reasons;            // "\n- ..." per reason, empty when the estimate looks sound
    std::array<bool, 3> rowsOk; // marking of value rows 0, 1, 2
};

extern const QString membraneTestReasonsHeader;

// Below a limit of the same unit, after bringing both to one prefix; false for other units
// and for NaN.
bool isBelowLimit(const dvkCommLib::Measurement& a, const dvkCommLib::Measurement& limit);

// The reasons why the result of the given mode may be inaccurate, and which rows to mark.
MembraneTestAssessment assessMembraneTest(int mode, const MembraneTestResult_t& res,
                                          const MembraneTestConditions& conditions);

enum CompensateDecision_t { CompensateNothing, CompensatePipette, CompensateMembrane };

// What the compensate button sends in a mode: only estimates that are numbers and not negative.
CompensateDecision_t compensateDecision(int mode, const dvkCommLib::Measurement& pipetteCapacitance,
                                        const dvkCommLib::Measurement& membraneCapacitance,
                                        const dvkCommLib::Measurement& accessResistance);

#endif
