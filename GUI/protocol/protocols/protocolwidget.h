#ifndef PROTOCOLWIDGET_H
#define PROTOCOLWIDGET_H

#include <QListWidgetItem>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

#include "itemsprocstatus.h"
#include "kryltypes.h"
#include "measurement.h"
#include "protocolcursorlists.h"
#include "protocolitem.h"
#include "protocolitemtypes.h"
#include "protocoltype.h"
#include "startedprotocol.h"

class KrylManager;
class ProtocolCtrlDispatcher;
class ProtocolDropControlItem;
class ProtocolDropItem;
class ProtocolEditor;
class ProtocolPreview;
class ProtocolPropertyDialog;
class ProtocolSection;
class ProtocolSections;
class QBoxLayout;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QWidget;
class SteppedSpinBox;

namespace dvkCommLib {
class CommLib;
}

// One stimulation protocol: a row of its list and the owner of the editor that holds its
// values, built the first time anything asks for them (a list read from file keeps the body
// as text until then). The editor's preview pushes what it interprets into the caches; at every start the
// manager makes it take a snapshot (device items, typed analysis cursors, trigger list cut to
// the device), which the run's consumers read and share. Built as the shared virtual base of
// a clamp part and a delivery part; GUI thread only.
class ProtocolWidget : public QObject, public QListWidgetItem, public StartedProtocol {
    Q_OBJECT

public:
    // A null panel is allowed: the protocol then fills no panel rows.
    ProtocolWidget(dvkCommLib::CommLib* lib, QString name, ProtocolPropertyDialog* panel, ProtocolType_t type,
                   int clampingModality);
    ~ProtocolWidget() override;

    ProtocolWidget(const ProtocolWidget&) = delete;
    ProtocolWidget& operator=(const ProtocolWidget&) = delete;

    // --- by the delivery part ---
    // Typed copies of the pushed analysis cursors of the part's family; only after a valid
    // interpretation.
    virtual void setAnalysisCursors() = 0;
    // --- by the clamp part ---
    virtual void setStimulusRangeIndex(int index) = 0;
    virtual int getStimulusRangeIndex() const = 0;
    // -1 for "None": the amplifier keeps its range.
    virtual int getCurrentRangeIndex() const = 0;
    virtual int getVoltageRangeIndex() const = 0;
    // --- by the delivery part: the time line pushed last, at time t (ms) ---
    virtual ProtocolSection* getItemAtTime(double t, int sweep, double& delay) const = 0;
    virtual ProtocolSection* getItemAtTime(double t, int item, int repetition, int sweep, double& delay) const = 0;

    // Identity, row and editor.
    QString getName() const;
    void setShortCutIdx(int index);
    int getShortCutIdx() const;
    ProtocolType_t getType() const override;
    int getClampingModality() const override;
    void setNullProtocol(bool null);
    bool isNullProtocol() const override;
    // Runs the editor; `dropped` says what the owner drops should the edit end unanswered.
    int openProtocolEditor(std::function<QString()> dropped = {});
    // The protocol body in a protocol file, by the editor: read after "type", written from
    // "type" on.
    bool importKryl(KrylManager* manager, KrylStatus_t& status);
    bool exportKryl(KrylManager* manager, KrylStatus_t& status);
    // A list holds many protocols and opens few: it keeps each body as its file text, checks
    // only its frame, and the editor reads it when first needed. Until then the body is
    // written back as it was read. False with status 10 at a malformed frame.
    bool keepKryl(KrylManager* manager, KrylStatus_t& status);
    // Builds the editor (and reads a kept body into it) unless it is there.
    void ensureEditor() const;
    bool hasEditor() const;
    void setHoldingDelta(dvkCommLib::Measurement& delta);
    QVector<ProtocolDropItem*>* getProtocolDropItems();
    ProtocolEditor* getProtocolEditor() const;

    // Protocol-wide values, read from the editor's widgets at every call.
    dvkCommLib::Measurement getHold() const override;
    // The value goes into the holding box as it is: the caller gives it in the box's prefix.
    void setHold(dvkCommLib::Measurement hold);
    int getStimulusPrefix() const;
    bool getHoldRef() const;
    int getSweepsNum() const override;
    // -1 for "None": the amplifier keeps its rate.
    int getSamplingRateIndex() const;

    // Caches pushed by the editor's preview and cursors manager.
    void pushProtocolItems(ProtocolItems items);
    void pushProcessingStatus(ItemsProcStatus_t status);
    void setProtocolSections(ProtocolSections* sections);
    void setProtocolValid(bool valid);
    void setAppliedRange(dvkCommLib::RangedMeasurement_t& range);
    dvkCommLib::RangedMeasurement_t getAppliedRange() const;
    void pushAnalysisCursors(AnalysisCursors cursors);
    void pushTriggerCursors(TriggerCursors cursors);

