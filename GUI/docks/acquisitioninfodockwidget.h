#ifndef ACQUISITIONINFODOCKWIDGET_H
#define ACQUISITIONINFODOCKWIDGET_H

#include <QDockWidget>
#include <QPixmap>

#include "bandwidth.h"
#include "commlib.h"
#include "measurement.h"
#include "protocoltype.h"

class ActivationButton;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QTimer;

// Saturation LED, the library's digital filter, the resulting bandwidth and the data rate.
class AcquisitionInfoDockWidget : public QDockWidget {
    Q_OBJECT

public:
    explicit AcquisitionInfoDockWidget(dvkCommLib::CommLib* lib);

public slots:
    void onSamplingRateChanged(dvkCommLib::Measurement samplingRate);
    void onUpsamplingRatioChanged(double upsamplingRatio);
    void onFilterRatioChanged(double filterRatio);
    void onBitRateComputed(double kbps);
    void onSaturation();
    void onPlotting(bool flag, ProtocolType_t type);

protected:
    // The one way to the library's digital filter (cut frequency in kHz).
    virtual dvkCommLib::ErrorCodes_t sendDigitalFilter(double cutKHz, bool lowPass, bool on);

private slots:
    void onExitSaturation();

private:
    struct FilterChoice {
        double cutKHz;
        bool lowPass;
        bool on;
    };

    void applyFilter(bool on);
    void showFilter(const FilterChoice& choice);
    void updateBandwidth();
    void setCutFrequencyRange(const dvkCommLib::RangedMeasurement_t& range);
    bool lowPassChosen() const;
    void showLed(bool lit);

    dvkCommLib::CommLib* lib;
    QLabel* ledLabel;
    // Saturation is reported with every data packet while it lasts: both pictures are made
    // once, and a report only sets one when the LED changes.
    QPixmap ledDark;
    QPixmap ledRed;
    bool ledLit = true;
    QTimer* saturationTimer;
    ActivationButton* filterButton;
    QComboBox* passBox;
    QDoubleSpinBox* cutBox;
    QLabel* bandwidthLabel;
    QLabel* samplesLabel;

    // What the library last took; the dock goes back to it when the device refuses a change.
    FilterChoice applied{1.0, true, false};
    BandwidthEdges_t edges;
    dvkCommLib::Measurement samplingRate{0.0, dvkCommLib::UnitPfxNone, "Hz"};
    dvkCommLib::RangedMeasurement_t cutRange{0.0, 1.0, 0.5, 6, "Hz"};
    double upsamplingRatio = 1.0;
    double filterRatio = 2.0;
    bool plotting = false;
    dvkCommLib::Measurement samplesPerSecond{0.0, dvkCommLib::UnitPfxNone, "sps"};
};

#endif
