#ifndef PROTOCOLCURSOR_H
#define PROTOCOLCURSOR_H

#include <QObject>
#include <QPointer>

#include "kryltypes.h"
#include "protocoltype.h"

class KrylManager;
class ProtocolSection;
class QComboBox;
class QDialog;
class QDoubleSpinBox;
class QGroupBox;
class QSpinBox;
class QStandardItem;
class QwtPlot;
class QwtPlotMarker;

namespace dvkCommLib {
class CommLib;
}

// A numbered point in protocol time on the preview plot: bound to one occurrence of a
// protocol item, placed at a delay after its start or before its end, applying to all, the
// last or one of its loop's repetitions and of the protocol's sweeps, and optionally firing a
// digital trigger output. Times are milliseconds on the protocol time line.
//
// The stored values change only on OK, the navigation and DELETE buttons, (re)binding and
// file reading; while the dialog is open its widgets may differ from them.
class ProtocolCursor : public QObject {
    Q_OBJECT

public:
    // Stored types are the indexes of their combo entries.
    enum LocationType_t { LocationFromStart = 0, LocationToEnd = 1 };
    enum Choice_t { ChoiceAll = 0, ChoiceLast = 1, ChoiceOne = 2 };
    enum TriggerType_t { TriggerNone = 0, TriggerRising = 1, TriggerFalling = 2 };

    ProtocolCursor(dvkCommLib::CommLib* lib, QwtPlot* plot, double x, int cursorIdx);
    ~ProtocolCursor() override;
    ProtocolCursor(const ProtocolCursor&) = delete;
    ProtocolCursor& operator=(const ProtocolCursor&) = delete;

    // Shows the property dialog without blocking; the dialog is application modal.
    void openPropertyDialog();
    void setVisible(bool visible);
    void setXValue(double x);
    double getXValue() const;
    void setCursorIdx(int cursorIdx);

    // Binds the cursor to `section`, `delay` ms after the item's start.
    void setSection(ProtocolSection* section, double delay, ProtocolType_t type);
    // Re-binds on a new time line given any one of its sections; false (and unbound) when
    // the cursor's item, repetition or sweep is no longer on it.
    bool updateSection(ProtocolSection* section, ProtocolType_t type);
    // The delay box's maximum from the current choices; nothing while unbound.
    void setMaxDuration();

    int getItemIdx() const;
    ProtocolType_t getProtocolType() const;
    int getLocationType() const;
    double getLocationDelay() const;
    int getRepetitionType() const;
    int getRepetitionIdx() const;
    int getRepetitionsNum() const;
    int getLoopIdx() const;
    int getSweepType() const;
    int getSweepIdx() const;
    int getSweepsNum() const;
    int getTriggerType() const;
    int getTriggerId() const;

    // Offset inside the item, of the bound occurrence or of (rep, sweep).
    double getOffset() const;
    double getOffset(int rep, int sweep) const;
    // Time from the start of the sweep (the marker's x), or from the protocol start in
    // repetition `rep` of sweep `sweep` when the protocol runs.
    double getAbsoluteOffset() const;
    double getAbsoluteOffset(int rep, int sweep) const;

    // Whether this cursor lies at or before `other` in every run they share.
    bool precedes(ProtocolCursor* other) const;
    bool precedesLoopLevel(ProtocolCursor* other, int sweep) const;
    bool precedesItemLevel(ProtocolCursor* other, int sweep, int rep) const;
    // Whether both cursors run in the same sweeps and loop passes.
    bool sameRepetitions(ProtocolCursor* other) const;
    bool sameRepetitionsLoopLevel(ProtocolCursor* other) const;

    QStandardItem* getLastRepComboItem();

    // The eight keys after "xvalue" and "itemidx", which the caller reads itself.
    bool importKryl(KrylManager* kryl, KrylStatus_t& status);
    bool exportKryl(KrylManager* kryl, KrylStatus_t& status);

public slots:
    void onRepetitionIdxChanged(int repsIdx);
    void onSweepIdxChanged(int sweepIdx);
    void onAcceptPropertyDialog();
    void onRejectPropertyDialog();

signals:
    // 0-based index of the cursor whose dialog to open; -1 the last one.
    void cursorOpenPropertiesRequest(int cursorIdx);
    void cursorDeleteRequest(int cursorIdx);
    void propertiesAccepted();

private:
    friend class ProtocolCursorProbe;

    void initializePropertyDialog();
    void onLocationTypeChanged(int index);
    void onRepetitionTypeChanged(int index);
    void onSweepTypeChanged(int index);
    void onTriggerTypeChanged(int index);
    void onNavigate(int cursorIdx);
    void onDelete();
    // Puts the stored location, repetition, sweep and trigger choices into the dialog's fields.
    void showStoredChoices();

    // The instance (item, rep, sweep) on the bound time line, or null.
    ProtocolSection* instance(int rep, int sweep) const;
    // Offset inside `occurrence` with the stored location; the bound section stands in for
    // an occurrence the time line lacks.
    double offsetIn(const ProtocolSection* occurrence) const;
    double markerX() const;
    bool oneSweep() const;
    bool oneRepetition() const;

    dvkCommLib::CommLib* lib;
    int cursorIdx;
    ProtocolType_t protocolType = ProtocolTypeGapFree;
    QwtPlotMarker* marker;
    QPointer<QwtPlot> plot;
    bool attachedToPlot;
    QDialog* propertyDialog = nullptr;

    ProtocolSection* section = nullptr;
    ProtocolSection* sectionAtOpening = nullptr;
    // The bound item's repetition count, kept apart from the section: re-binding reads it
    // after the old time line may already have been deleted.
    int boundRepetitions = 0;

    QComboBox* locationCombo = nullptr;
    QDoubleSpinBox* delayBox = nullptr;
    int locationType = 0;
    double locationDelay = 0.0;

    QComboBox* repetitionCombo = nullptr;
    QSpinBox* repetitionBox = nullptr;
    int repetitionType = 0;
    int repetitionNumber = 1;
    QStandardItem* lastRepComboItem = nullptr;

    QGroupBox* sweepsGroup = nullptr;
    QComboBox* sweepCombo = nullptr;
    QSpinBox* sweepBox = nullptr;
    int sweepType = 0;
    int sweepNumber = 1;

    QComboBox* triggerCombo = nullptr;
    QSpinBox* triggerBox = nullptr;
    int triggerType = 0;
    int triggerNumber = 1;

    int itemIdx = 0;
};

#endif
