/*
 * Builds a dock with a saturation LED, a pass selector and a cut-frequency box that drive the
 * library's digital filter, and read-outs for the resulting bandwidth and the data rate. Filter
 * edits go through applyFilter. It sends the widgets' choice, stores it in applied on success,
 * puts the widgets back to applied on refusal, and then recomputes the bandwidth. The
 * sampling-rate, upsampling and filter-ratio slots store their input and recompute the bandwidth;
 * a new sampling rate also rescales the cut limits. The LED lights on each saturation report while
 * plotting and goes dark once SaturationHoldMs pass without another report.
 */
#include "acquisitioninfodockwidget.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

#include "ledpicture.h"
#include "activationbutton.h"
#include "errormanager.h"

namespace {

constexpr int LedSize = 32;
// Each saturation report restarts the single-shot timer, so the LED stays red until this many
// milliseconds pass with no report.
constexpr int SaturationHoldMs = 500;
const char* const ReadoutStyle = "font-size:12px; font-weight:bold";

QHBoxLayout* tightRow() {
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    return row;
}

QVBoxLayout* tightColumn() {
    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    return column;
}

// A bold read-out as wide as its widest expected text.
QLabel* readoutLabel(const QString& text, const QString& widest) {
    auto* label = new QLabel(text);
    label->setStyleSheet(ReadoutStyle);
    // ensurePolished applies the style sheet first, so the width is measured with the bold 12px
    // font the label will draw with, not the default one.
    label->ensurePolished();
    label->setFixedWidth(QFontMetrics(label->font()).horizontalAdvance(widest));
    return label;
}

} // namespace

AcquisitionInfoDockWidget::AcquisitionInfoDockWidget(dvkCommLib::CommLib* lib) :
    lib(lib) {
    setWindowTitle("Acquisition info");
    auto* content = new QWidget;
    content->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* layout = new QHBoxLayout(content);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(6);

    ledLabel = new QLabel;
    ledLabel->setFixedSize(LedSize, LedSize);
    ledLabel->setObjectName("saturationLed");
    ledLabel->setToolTip("Saturation LED");
    ledDark = ledPicture(QStringLiteral(":/imgs/led off.png"), LedSize);
    ledRed = ledPicture(QStringLiteral(":/imgs/red led on.png"), LedSize);
    // ledLit starts true, so this first call differs from it and really sets the dark picture.
    showLed(false);
    saturationTimer = new QTimer(this);
    saturationTimer->setSingleShot(true);
    saturationTimer->setInterval(SaturationHoldMs);
    connect(saturationTimer, &QTimer::timeout, this, &AcquisitionInfoDockWidget::onExitSaturation);
    layout->addWidget(ledLabel);

    auto* filterColumn = tightColumn();
    auto* passRow = tightRow();
    filterButton = new ActivationButton;
    filterButton->setToolTip("Filter");
    passBox = new QComboBox;
    passBox->addItem("Low pass");
    passBox->addItem("High pass");
    passBox->setCurrentIndex(0);
    passRow->addWidget(filterButton);
    passRow->addWidget(passBox);
    auto* cutRow = tightRow();
    cutBox = new QDoubleSpinBox;
    // The box takes the default cutRange limits until the first valid sampling rate replaces them.
    setCutFrequencyRange(cutRange);
    cutRow->addWidget(new QLabel("Cut frequency"));
    cutRow->addWidget(cutBox);
    cutRow->addWidget(new QLabel("kHz"));
    filterColumn->addLayout(passRow);
    filterColumn->addLayout(cutRow);
    layout->addLayout(filterColumn);

    auto* bandColumn = tightColumn();
    // The widest sample text fixes the width, so the dock keeps its size as the read-out changes.
    bandwidthLabel = readoutLabel("0  Hz", "888.8 - 888.8 kHz    ");
    bandwidthLabel->setObjectName("bandwidthLabel");
    bandColumn->addWidget(new QLabel("Bandwdith:   "));
    bandColumn->addWidget(bandwidthLabel);
    layout->addLayout(bandColumn);

    samplesLabel = readoutLabel("0  sps", "    888.8 Msps ");
    samplesLabel->setObjectName("samplesLabel");
    layout->addWidget(samplesLabel);
    setWidget(content);

    // Clicking the switch sends the whole choice, on or off, together with the current pass and
    // cut.
    connect(filterButton, &ActivationButton::clicked, this, [this](bool on) { applyFilter(on); });
    // While the filter is off a change waits for the next switch-on.
    connect(passBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this](int) {
        if (filterButton->isActivated()) {
            applyFilter(true);
        }
    });
    connect(cutBox, &QDoubleSpinBox::editingFinished, this, [this]() {
        if (filterButton->isActivated()) {
            applyFilter(true);
        }
    });

    // The library starts with its filter off, as asked here: a refusal would leave it so.
    (void)lib->setDigitalFilter(applied.cutKHz, applied.lowPass, applied.on);
}

dvkCommLib::ErrorCodes_t AcquisitionInfoDockWidget::sendDigitalFilter(double cutKHz, bool lowPass, bool on) {
    return lib->setDigitalFilter(cutKHz, lowPass, on);
}

