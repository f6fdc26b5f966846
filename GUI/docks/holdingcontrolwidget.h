#ifndef HOLDINGCONTROLWIDGET_H
#define HOLDINGCONTROLWIDGET_H

#include <QVector>
#include <QWidget>
#include <memory>

#include "measurementmetatypes.h"

class ActivationButton;
class HoldingDisplay;
class QLabel;
class QPushButton;
class QwtDialSimpleNeedle;
class QwtKnob;
class SteppedSpinBox;

// Tuner of the holding level: a knob with an on/off switch, a "reset" button and a read-out
// where a value can be typed. It keeps the level inside what the selected range can still
// reach with the running protocol's own levels on top, marked on the dial by two needles. It
// only emits: the main window applies the values to the device.
class HoldingControlWidget : public QWidget {
    Q_OBJECT

public:
    explicit HoldingControlWidget(QWidget* parent = nullptr);
    ~HoldingControlWidget() override;

    void addRange(dvkCommLib::RangedMeasurement_t range);
    void clearRanges();
    void activate(bool on);
    bool isActivated() const;
    void setValue(double value);
    void setValue(dvkCommLib::Measurement value);
    void getValue(double& value) const;
    void getValue(dvkCommLib::Measurement& value) const;
    double alignedValue(double value) const;
    void setTotalSteps(unsigned int steps);
    void setSingleStep(double step);
    void updateSettableRange();

    QSize sizeHint() const override;

signals:
    void valueChanged(dvkCommLib::Measurement value);
    void valueApplied(dvkCommLib::Measurement value);
    void controlActivated();
    void requestRange(int rangeIdx);

public slots:
    void onRangeSelect(int rangeIdx);
    void onProtocolAppliedRange(dvkCommLib::RangedMeasurement_t newAppliedRange);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void onActivation(bool on);
    void onReset();
    void onKnobValueChanged(double value);
    void onSpinBoxEdited();
    void emitApplied();
    void showUnit(const dvkCommLib::RangedMeasurement_t& range);
    void drawNeedles(QPainter* painter) const;
    QRect scaleInnerRect() const;
    int scaleExtent() const;
    void placeChildren();

    double step = 1.0;
    QVector<dvkCommLib::RangedMeasurement_t> ranges;
    ActivationButton* activationButton;
    QPushButton* resetButton;
    QwtKnob* knob;
    std::unique_ptr<QwtDialSimpleNeedle> minNeedle;
    std::unique_ptr<QwtDialSimpleNeedle> maxNeedle;
    SteppedSpinBox* spinBox;
    HoldingDisplay* readout;
    QLabel* unitLabel;
    bool knobGuard = false;
    bool spinBoxGuard = false;
    dvkCommLib::RangedMeasurement_t selectedRange;
    dvkCommLib::RangedMeasurement_t protocolAppliedRange;
    dvkCommLib::RangedMeasurement_t settableRange;
    bool insideSettable = true;
    dvkCommLib::Measurement appliedValue{0.0, dvkCommLib::UnitPfxNone, ""};
    int knobLabelHeight;
    bool rangeChanging = false;
};

#endif
