#ifndef MEMBRANETESTWIDGET_H
#define MEMBRANETESTWIDGET_H

#include "analysiswidget.h"
#include "measurement.h"
#include "measurementmetatypes.h"
#include "membranetestassessment.h"
#include "membranetestresult.h"

#include <array>
#include <functional>

class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
struct ControlsStatus;

// Membrane test: seal and pipette estimates in "Cell attached", access, membrane resistance and
// capacitance in "Whole cell", and the values last sent for compensation; lists why an
// estimate may be inaccurate and sends estimates to the compensations.
class MembraneTestWidget : public AnalysisWidget {
    Q_OBJECT

public:
    // Which compensations are on for a channel.
    using CompensationQuery = std::function<CompensationAnswers(int channel)>;

    explicit MembraneTestWidget(unsigned int channels, QWidget* parent = nullptr);

    void setControlsStatus(ControlsStatus* status);
    // Without a query the compensation reasons are left out.
    void setCompensationQuery(CompensationQuery query);
    void setValueOk(QLabel* label, bool ok);

    QString getCsvData() override;

    // Pulses averaged per result; its valueChanged(int) goes to the analysis.
    QSpinBox* pulsesBox() const;

signals:
    void compensatePipette(int channelIdx, dvkCommLib::Measurement cp);
    void compensateMembrane(int channelIdx, dvkCommLib::Measurement cm, dvkCommLib::Measurement ra);

public slots:
    void onStoreEstimationToLabbook() override;
    void onLinearFit() override;
    void onBoltzmannSigmoidFit() override;
    void onGaussianFit() override;
    void onAnalysisSelected(int analysisSelected);
    void onResult(MembraneTestResult_t res);

private:
    void onCompensateClicked();
    void showRow(int row, const QString& name, const dvkCommLib::Measurement& value);
    MembraneTestConditions conditions() const;

    unsigned int channels;
    QSpinBox* pulses;
    QComboBox* modeCombo;
    std::array<QLabel*, 3> nameLabels;
    std::array<QLabel*, 3> valueLabels;
    QPushButton* compensateButton;
    QLabel* warningLabel;
    ControlsStatus* controlsStatus = nullptr;
    CompensationQuery compensationQuery;
    dvkCommLib::Measurement sealResistance;
    dvkCommLib::Measurement pipetteCapacitance;
    dvkCommLib::Measurement accessResistance;
    dvkCommLib::Measurement membraneCapacitance;
    dvkCommLib::Measurement membraneResistance;
    dvkCommLib::Measurement compensatedPipetteCapacitance;
    dvkCommLib::Measurement compensatedMembraneCapacitance;
    dvkCommLib::Measurement compensatedAccessResistance;
};

#endif
