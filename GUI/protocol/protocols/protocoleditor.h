#ifndef PROTOCOLEDITOR_H
#define PROTOCOLEDITOR_H

#include <QDialog>
#include <QFont>
#include <QString>
#include <QVector>

#include <functional>

#include "editorpalette.h"
#include "kryltypes.h"
#include "measurement.h"
#include "protocolitemtypes.h"
#include "unanswereddialog.h"

class ProtocolDropControlItem;
class ProtocolDropItem;
class ProtocolItemCtrlManager;
class ProtocolItemDropList;
class ProtocolPreview;
class AnalysisProtocolItemDropList;
class KrylManager;
class ProtocolItemDragList;
class ProtocolWidget;
class QBoxLayout;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QSpinBox;
class QVBoxLayout;
class SteppedSpinBox;

namespace dvkCommLib {
class CommLib;
}

// The dialog in which one protocol is built; its widgets hold the protocol-wide values and
// its three section lists the items, controls and analyses. Always the shared virtual base
// of one voltage or current part and one gap-free or episodic part.
class ProtocolEditor : public QDialog, public UnansweredDialog {
    Q_OBJECT

public:
    // What the voltage and current parts differ in.
    struct ClampSpec {
        int modality;          // 0 voltage, 2 current
        const char* unit;      // "V" or "I"
        const char* holdLabel; // "V-Hold" or "I-Hold"
        bool currentRangeNone; // the current-range combo begins with "None"
        bool voltageRangeNone;
    };

    ProtocolEditor(dvkCommLib::CommLib* lib, ProtocolWidget* protocol, QString name);
    ~ProtocolEditor() override;

    ProtocolEditor(const ProtocolEditor&) = delete;
    ProtocolEditor& operator=(const ProtocolEditor&) = delete;

    // The protocol body from the holding level on; the delivery parts write "type" first.
    virtual bool exportKryl(KrylManager* manager, KrylStatus_t& status);
    // The protocol body after "type", which the list has read. False with status 10 at a
    // malformed body; what was read before stays.
    bool importKryl(KrylManager* manager, KrylStatus_t& status);

    // Indices into the device's range lists; -1 for "None" (the amplifier keeps its range).
    virtual int getCurrentRangeIndex() const = 0;
    virtual QComboBox* getCurrentRangeEdit() const = 0;
    virtual int getVoltageRangeIndex() const = 0;
    virtual QComboBox* getVoltageRangeEdit() const = 0;
    // The hold box takes the stimulus range now selected.
    virtual void setHoldingRange() = 0;

    QVector<ProtocolDropItem*>* getDropItems();
    QVector<ProtocolDropControlItem*>* getCtrlItems();
    bool analysisRequested(ProtocolConsumerType_t type) const;
    bool analysisValid(ProtocolConsumerType_t type) const;
    // Every analysis placed in the list has valid cursors.
    bool allAnalysisValid() const;
    QVector<int> getAnalysisCursorsMapping(ProtocolConsumerType_t type) const;
    void setTooManyTriggersWarning(bool on);
    bool isTooManyTriggersWarningOn() const;
    // Narrows the preview's allowed levels by the holding control's value, then redraws.
    void setHoldingDelta(dvkCommLib::Measurement& delta);
    // Gives a newly selected stimulus range to the hold box, both previews and the items and
    // control lists.
    virtual void stimulusRangeSelected(int rangeIdx) = 0;

    void setName(QString name);
    QString getName() const;
    void setHold(double value);
    double getHold() const;
    SteppedSpinBox* getHoldEdit() const;
    bool getHoldRef() const;
    QCheckBox* getHoldRefEdit() const;
    void setSweepsNum(int sweeps);
    int getSweepsNum() const;
    QSpinBox* getSweepsNumEdit() const;
    // -1 for "None" (the amplifier keeps its rate), else an index into the device's rates.
    int getSamplingRateIndex() const;
    QComboBox* getSamplingRateEdit() const;

    // The palette, section lists and preview, for the protocol's tests and the panel.
    ProtocolItemDragList* getPalette() const;
    ProtocolItemDropList* getItemsList() const;
    ProtocolItemDropList* getCtrlList() const;
    AnalysisProtocolItemDropList* getAnalysisList() const;
    ProtocolPreview* getPreview() const;

    // The palette's rows are made when the editor first shows.
    void setVisible(bool visible) override;

    // What the edit's owner drops when the edit ends unanswered, said while it is open.
    void setUnansweredText(std::function<QString()> text);
    QString unansweredText() const override;

public slots:
    // Every change of the items or the protocol-wide values redraws the preview.
    void onUpdateProtocol();
    void onUpdateCtrlItem();
    void onUpdateHold(double value);
    void onUpdateHoldRef();
    void onStimulusRangeSelected(int rangeIdx);

protected:
    // For the constructors of the parts, which a concrete editor never runs: it builds the
    // shared base itself.
    ProtocolEditor() = default;

    // The holding, range, control and analysis parts of a voltage or current editor.
    void buildClampPart(const ClampSpec& spec);
    // The items column between the library and the control columns.
    void buildItemsColumn(const QString& title);
    // The concrete editor's items list, in the items column.
    void setItemsList(ProtocolItemDropList* list);
    // The stimulus range of index `index`, or an empty range when the device offers no such
    // range (the device library is asked only for indices its list holds).
    dvkCommLib::RangedMeasurement_t stimulusRange(int index) const;
    // The parts' stimulusRangeSelected: the range of index `index` to the hold box, both
    // previews and the items and control lists (not the analysis list).
    void applyStimulusRange(int index);
    // The parts' setHoldingRange: the hold box takes the range of index `index`.
    void applyHoldingRange(int index);
    // The combo of the range the protocol stimulates with, or null.
    QComboBox* stimulusCombo() const;
    // A combo's index into the device's list: one less when it begins with "None"; -1
    // without a combo.
    static int rangeIndex(const QComboBox* combo, bool startsWithNone);

    dvkCommLib::CommLib* lib = nullptr;
    ProtocolWidget* protocol = nullptr;
    QVBoxLayout* mainLayout = nullptr;
    QHBoxLayout* columnsLayout = nullptr;
    QVBoxLayout* itemsColumn = nullptr;
    QGridLayout* wideControlsGrid = nullptr;
    QFont sectionFont;
    ProtocolItemDragList* palette = nullptr;
    ProtocolItemDropList* itemsList = nullptr;
    ProtocolItemDropList* ctrlList = nullptr;
    AnalysisProtocolItemDropList* analysisList = nullptr;
    ProtocolItemCtrlManager* ctrlManager = nullptr;
    ProtocolPreview* preview = nullptr;
    QString name;
    QString unit;
    int clampingModality = 0;
    SteppedSpinBox* hold = nullptr;
    QCheckBox* holdRef = nullptr;
    QLabel* sweepsLabel = nullptr;
    QSpinBox* sweeps = nullptr;
    QComboBox* currentRange = nullptr;
    QComboBox* voltageRange = nullptr;
    QComboBox* samplingRate = nullptr;
    bool tooManyTriggersWarning = false;

private:
    std::function<QString()> unanswered;

    // A list builds an editor per protocol and shows few of them: the palette's rows wait.
    void fillPaletteOnce() const;
    mutable QVector<PaletteGroup> pendingPalette;

    QLabel* sectionTitle(const QString& title) const;
    QVBoxLayout* addColumn(const QString& title, int position);
    // A combo row of the grid; hidden when it offers no choice.
    QComboBox* addComboRow(int row, const QString& label, const QStringList& entries, bool startsWithNone);
    void addButtonRow();
};

#endif
