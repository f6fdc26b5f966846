#ifndef PROTOCOLEDITORPARTS_H
#define PROTOCOLEDITORPARTS_H

#include "protocoleditor.h"

// The parts a concrete editor joins: a clamp part (holding level, ranges, control and
// analysis columns) and a delivery part (items column). They work on the ProtocolEditor that
// the concrete editor has built and add no members.

// Voltage clamp: the stimulus is the voltage range; the current range may be left alone.
class VoltageProtocolEditor : public virtual ProtocolEditor {
public:
    VoltageProtocolEditor();

    int getCurrentRangeIndex() const override;
    QComboBox* getCurrentRangeEdit() const override;
    int getVoltageRangeIndex() const override;
    QComboBox* getVoltageRangeEdit() const override;
    void setHoldingRange() override;
    void stimulusRangeSelected(int rangeIdx) override;
};

// Current clamp: the stimulus is the current range; the voltage range may be left alone.
class CurrentProtocolEditor : public virtual ProtocolEditor {
public:
    CurrentProtocolEditor();

    int getCurrentRangeIndex() const override;
    QComboBox* getCurrentRangeEdit() const override;
    int getVoltageRangeIndex() const override;
    QComboBox* getVoltageRangeEdit() const override;
    void setHoldingRange() override;
    void stimulusRangeSelected(int rangeIdx) override;
};

// One continuous run: the sweeps row is hidden, its value kept.
class GapfreeProtocolEditor : public virtual ProtocolEditor {
public:
    GapfreeProtocolEditor();

    // "type" "Gap Free", then the body.
    bool exportKryl(KrylManager* manager, KrylStatus_t& status) override;
};

class EpisodicProtocolEditor : public virtual ProtocolEditor {
public:
    EpisodicProtocolEditor();

    // "type" "Episodic", then the body.
    bool exportKryl(KrylManager* manager, KrylStatus_t& status) override;
};

#endif
