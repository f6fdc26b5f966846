#ifndef PROTOCOLWIDGETPARTS_H
#define PROTOCOLWIDGETPARTS_H

#include "protocolwidget.h"

// The parts a concrete protocol joins: a clamp part (holding label and unit, range indices)
// and a delivery part (row icon, analysis cursor family, durations and time-line lookup).

class VoltageProtocolWidget : public virtual ProtocolWidget {
public:
    VoltageProtocolWidget();

    void setStimulusRangeIndex(int index) override;
    int getStimulusRangeIndex() const override;
    int getCurrentRangeIndex() const override;
    int getVoltageRangeIndex() const override;
};

class CurrentProtocolWidget : public virtual ProtocolWidget {
public:
    CurrentProtocolWidget();

    void setStimulusRangeIndex(int index) override;
    int getStimulusRangeIndex() const override;
    int getCurrentRangeIndex() const override;
    int getVoltageRangeIndex() const override;
};

class GapfreeProtocolWidget : public virtual ProtocolWidget {
public:
    GapfreeProtocolWidget();

    // Cursor types 0 to 3.
    void setAnalysisCursors() override;
    double getTotalDuration() const override;
    ProtocolSection* getItemAtTime(double t, int sweep, double& delay) const override;
    ProtocolSection* getItemAtTime(double t, int item, int repetition, int sweep, double& delay) const override;
};

class EpisodicProtocolWidget : public virtual ProtocolWidget {
public:
    EpisodicProtocolWidget();

    // Cursor types 4 to 7.
    void setAnalysisCursors() override;
    // Each item at its longest sweep.
    double getTotalDuration() const override;
    ProtocolSection* getItemAtTime(double t, int sweep, double& delay) const override;
    ProtocolSection* getItemAtTime(double t, int item, int repetition, int sweep, double& delay) const override;

};

// Copies, in order, of the cursors whose type lies in [first, last], each in the class its
// type names; new objects.
AnalysisCursors copyAnalysisCursorFamily(const AnalysisCursors& pushed, AnalysisCursorType_t first,
                                         AnalysisCursorType_t last);

#endif
