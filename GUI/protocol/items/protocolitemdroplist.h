#ifndef PROTOCOLITEMDROPLIST_H
#define PROTOCOLITEMDROPLIST_H

#include <QListWidget>
#include <QString>
#include <QVector>

#include "kryltypes.h"
#include "measurement.h"
#include "protocolitemtypes.h"

class KrylManager;
class ProtocolCursor;
class ProtocolDropAnalysisItem;
class ProtocolDropControlItem;
class ProtocolDropItem;
class ProtocolItemCtrlManager;
class QAction;
class QDoubleSpinBox;
class QMimeData;

namespace dvkCommLib {
class CommLib;
}

// One section of a protocol editor (stimulus, control or analysis items): admits palette drags
// by their formats, creates and owns the dragged kind's item as a row, reorders rows moved
// inside it, opens and deletes items, keeps typed views of its rows, and reads and writes its
// rows as one section of a protocol file. The variants differ only in the formats they admit.
class ProtocolItemDropList : public QListWidget {
    Q_OBJECT

public:
    ProtocolItemDropList(dvkCommLib::CommLib* lib, QDoubleSpinBox* holdingBox, int clamp);
    ~ProtocolItemDropList() override;

    // Items created afterwards get the manager.
    void setCtrlManager(ProtocolItemCtrlManager* manager);

    // Typed views: each refreshes its vector from the rows and answers it; the vectors live as
    // long as the list, so a kept pointer sees every later refresh.
    QVector<ProtocolDropItem*>* getDropItems();
    QVector<ProtocolDropControlItem*>* getCtrlItems();
    QVector<ProtocolDropControlItem*>* getVoltageCtrlItems();
    QVector<ProtocolDropControlItem*>* getCurrentCtrlItems();
    QVector<ProtocolDropControlItem*>* getTimeCtrlItems();
    QVector<ProtocolDropControlItem*>* getFrequencyCtrlItems();
    QVector<ProtocolDropControlItem*>* getNaturalNumCtrlItems();
    QVector<ProtocolDropControlItem*>* getCtrlItemsOfKind(ProtocolItemCtrlTypes_t kind);

    void onUpdateHold(double value);
    // Every item takes the range in row order; the control items then take it once more.
    void setStimulusRange(dvkCommLib::RangedMeasurement_t& range);

    // Analysis slots, consumer types 3 to 11.
    bool analysisRequested(ProtocolConsumerType_t type) const;
    bool analysisValid(ProtocolConsumerType_t type) const;
    QVector<int> getAnalysisCursorsMapping(ProtocolConsumerType_t type) const;
    void setAnalysis(ProtocolConsumerType_t type, ProtocolDropAnalysisItem* item);
    void resetAnalysis(ProtocolConsumerType_t type);

    // The first three steps of the deletion sequence; nothing for null.
    void manageItemDelete(ProtocolDropItem* item);
    void manageCtrlDelete(ProtocolDropItem* item);
    void manageAnalysisDelete(ProtocolDropItem* item);

    // One depth-3 section per item, in row order, inside `section`.
    bool exportKryl(KrylManager* manager, QString section, KrylStatus_t& status);
    // Appends the items of `section`; the manager's cursor stands just inside it. False, with
    // the items read before kept, at a corrupted section (status 10) or at a stimulus the
    // connected model cannot play (status 2).
    bool importKryl(KrylManager* manager, QString section, KrylStatus_t& status, int voltageRangeIndex,
                    int currentRangeIndex);

signals:
    void updateProtocol();
    void updateHold(double value);
    void requestCursors(ProtocolDropAnalysisItem* item);
    void analysisChanged();

public slots:
    void onItemDoubleClicked(QListWidgetItem* item);
    void onUpdateItem();
    void onDropItemDelete(ProtocolDropItem* item);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

    virtual bool acceptedMimeDataFormat(const QMimeData* data) = 0;
    // Whether the drop comes from a drag of this list's own rows.
    virtual bool isInternalMove(const QDropEvent* event) const;

    // True when the data carries a format that the given variants (ProtocolItemListFlag_t) admit.
    static bool carriesFormatFor(const QMimeData* data, unsigned listFlag);
    // The analysis slot index (0 to 8) of a consumer type, or -1.
    static int slotOf(ProtocolConsumerType_t type);

    QVector<ProtocolDropAnalysisItem*> analysisItems;

private:
    void createActions();
    // Creates the item of a palette type as the last row, or nothing (ids without an item, an
    // analysis already held).
    void dropPaletteType(int paletteType);
    // Bookkeeping and connections of a new item; analysis items take their slot first.
    ProtocolDropItem* newItem(int itemType);
    void appendItem(ProtocolDropItem* item);
    void moveCurrentRowTo(const QPoint& position);
    // The deletion sequence. The item may be running its panel: it is taken out at once and
    // released only when control is back in the event loop.
    void deleteDropItem(ProtocolDropItem* item);
    // Undoes newItem for an item that never became a row.
    void discardItem(ProtocolDropItem* item);
    ProtocolDropItem* currentDropItem() const;
    // The item of a file tag, or null (other clamp, unknown tag, analysis held or of the
    // other clamp); `refused` is set when the model cannot play the stimulus.
    int itemTypeForTag(const QString& tag, bool& refused) const;

    dvkCommLib::CommLib* commLib;
    QDoubleSpinBox* holdingBox;
    int clamp;
    QVector<ProtocolDropItem*> dropItems;
    QVector<ProtocolDropControlItem*> ctrlItems;
    QVector<ProtocolDropControlItem*> kindCtrlItems[ProtocolItemCtrlNone];
    ProtocolItemCtrlManager* ctrlManager;
    QString unitLetter;
    QAction* editAction;
    QAction* deleteAction;
};

// Stimulus list of a gap-free protocol: no P/N.
class GapfreeProtocolItemDropList : public ProtocolItemDropList {
    Q_OBJECT

public:
    GapfreeProtocolItemDropList(dvkCommLib::CommLib* lib, QDoubleSpinBox* holdingBox, int clamp);

protected:
    bool acceptedMimeDataFormat(const QMimeData* data) override;
};

// Stimulus list of an episodic protocol: no repeat with steps, no infinite repeat.
class EpisodicProtocolItemDropList : public ProtocolItemDropList {
    Q_OBJECT

public:
    EpisodicProtocolItemDropList(dvkCommLib::CommLib* lib, QDoubleSpinBox* holdingBox, int clamp);

protected:
    bool acceptedMimeDataFormat(const QMimeData* data) override;
};

class CtrlProtocolItemDropList : public ProtocolItemDropList {
    Q_OBJECT

public:
    CtrlProtocolItemDropList(dvkCommLib::CommLib* lib, QDoubleSpinBox* holdingBox, int clamp);

protected:
    bool acceptedMimeDataFormat(const QMimeData* data) override;
};

// At most one item of each analysis; the slots follow the protocol's cursors.
class AnalysisProtocolItemDropList : public ProtocolItemDropList {
    Q_OBJECT

public:
    AnalysisProtocolItemDropList(dvkCommLib::CommLib* lib, QDoubleSpinBox* holdingBox, int clamp);

    void addCursors(QVector<ProtocolCursor*>* cursors);
    void removeCursors(QVector<ProtocolCursor*>* cursors, QVector<int> indexMap);
    void updateCursors();
    void enableAnalysis(bool enabled);

protected:
    // An analysis drag is admitted only while its slot is empty.
    bool acceptedMimeDataFormat(const QMimeData* data) override;
};

#endif
