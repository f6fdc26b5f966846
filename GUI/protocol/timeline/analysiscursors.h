#ifndef ANALYSISCURSORS_H
#define ANALYSISCURSORS_H

#include "analysiscursor.h"

// The eight variants differ only in the indices they match and the delay they answer.
// Gap-free cursors never look at the sweep.

// One repetition of a finite loop.
class AnalysisGapFreeCursor final : public AnalysisCursor {
public:
    using AnalysisCursor::AnalysisCursor;
    bool checkTuple(int item, int repetition, int sweep) const override;
    int getSampleDelay(int repetition, int sweep) const override;
};

// All repetitions of a finite loop; one delay per repetition.
class AnalysisGapFreeAllRepsCursor final : public AnalysisCursor {
public:
    using AnalysisCursor::AnalysisCursor;
    bool checkTuple(int item, int repetition, int sweep) const override;
    int getSampleDelay(int repetition, int sweep) const override;
};

// One repetition of an infinite loop.
class AnalysisGapFreeInfRepsCursor final : public AnalysisCursor {
public:
    using AnalysisCursor::AnalysisCursor;
    bool checkTuple(int item, int repetition, int sweep) const override;
    int getSampleDelay(int repetition, int sweep) const override;
};

// All repetitions of an infinite loop.
class AnalysisGapFreeInfAllRepsCursor final : public AnalysisCursor {
public:
    using AnalysisCursor::AnalysisCursor;
    bool checkTuple(int item, int repetition, int sweep) const override;
    int getSampleDelay(int repetition, int sweep) const override;
};

// One repetition in one sweep.
class AnalysisEpisodicCursor final : public AnalysisCursor {
public:
    using AnalysisCursor::AnalysisCursor;
    bool checkTuple(int item, int repetition, int sweep) const override;
    int getSampleDelay(int repetition, int sweep) const override;
};

// All repetitions in one sweep.
class AnalysisEpisodicAllRepsCursor final : public AnalysisCursor {
public:
    using AnalysisCursor::AnalysisCursor;
    bool checkTuple(int item, int repetition, int sweep) const override;
    int getSampleDelay(int repetition, int sweep) const override;
};

// One repetition in all sweeps; one delay per sweep.
class AnalysisEpisodicAllSweepsCursor final : public AnalysisCursor {
public:
    using AnalysisCursor::AnalysisCursor;
    bool checkTuple(int item, int repetition, int sweep) const override;
    int getSampleDelay(int repetition, int sweep) const override;
};

// All repetitions in all sweeps; one delay per sweep.
class AnalysisEpisodicAllRepsAllSweepsCursor final : public AnalysisCursor {
public:
    using AnalysisCursor::AnalysisCursor;
    bool checkTuple(int item, int repetition, int sweep) const override;
    int getSampleDelay(int repetition, int sweep) const override;
};

#endif
