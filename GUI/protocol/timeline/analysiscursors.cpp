/*
 * Each variant answers whether an occurrence (item, repetition, sweep) is one it marks and which
 * delay it uses there. A variant that matches every repetition or every sweep ignores that index
 * in checkTuple; those with one delay per repetition or per sweep index the delays by it, and all
 * others read delay 0.
 */
#include "analysiscursors.h"

bool AnalysisGapFreeCursor::checkTuple(int item, int repetition, int) const {
    return item == this->item && repetition == this->repetition;
}

int AnalysisGapFreeCursor::getSampleDelay(int, int) const {
    return sampleDelayAt(0);
}

bool AnalysisGapFreeAllRepsCursor::checkTuple(int item, int, int) const {
    return item == this->item;
}

int AnalysisGapFreeAllRepsCursor::getSampleDelay(int repetition, int) const {
    // Repetition 2 reads the third delay; a repetition past the delays gives 0.
    return sampleDelayAt(repetition);
}

bool AnalysisGapFreeInfRepsCursor::checkTuple(int item, int repetition, int) const {
    return item == this->item && repetition == this->repetition;
}

int AnalysisGapFreeInfRepsCursor::getSampleDelay(int, int) const {
    return sampleDelayAt(0);
}

bool AnalysisGapFreeInfAllRepsCursor::checkTuple(int item, int, int) const {
    return item == this->item;
}

int AnalysisGapFreeInfAllRepsCursor::getSampleDelay(int, int) const {
    // Every repetition of an infinite loop shares the first delay, unlike the finite
    // all-repetitions cursor.
    return sampleDelayAt(0);
}

bool AnalysisEpisodicCursor::checkTuple(int item, int repetition, int sweep) const {
    return item == this->item && repetition == this->repetition && sweep == this->sweep;
}

int AnalysisEpisodicCursor::getSampleDelay(int, int) const {
    return sampleDelayAt(0);
}

bool AnalysisEpisodicAllRepsCursor::checkTuple(int item, int, int sweep) const {
    return item == this->item && sweep == this->sweep;
}

int AnalysisEpisodicAllRepsCursor::getSampleDelay(int, int) const {
    // All repetitions in the sweep share one delay.
    return sampleDelayAt(0);
}

bool AnalysisEpisodicAllSweepsCursor::checkTuple(int item, int repetition, int) const {
    return item == this->item && repetition == this->repetition;
}

int AnalysisEpisodicAllSweepsCursor::getSampleDelay(int, int sweep) const {
    // The repetition is ignored here; the sweep picks the delay, so sweep 1 reads the second one.
    return sampleDelayAt(sweep);
}

bool AnalysisEpisodicAllRepsAllSweepsCursor::checkTuple(int item, int, int) const {
    return item == this->item;
}

int AnalysisEpisodicAllRepsAllSweepsCursor::getSampleDelay(int, int sweep) const {
    return sampleDelayAt(sweep);
}