void AcquisitionInfoDockWidget::applyFilter(bool on) {
    // The choice is read from the widgets, so the pass and cut shown now are what gets sent,
    // whatever applied holds.
    const FilterChoice asked{cutBox->value(), lowPassChosen(), on};
    const dvkCommLib::ErrorCodes_t code = sendDigitalFilter(asked.cutKHz, asked.lowPass, asked.on);
    // Any code other than Success counts as a refusal here.
    if (code == dvkCommLib::Success) {
        applied = asked;
    } else {
        // The library kept its filter: the dock shows that one, not the refused choice.
        showFilter(applied);
    }
    // Runs on both outcomes: after a refusal the widgets hold applied again and the bandwidth
    // follows them.
    updateBandwidth();
    reportRefusal(code);
}

void AcquisitionInfoDockWidget::showFilter(const FilterChoice& choice) {
    // Blocking the selector stops setCurrentIndex from firing its currentIndexChanged handler,
    // which would otherwise call applyFilter again while the filter is on.
    const QSignalBlocker quietPass(passBox);
    filterButton->setChecked(choice.on);
    passBox->setCurrentIndex(choice.lowPass ? 0 : 1);
    cutBox->setValue(choice.cutKHz);
}

bool AcquisitionInfoDockWidget::lowPassChosen() const {
    // Index 0 is Low pass and 1 is High pass, the order in which the constructor adds them.
    return passBox->currentIndex() == 0;
}

void AcquisitionInfoDockWidget::setCutFrequencyRange(const dvkCommLib::RangedMeasurement_t& range) {
    cutRange = range;
    // The box rounds its limits to its decimals: give it enough to hold them exactly.
    cutBox->setDecimals(cutFrequencyDecimals(range));
    cutBox->setRange(range.min, range.max);
    cutBox->setSingleStep(range.step);
}

void AcquisitionInfoDockWidget::onSamplingRateChanged(dvkCommLib::Measurement samplingRate) {
    // Only value and prefix are copied; the stored unit stays as set at construction.
    this->samplingRate.value = samplingRate.value;
    this->samplingRate.prefix = samplingRate.prefix;
    // A zero, negative, infinite or NaN rate keeps the old cut limits, because cutFrequencyRange
    // divides the rate and takes its logarithm; the bandwidth is still recomputed with it.
    if (std::isfinite(samplingRate.value) && samplingRate.value > 0.0) {
        // Setting the range clamps the box's value into the new limits, which is how the cut can
        // move here.
        const double cutBefore = cutBox->value();
        setCutFrequencyRange(cutFrequencyRange(samplingRate));
        // A cut moved by the new limits must reach the library too, or it keeps filtering
        // at the old cut while the bandwidth shows the new one.
        if (cutBox->value() != cutBefore && filterButton->isActivated()) {
            applyFilter(true);
        }
    }
    updateBandwidth();
}

void AcquisitionInfoDockWidget::onUpsamplingRatioChanged(double upsamplingRatio) {
    this->upsamplingRatio = upsamplingRatio;
    updateBandwidth();
}

void AcquisitionInfoDockWidget::onFilterRatioChanged(double filterRatio) {
    this->filterRatio = filterRatio;
    updateBandwidth();
}

void AcquisitionInfoDockWidget::updateBandwidth() {
    DigitalFilterSetting_t filter;
    // The bandwidth follows the widgets, which after applyFilter match what the library took.
    filter.on = filterButton->isActivated();
    filter.lowPass = lowPassChosen();
    filter.cutKHz = cutBox->value();
    updateBandwidthEdges(edges, samplingRate, upsamplingRatio, filterRatio, filter);
    bandwidthLabel->setText(bandwidthText(edges));
}

void AcquisitionInfoDockWidget::onBitRateComputed(double kbps) {
    // The value is kept with no prefix under the sps unit, and the formatted measurement becomes
    // the label text.
    samplesPerSecond.value = kbps;
    samplesPerSecond.prefix = dvkCommLib::UnitPfxNone;
    samplesLabel->setText(QString::fromStdString(dvkCommLib::formatNiceMeasurement(samplesPerSecond)));
}

void AcquisitionInfoDockWidget::onSaturation() {
    // Reports outside plotting leave both the LED and the timer alone.
    if (!plotting) {
        return;
    }
    // Restarting on every report keeps the LED lit while reports keep coming: with reports every
    // 100 ms it stays red, and it goes dark 500 ms after the last one.
    saturationTimer->start();
    showLed(true);
}

void AcquisitionInfoDockWidget::onPlotting(bool flag, ProtocolType_t) {
    // The protocol type is ignored; only the flag gates onSaturation, and a lit LED is left to the
    // pending timer.
    plotting = flag;
}

void AcquisitionInfoDockWidget::onExitSaturation() {
    showLed(false);
}

void AcquisitionInfoDockWidget::showLed(bool lit) {
    if (lit != ledLit) {
        ledLit = lit;
        ledLabel->setPixmap(lit ? ledRed : ledDark);
    }
}
