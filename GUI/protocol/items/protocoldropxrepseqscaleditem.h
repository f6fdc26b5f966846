#ifndef PROTOCOLDROPXREPSEQSCALEDITEM_H
#define PROTOCOLDROPXREPSEQSCALEDITEM_H

#include "protocoldroploopsitem.h"
#include "protocolitemvaluekeys.h"

class ProtocolDropItemDoubleParam;
class ProtocolDropItemIntParam;
class QCheckBox;
class SteppedSpinBox;

// P/N leak subtraction: the preceding items repeated as shifted, down-scaled copies around a
// leak holding level. The repeat kinds are this item with rows hidden and fixed, so they share
// its parameters, file keys, panel and range handling. Hidden rows are neither accepted,
// rejected nor written.
class ProtocolDropXRepSeqScaledItem : public ProtocolDropLoopsItem {
    Q_OBJECT

public:
    ProtocolDropXRepSeqScaledItem(dvkCommLib::CommLib* lib, ProtocolItemCtrlManager* ctrlManager, double holding,
                                  int clampingModality, int typeId);

    bool importKryl(KrylManager* manager, QString tag, KrylStatus_t& status) override;
    bool exportKryl(KrylManager* manager, KrylStatus_t& status) override;
    void openPropertyDialog() override;
    // Only the two level rows take the new range; their values are accepted again.
    void setStimulusRange(dvkCommLib::RangedMeasurement_t& range) override;

    // How many times the preview runs the covered items after the first pass; -1 forever.
    virtual int getRepsNum();

    double getHoldLeak() const;
    int getScaleFactor() const;
    int getItemNum() const;
    double getRestStimulus() const;
    double getRestTime() const;
    bool getPreceding() const;
    bool getReversed() const;
    bool getAlternating() const;
    bool getApplySteps() const;

    ProtocolDropItemDoubleParam* getHoldLeakParam() const;
    ProtocolDropItemIntParam* getScaleFactorParam() const;
    ProtocolDropItemIntParam* getRepNumParam() const;
    ProtocolDropItemIntParam* getItemNumParam() const;
    ProtocolDropItemDoubleParam* getRestStimulusParam() const;
    ProtocolDropItemDoubleParam* getRestTimeParam() const;

public slots:
    void onSetString() override;
    void onAcceptPropertyDialog() override;
    void onRejectPropertyDialog() override;
    // Recorded only: the leak holding never follows the protocol's holding level.
    void onUpdateHold(double value) override;

protected:
    // Turns the item into a repeat kind: its look, the P/N rows and check boxes hidden, and
    // the Repetitions row hidden too when the loop never ends.
    void becomeRepeatKind(int paletteId, const QString& title, const QString& description, bool showRepetitions,
                          bool stepping);
    // The repeat kinds' row texts: with the repetitions shown, or only the covered items.
    QString repeatText() const;
    QString infiniteRepeatText() const;
    // The current P/N leaf starts its leak one unit below the holding level.
    void useCurrentLeakDefault();

    ProtocolDropItemDoubleParam* holdLeakParam;
    ProtocolDropItemIntParam* scaleFactorParam;
    ProtocolDropItemIntParam* repNumParam;
    ProtocolDropItemIntParam* itemNumParam;
    ProtocolDropItemDoubleParam* restStimulusParam;
    ProtocolDropItemDoubleParam* restTimeParam;
    SteppedSpinBox* holdLeakEdit;
    SteppedSpinBox* restStimulusEdit;
    bool preceding;
    bool reversed;
    bool alternating;
    bool applySteps;
    QCheckBox* precedingBox;
    QCheckBox* reversedBox;
    QCheckBox* alternatingBox;

private:
    ProtocolDropItemIntParam* addIntRow(int row, const QString& name, int value, int minimum, int maximum);
    QCheckBox* addCheckRow(int row, const QString& text);
    void setLook(int paletteId, const QString& title, const QString& description);
    ProtocolItemValueKeys valueKeys();
};

class ProtocolDropVRepSeqScaledItem : public ProtocolDropXRepSeqScaledItem {
public:
    ProtocolDropVRepSeqScaledItem(dvkCommLib::CommLib* lib, ProtocolItemCtrlManager* ctrlManager, double holding,
                                  int typeId)
        : ProtocolDropXRepSeqScaledItem(lib, ctrlManager, holding, 0, typeId) {}
};

class ProtocolDropIRepSeqScaledItem : public ProtocolDropXRepSeqScaledItem {
public:
    ProtocolDropIRepSeqScaledItem(dvkCommLib::CommLib* lib, ProtocolItemCtrlManager* ctrlManager, double holding,
                                  int typeId)
        : ProtocolDropXRepSeqScaledItem(lib, ctrlManager, holding, 2, typeId) {
        useCurrentLeakDefault();
    }
};

#endif
