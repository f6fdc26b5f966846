#ifndef HISTOGRAMRESULT_H
#define HISTOGRAMRESULT_H

#include <string>
#include <vector>

// Sample counts of the selected current and voltage channel in equal bins spanning the applied
// ranges, summed over the windows of a run. Bin i of a kind covers
// [minimum + i * width, minimum + (i + 1) * width), in range units. Unit texts are UTF-8, the
// prefix text then the unit (" V" when the range has no prefix).
struct HistogramResult_t {
    int bins = 0;
    double currentMinimum = 0.0;
    double currentBinWidth = 0.0;
    std::vector<int> currentCounts;
    std::string currentUnitText;
    int currentPrefix = 5;
    double voltageMinimum = 0.0;
    double voltageBinWidth = 0.0;
    std::vector<int> voltageCounts;
    std::string voltageUnitText;
    int voltagePrefix = 5;
};

#endif
