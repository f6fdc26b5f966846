/*
 * A ProtocolDropItem subclass for tests. Its file import and export do nothing and return true,
 * its dialog opener does nothing, and its row text is fixed while each rebuild is counted. Accepts
 * are counted and then passed on to the base, so the base's own accept still runs. addRow builds a
 * SteppedSpinBox over a given range and wraps it in a ProtocolDropItemDoubleParam tied to the
 * item's ctrlManager. It then places the pair in the property grid with addParamRow. Read-only
 * accessors expose the base's protected panel widgets, ranges, unit texts and holding level.
 */
#ifndef TESTDROPITEM_H
#define TESTDROPITEM_H

#include <QCheckBox>
#include <QDialog>
#include <QGridLayout>
#include <QLabel>

#include "protocoldropitem.h"
#include "protocoldropitemdoubleparam.h"
#include "steppedspinbox.h"

// The smallest kind: reads and writes nothing, counts its row-text rebuilds and can lay real
// parameter rows, so the base can be driven the way the kinds will drive it.
class TestDropItem : public ProtocolDropItem {
public:
    // The base receives nullptr as its second argument and takes holding before clamp, the reverse
    // of this constructor's own parameter order.
    TestDropItem(dvkCommLib::CommLib* lib, int clamp, int type = 1102, double holding = 0.0)
        : ProtocolDropItem(lib, nullptr, holding, clamp, type) {}

    bool importKryl(KrylManager*, QString, KrylStatus_t&) override { return true; }
    bool exportKryl(KrylManager*, KrylStatus_t&) override { return true; }
    void openPropertyDialog() override {}
    QString getName() override { return QString(); }
    // The range is kept so that later addLevelRow calls lay their rows over it.
    void setStimulusRange(dvkCommLib::RangedMeasurement_t& range) override { stimulusRange = range; }
    void onSetString() override {
        setText(QStringLiteral("test item"));
        setStringCalls++;
    }
    void onUpdateHold(double value) override { holding = value; }
    // The accept is counted before the base runs, so the count rises even if the base's accept
    // returns early.
    void onAcceptPropertyDialog() override {
        acceptOverrides++;
        ProtocolDropItem::onAcceptPropertyDialog();
    }

    // A level row laid like the kinds lay theirs, over the stimulus range.
    ProtocolDropItemDoubleParam* addLevelRow(int row, const QString& name, double value) {
        return addRow(row, name, value, stimulusRange, SteppedSpinBox::RangeSymmetric, stimulusCtrlType);
    }
    // A duration row over the time range.
    ProtocolDropItemDoubleParam* addDurationRow(int row, const QString& name, double value) {
        return addRow(row, name, value, timeRange, SteppedSpinBox::RangeMinMax, ProtocolItemCtrlTime);
    }

    using ProtocolDropItem::disableReceiveData;

    // The unit text comes from the range. The param is returned so a test can set or read the
    // row's value directly.
    ProtocolDropItemDoubleParam* addRow(int row, const QString& name, double value,
                                        const dvkCommLib::RangedMeasurement_t& range,
                                        SteppedSpinBox::RangeType_t rangeType, ProtocolItemCtrlTypes_t kind) {
        auto* edit = new SteppedSpinBox;
        edit->setRangedMeasurement(range, rangeType);
        auto* param = new ProtocolDropItemDoubleParam(ctrlManager, kind, value, name, edit, rangeUnitText(range));
        addParamRow(param, edit, row);
        return param;
    }

    QDialog* panel() const { return propertyDialog; }
    QGridLayout* grid() const { return propertyGrid; }
    QLabel* description() const { return descriptionLabel; }
    QCheckBox* receiveDataBox() const { return visibleDataBox; }
    const QString& unit() const { return unitLetter; }
    const QString& quantityWord() const { return quantity; }
    ProtocolItemCtrlTypes_t stimulusKind() const { return stimulusCtrlType; }
    const dvkCommLib::RangedMeasurement_t& stimulus() const { return stimulusRange; }
    const dvkCommLib::RangedMeasurement_t& time() const { return timeRange; }
    const dvkCommLib::RangedMeasurement_t& frequency() const { return frequencyRange; }
    double holdingLevel() const { return holding; }

    // Both counters start at zero and only grow; tests compare them before and after an action.
    int setStringCalls = 0;
    int acceptOverrides = 0;
};

#endif
