#ifndef OFFSETCOMPENSATIONWIDGET_H
#define OFFSETCOMPENSATIONWIDGET_H

#include <QVector>
#include <QWidget>

#include "commlibtypes.h"
#include "measurementmetatypes.h"

class CompensationDisplay;
class QComboBox;
class QLabel;
class QPushButton;
class SteppedSpinBox;

// The compensations panel's top row: the channel selector, the offset compensation of the
// selected channel with its result, the limit flag, and a typed value that overrides it.
class OffsetCompensationWidget : public QWidget {
    Q_OBJECT

public:
    OffsetCompensationWidget(unsigned int channels, dvkCommLib::CompensationControl_t control,
                             QWidget* parent = nullptr);

    void offsetCompensated(unsigned int channel, double value);
    void setChannelIdx(int channel);
    void checkSaturation(double value);

signals:
    void compensateOffset(int channelIdx);
    void overrideCompensation(int channelIdx, dvkCommLib::Measurement value);
    void offsetInquiry(int channelIdx);
    void channelSelected(int channelIdx);

public slots:
    void onCompensateOffset();
    void onOffsetInquiry();
    void onChannelSelected(int channel);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    void onOverrideEdited();
    void showOffset(double value);

    dvkCommLib::CompensationControl_t control;
    QVector<double> offsets;
    QComboBox* selector;
    QPushButton* compensateButton;
    QPushButton* requestButton;
    QLabel* limitLabel;
    CompensationDisplay* readout;
    SteppedSpinBox* valueBox;
    QLabel* unitLabel;
};

#endif
