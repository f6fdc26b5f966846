#ifndef CONTROLSDOCKWIDGET_H
#define CONTROLSDOCKWIDGET_H

#include <QDockWidget>
#include <QPixmap>
#include <QStringList>
#include <string>
#include <vector>

#include "commlib.h"
#include "deviceoptionlists.h"
#include "measurement.h"
#include "noisereportresult.h"

class CollapsibleSection;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class RestingPotentialWidget;
class SteppedSpinBox;
struct ControlsStatus;

// The dock through which the user sets the connected amplifier up: clamp mode, ranges,
// sampling rate, ratios, stimulus filters, channel stimuli, LEDs and zap, with the resting
// potential read-out. It offers only what the device lists, records every option the device
// accepted and announces it.
class ControlsDockWidget : public QDockWidget {
    Q_OBJECT

public:
    explicit ControlsDockWidget(dvkCommLib::CommLib* lib);
    ~ControlsDockWidget() override;

    ControlsStatus* getControlsStatus() const;
    void setAllControls();
    dvkCommLib::Measurement getRestingPotential() const;

signals:
    void currentRangeChanged(dvkCommLib::RangedMeasurement_t range);
    void voltageRangeChanged(dvkCommLib::RangedMeasurement_t range);
    void nominalSamplingRateChanged(dvkCommLib::Measurement samplingRate);
    void samplingRateChanged(dvkCommLib::Measurement samplingRate);
    void filterRatioChanged(double filterRatio);
    void upsamplingRatioChanged(double upsamplingRatio);
    void setClampingModality(int mode);
    void recordI0(bool flag);
    void noiseReportResult(NoiseReportResult_t result);
    void estimateRestingPotential(bool flag);

public slots:
    void onZapClicked();
    void onVCCurrentRangeToggled(int rangeIndex, bool on);
    void onCCCurrentRangeToggled(int rangeIndex, bool on);
    void onVCVoltageRangeToggled(int rangeIndex, bool on);
    void onCCVoltageRangeToggled(int rangeIndex, bool on);
    void onSamplingRateToggled(int rateIndex, bool on);
    void onFilterRatioToggled(int ratioIndex, bool on);
    void onUpsamplingRatioToggled(int ratioIndex, bool on);
    void onVcStimulusLpfToggled(int filterIndex, bool on);
    void onCcStimulusLpfToggled(int filterIndex, bool on);
    void onEnableStimulusToggled(int channelIndex, bool on);
    void onLedToggled(int ledIndex, bool on);
    void onRequestCurrentRange(int rangeIndex);
    void onRequestVoltageRange(int rangeIndex);
    void onRequestSamplingRate(int rateIndex);
    void onRecording(bool flag);

private slots:
    void onVoltageClampClicked();
    void onZeroCurrentClampClicked();
    void onCurrentClampClicked();
    void onMultiSwitchDebug();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    using Setter_t = dvkCommLib::ErrorCodes_t (dvkCommLib::CommLib::*)(unsigned short);
    using Handler_t = void (ControlsDockWidget::*)(int, bool);

    struct ClampButton_t {
        QPushButton* button = nullptr;
        QLabel* led = nullptr;
    };

    void buildClampRow();
    void buildRestingPotential(bool shown);
    void buildOptionSections();
    void buildStimulusSection();
    void buildLedsSection();
    void buildZapSection();
    CollapsibleSection* addSection(const QString& title, Qt::Orientation orientation, const char* name);
    CollapsibleSection* addOptionSection(const QString& title, const char* name, const QStringList& labels,
                                         Handler_t handler);

    // Sends the option to the device; true when it accepted an index of a list of `count` options.
    // A refusal is shown, and `section` shows again the option the device kept (`keptIndex`);
    // none while the section is still being built (null).
    bool accepted(Setter_t setter, int index, size_t count, CollapsibleSection* section, int keptIndex);
    // After a refusal, the section's button `index` shows again the state the device kept
    // (`kept`), and the refusal is shown in a box; while the panel is being built, only the
    // first refusal is kept, for one box once the panel stands.
    void showAsTheDeviceKept(CollapsibleSection* section, int index, bool kept, dvkCommLib::ErrorCodes_t code);

    void onClampClicked(int mode);
    void setClampingVisibility(int mode);
    CollapsibleSection* currentRangeSectionOfMode() const;
    CollapsibleSection* voltageRangeSectionOfMode() const;
    void updateMinimumWidth();

    dvkCommLib::CommLib* lib;
    ControlsStatus* status;
    // While the constructor runs: a box's own event loop would run over the half-built panel
    // and the half-built window around it.
    bool building = true;
    dvkCommLib::ErrorCodes_t buildRefusal = dvkCommLib::Success;
    QScrollArea* scrollArea;
    QVBoxLayout* layout;
    ClampButton_t clampButtons[3];
    QPixmap ledOff;
    QPixmap ledOn;
    RestingPotentialWidget* restingPotential = nullptr;

    DeviceOptionLists options;
    std::vector<std::string> vcStimulusLpfs;
    std::vector<std::string> ccStimulusLpfs;

    CollapsibleSection* vcCurrentRangeSection = nullptr;
    CollapsibleSection* ccCurrentRangeSection = nullptr;
    CollapsibleSection* vcVoltageRangeSection = nullptr;
    CollapsibleSection* ccVoltageRangeSection = nullptr;
    CollapsibleSection* samplingRateSection = nullptr;
    CollapsibleSection* filterRatioSection = nullptr;
    CollapsibleSection* upsamplingRatioSection = nullptr;
    CollapsibleSection* vcStimulusLpfSection = nullptr;
    CollapsibleSection* ccStimulusLpfSection = nullptr;
    CollapsibleSection* stimulusSection = nullptr;
    CollapsibleSection* ledsSection = nullptr;
    CollapsibleSection* zapSection = nullptr;

    dvkCommLib::Measurement zapDuration{0.0, 4, "s"};
    SteppedSpinBox* zapBox = nullptr;
    std::vector<unsigned short> debugSwitches;
};

#endif