    // The run snapshot.
    void setProtocolItems();
    ItemsProcStatus_t setProcessingStatus();
    ItemsProcStatus_t getProcessingStatus() const;
    void setTriggerCursors();
    ProtocolItems getProtocolItems() const override;
    // The snapshot's own cursors, shared with whoever keeps the list.
    AnalysisCursors getSharedAnalysisCursors() const;
    // The same objects for the consumers, which copy them at the start.
    QVector<AnalysisCursor*> getAnalysisCursors() const override;
    TriggerCursors getTriggerCursors() const;
    const ProtocolSections* getSections() const override;
    // The last device item closes a run without end.
    bool hasInfiniteRepetition() const override;
    void resetConsumerRequests();
    // Recording (1) and the unused entry 0 only; analyses are asked for by their items.
    void setConsumerRequest(ProtocolConsumerType_t type);
    bool consumerRequested(ProtocolConsumerType_t consumerType) const override;
    QVector<int> getAnalysisCursorsMapping(ProtocolConsumerType_t consumerType) const override;

    void setInhibition(bool inhibited);
    bool isInhibited() const;
    bool isProtocolValid() const;
    bool areAnalysesValid() const;
    bool areTriggersWithinLimit() const;
    int getMaxOutputTriggers() const;

    // The shared property panel (none when the protocol was made without one).
    // Fills the panel for this protocol; names are those of the list's other protocols.
    void openPropertyDialog(QStringList names);
    void populatePropertyDialog();
    // Empties what this protocol put into the panel; owner and visibility stay.
    void clearPropertyDialog();
    bool isPropertyDialogOpened(QString& name) const;
    // 0 saved, 1 discarded (or nothing was changed), 2 cancelled: the panel stays open.
    int askForPropertyDialogClosure();
    ProtocolPreview* getProtocolPreview() const;
    bool ownsPropertyDialog() const;

signals:
    void nameChanged(QString oldName, QString newName);

public slots:
    void onAcceptPropertyDialog();
    void onRejectPropertyDialog();
    void onCheckAnalysisValid();
    void onCheckNameAvailability(QString name);
    void onPropertyChanged();

protected:
    void paintRow();
    // The clamp's key prefix in protocol files: "v" or "i".
    QString unitKey() const;

    dvkCommLib::CommLib* lib;
    QString name;
    ProtocolPropertyDialog* panel;
    ProtocolType_t protocolType;
    int clampingModality;
    int shortcutIdx = -1;
    bool nullProtocol = false;
    mutable dvkCommLib::Measurement holdingLevel{0.0, dvkCommLib::UnitPfxNone, ""};
    dvkCommLib::RangedMeasurement_t appliedRange;
    QVector<bool> consumerRequests{false, false};
    SteppedSpinBox* holdEdit = nullptr;
    QCheckBox* holdRefEdit = nullptr;
    QSpinBox* sweepsEdit = nullptr;
    QComboBox* currentRangeEdit = nullptr;
    QComboBox* voltageRangeEdit = nullptr;
    QComboBox* samplingRateEdit = nullptr;
    QString holdLabel;
    QString holdUnit;
    ProtocolEditor* editor = nullptr;
    ProtocolItems pushedItems;
    ProtocolItems deviceItems;
    ProtocolSections* sections = nullptr;
    ItemsProcStatus_t pushedStatus = ItemsProcNotProcessed;
    ItemsProcStatus_t processingStatus = ItemsProcNotProcessed;
    AnalysisCursors pushedAnalysisCursors;
    AnalysisCursors typedAnalysisCursors;
    TriggerCursors pushedTriggerCursors;
    TriggerCursors deviceTriggerCursors;
    int maxOutputTriggers = 0;
    bool valid = true;
    bool inhibited = false;
    bool analysesValid = true;
    bool triggersWithinLimit = true;

    // The property panel while this protocol fills it.
    QGridLayout* panelGrid = nullptr;
    QBoxLayout* panelButtons = nullptr;
    QLineEdit* panelNameBox = nullptr;
    bool panelFilled = false;
    bool panelChanged = false;
    SteppedSpinBox* panelHold = nullptr;
    QLabel* panelHoldUnit = nullptr;
    QComboBox* panelCurrentRange = nullptr;
    QComboBox* panelVoltageRange = nullptr;
    QPushButton* panelOk = nullptr;
    QPushButton* panelCancel = nullptr;
    // Every widget put into the grid, deleted by clearPropertyDialog.
    QVector<QWidget*> panelWidgets;
    QVector<ProtocolDropControlItem*>* panelCtrlItems = nullptr;
    QVector<ProtocolCtrlDispatcher*> dispatchers;
    QStringList namesInUse;

private:
    void buildEditor();
    // A body kept as text, read into the editor just built.
    void readKeptBody();
    // From now on the editor writes the body.
    void dropKeptBody();

    // The body as read from file while the editor is not built (see keepKryl).
    QByteArray keptBody;
    bool bodyKept = false;
    bool buildingEditor = false;
    // The last holding delta given before the editor was built.
    dvkCommLib::Measurement keptDelta{0.0, dvkCommLib::UnitPfxNone, ""};
    bool deltaKept = false;

    void addPanelRow(int row, const QString& label, QWidget* value, const QString& unit = QString());
    void addPanelCtrlRows();
    void onPanelRangeChanged(bool currentRange, int index);
    // Frees the panel when this protocol owns it: no owner, hidden, its preview let go.
    void releasePanel();
    void discardPanel();
};

#endif
