#ifndef IVGRAPHRESULT_H
#define IVGRAPHRESULT_H

#include <string>
#include <vector>

// One analysis window: x the mean voltage, y the current, both in range units.
struct IvGraphPoint_t {
    double x;
    double y;
};

// The points of a run, one per analysis window in order, with their units. The scales turn a
// range unit into volts and amperes: 1000^(prefix index - 5). Unit texts are UTF-8.
struct IvGraphResult_t {
    std::vector<IvGraphPoint_t> points;
    std::string voltageUnitText;
    std::string currentUnitText;
    double voltageScale = 1.0;
    double currentScale = 1.0;
};

#endif
