#ifndef RESTINGPOTENTIALWIDGET_H
#define RESTINGPOTENTIALWIDGET_H

#include <QWidget>

#include "measurement.h"
#include "noisereportresult.h"

class QPushButton;
class RestingDisplay;

// The resting potential in millivolts as the noise report measures it, with a button to record
// it. It takes results only while active, that is in zero-current clamp.
class RestingPotentialWidget : public QWidget {
    Q_OBJECT

public:
    explicit RestingPotentialWidget(QWidget* parent = nullptr);

    void setActive(bool active);
    dvkCommLib::Measurement getRestingPotential() const;

signals:
    void recordI0(bool flag);

public slots:
    void onNoiseReportResult(NoiseReportResult_t result);

private slots:
    void onRecording(bool flag);

private:
    RestingDisplay* display;
    QPushButton* recordButton;
    bool active = false;
    dvkCommLib::Measurement restingPotential{0.0, dvkCommLib::UnitPfxNone, "V"};
};

#endif
