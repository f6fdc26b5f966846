#ifndef COMPENSATIONKNOB_H
#define COMPENSATIONKNOB_H

#include <QWidget>
#include <memory>

class CompensationDisplay;
class QLabel;
class QwtDialSimpleNeedle;
class QwtKnob;

// A titled knob for one compensation value, with its read-out under the dial and a red needle
// at the compensable maximum, the largest value the amplifier can apply now.
class CompensationKnob : public QWidget {
    Q_OBJECT

public:
    CompensationKnob(const QString& label, double min, double max, int decimals, QWidget* parent = nullptr);
    ~CompensationKnob() override;

    void setValue(double value);
    double alignedValue(double value) const;
    double value() const;
    void forceEmit();
    void setTotalSteps(unsigned int steps);
    void setRange(double min, double max, int decimals, unsigned int steps, double compensableMax);
    void setCompensableMax(double value);
    void setStepAlignment(bool on);
    void display(double value);
    void setFullVisibility(bool full);

    QSize sizeHint() const override;

signals:
    void valueChanged(double value);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void onKnobValueChanged(double value);
    void drawNeedle(QPainter* painter) const;
    QRect scaleInnerRect() const;
    int scaleExtent() const;
    void placeChildren();

    int decimals;
    QwtKnob* knob;
    double step = 1.0;
    std::unique_ptr<QwtDialSimpleNeedle> needle;
    double compensableMax;
    QLabel* title;
    CompensationDisplay* readout;
    int titleGap;
    bool fullVisibility = true;
    bool rangeChanging = false;
};

#endif
