#ifndef PROTOCOLDROPITEM_H
#define PROTOCOLDROPITEM_H

#include <QListWidgetItem>
#include <QObject>
#include <QString>
#include <QVector>

#include "kryltypes.h"
#include "measurement.h"
#include "protocolitemtypes.h"
#include "steppedspinbox.h"

class KrylManager;
class ProtocolDropItemDoubleParam;
class ProtocolDropItemParam;
class ProtocolItemCtrlManager;
class QCheckBox;
class QDialog;
class QGridLayout;
class QLabel;
class QWidget;

namespace dvkCommLib {
class CommLib;
}

// Base of every editable protocol item: a section-list row (its type is the item type id)
// that owns a property panel and the panel's parameter rows. The panel keeps its edits apart
// from the accepted values: "OK" takes them, "Cancel" restores them.
class ProtocolDropItem : public QObject, public QListWidgetItem {
    Q_OBJECT

public:
    ProtocolDropItem(dvkCommLib::CommLib* lib, ProtocolItemCtrlManager* ctrlManager, double holding, int clamp,
                     int type);
    ~ProtocolDropItem() override;

    virtual bool importKryl(KrylManager* manager, QString tag, KrylStatus_t& status) = 0;
    virtual bool exportKryl(KrylManager* manager, KrylStatus_t& status) = 0;
    virtual void openPropertyDialog() = 0;
    virtual QString getName() = 0;
    virtual void setStimulusRange(dvkCommLib::RangedMeasurement_t& range) = 0;

    bool hasVisibleData() const;
    ProtocolItemCtrlTypes_t getItemCtrlType() const;
    ProtocolConsumerType_t getConsumerType() const;

    // Grid rows the base keeps; the kinds use the rows between them.
    static constexpr int DescriptionRow = 0;
    static constexpr int ReceiveDataRow = 17;

signals:
    void updateItem();
    void analysisChanged();
    void protocolDropItemDeleteRequest(ProtocolDropItem* item);

public slots:
    virtual void onSetString() = 0;
    // Rebuilds the row text and reports the change; closes the panel only when it is shown,
    // so file reading and range changes can accept without a panel.
    virtual void onAcceptPropertyDialog();
    virtual void onRejectPropertyDialog();
    virtual void onUpdateHold(double value) = 0;

protected:
    // Lays the usual parameter row: name right-aligned in column 0, the edit in column 1, the
    // unit in column 2 and the link list over columns 3 and 4. The item takes the parameter.
    void addParamRow(ProtocolDropItemParam* param, QWidget* edit, int row);
    // A real parameter row in grid row `row`, its edit ranged over `range`; values pushed by a
    // linked control refresh the row text.
    ProtocolDropItemDoubleParam* addRealParamRow(int row, const QString& name, double value,
                                                 const dvkCommLib::RangedMeasurement_t& range,
                                                 SteppedSpinBox::RangeType_t rangeType, ProtocolItemCtrlTypes_t kind);
    // Kinds without data of their own: no data received, check box hidden and disabled.
    void disableReceiveData();
    // Unit label text of a range: its prefix letter followed by its unit.
    static QString rangeUnitText(const dvkCommLib::RangedMeasurement_t& range);

    dvkCommLib::CommLib* commLib;
    QDialog* propertyDialog;
    QGridLayout* propertyGrid;
    QLabel* descriptionLabel;
    QVector<ProtocolDropItemParam*> params;
    QString unitLetter;
    QString quantity;
    ProtocolItemCtrlTypes_t stimulusCtrlType;
    bool visibleData;
    QCheckBox* visibleDataBox;
    ProtocolItemCtrlManager* ctrlManager;
    double holding;
    dvkCommLib::RangedMeasurement_t stimulusRange;
    dvkCommLib::RangedMeasurement_t timeRange;
    dvkCommLib::RangedMeasurement_t frequencyRange;
    ProtocolItemCtrlTypes_t itemCtrlType;
    ProtocolConsumerType_t consumerType;

private:
    void buildPropertyPanel();
    void takeDeviceRanges(int clamp);
};

#endif
