#ifndef TESTS_XVFB_STEPPROTOCOL_H
#define TESTS_XVFB_STEPPROTOCOL_H

// A voltage protocol of one 10 mV step whose duration steps from sweep to sweep, as a section
// of the lists' file: recordings whose sweep lengths a test works out from the protocol alone.
#include <QString>

#include <utility>

#include "kryllines.h"

struct StepProtocol {
    QString name;
    bool gapFree = false;
    int sweeps = 1;
    double firstMs = 0.0;
    // Added to the duration at each sweep.
    double stepMs = 0.0;
};

inline QString stepProtocolSection(const StepProtocol& p) {
    KrylLines k;
    k.open(1, "protocol");
    k.value(2, "name", p.name);
    k.value(2, "shortcutindex", -1);
    k.value(2, "type", p.gapFree ? QStringLiteral("Gap Free") : QStringLiteral("Episodic"));
    k.value(2, "vhold", 0);
    k.value(2, "vholdref", QStringLiteral("false"));
    k.value(2, "sweeps", p.sweeps);
    k.value(2, "currentrange", QStringLiteral("None"));
    k.value(2, "voltagerange", QStringLiteral("None"));
    k.value(2, "samplingrate", QStringLiteral("None"));
    k.open(2, "controls");
    k.close(2, "controls");
    k.open(2, "phases");
    k.open(3, "vsteptstep");
    for (const auto& [key, number] : {std::pair<const char*, double>{"v0", 10.0},
                                      {"v0ctrl", 0},
                                      {"vstep", 0},
                                      {"vstepctrl", 0},
                                      {"t0", p.firstMs},
                                      {"t0ctrl", 0},
                                      {"tstep", p.stepMs},
                                      {"tstepctrl", 0}}) {
        k.value(4, key, number);
    }
    k.value(4, "visible", QStringLiteral("true"));
    k.close(3, "vsteptstep");
    k.close(2, "phases");
    k.open(2, "cursors");
    k.close(2, "cursors");
    k.open(2, "analysis");
    k.close(2, "analysis");
    k.close(1, "protocol");
    return k.text();
}

#endif
