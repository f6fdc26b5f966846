/*
 * Builds the controls dock as a scrollable column of sections made from what the device reports:
 * clamp-mode buttons, resting potential, option sections for ranges, rates, filter ratios and
 * stimulus filters, per-channel stimulus toggles, LEDs and zap. Each option list is fetched from
 * CommLib, and a section appears only when the answer is Success and the list is not empty. Its
 * first entry's unit and index 0 are recorded in the owned ControlsStatus. Refusals met while
 * building are reported once at the end of construction. The minimum width is kept so that the
 * vertical scrollbar never clips the content.
 */
#include "controlsdockwidget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <algorithm>

#include "ledpicture.h"
#include "collapsiblesection.h"
#include "errormanager.h"
#include "controlsstatus.h"
#include "restingpotentialwidget.h"
#include "steppedspinbox.h"
#include "ledbutton.h"
#include "clampmodeindex.h"

using dvkCommLib::CommLib;
using dvkCommLib::Success;

using ClampModeIndex::CurrentClamp;

namespace {

// The prefix index that the zap range is converted to and that its unit label shows.
constexpr int MilliPrefix = 4;
// The character budget passed to the formatters for every option label.
constexpr int LabelChars = 8;
constexpr int LedPictureSize = 16;
// The initial zap duration, in the units of the time range after its conversion to MilliPrefix.
constexpr double ZapStartMs = 20.0;

QWidget* expandingSpacer() {
    auto* spacer = new QWidget;
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return spacer;
}

// One label per range in device order, so a label's position matches the option index the section
// reports.
QStringList rangeLabels(const std::vector<dvkCommLib::RangedMeasurement_t>& ranges) {
    QStringList labels;
    for (const auto& range : ranges) {
        labels << QString::fromStdString(dvkCommLib::formatRangedMeasurement(range, LabelChars));
    }
    return labels;
}

QStringList measurementLabels(const std::vector<dvkCommLib::Measurement>& values) {
    QStringList labels;
    for (const auto& value : values) {
        labels << QString::fromStdString(dvkCommLib::formatMeasurement(value, LabelChars));
    }
    return labels;
}

QStringList textLabels(const std::vector<std::string>& texts) {
    QStringList labels;
    for (const auto& text : texts) {
        labels << QString::fromStdString(text);
    }
    return labels;
}

// Fetches a list; true when the device offers it with at least one option.
template <class T>
bool offered(dvkCommLib::ErrorCodes_t answer, const std::vector<T>& list) {
    return answer == Success && !list.empty();
}

} // namespace

ControlsDockWidget::ControlsDockWidget(CommLib* lib) :
    lib(lib),
    status(new ControlsStatus),
    ledOff(ledPicture(QStringLiteral(":/imgs/led off.png"), LedPictureSize)),
    ledOn(ledPicture(QStringLiteral(":/imgs/green led on.png"), LedPictureSize)) {
    setWindowTitle("Controls");

    scrollArea = new QScrollArea(this);
    scrollArea->setWidgetResizable(true);
    // With horizontal scrolling off, width is managed by updateMinimumWidth instead.
    scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scrollArea->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    auto* content = new QWidget;
    content->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    scrollArea->setWidget(content);
    setWidget(scrollArea);
    // A range change is when the vertical bar appears or disappears, so the minimum width is
    // recomputed then.
    connect(scrollArea->verticalScrollBar(), &QScrollBar::rangeChanged, this,
            [this](int, int) { updateMinimumWidth(); });

    std::vector<unsigned short> modalities;
    // A refused query leaves an empty list, so the device is treated as having no modalities: no
    // clamp row and a hidden resting-potential widget.
    if (lib->getClampingModalities(modalities) != Success) {
        modalities.clear();
    }
    const bool hasCurrentClamp = std::find(modalities.begin(), modalities.end(), CurrentClamp) != modalities.end();
    if (hasCurrentClamp) {
        buildClampRow();
    }
    buildRestingPotential(hasCurrentClamp);
    buildOptionSections();
    buildStimulusSection();
    buildLedsSection();
    buildZapSection();
    // The trailing spacer takes the spare height, so the sections stay packed at the top.
    layout->addItem(new QSpacerItem(1, 1, QSizePolicy::Fixed, QSizePolicy::Expanding));

    // Without a modality list the panel keeps the voltage-clamp look.
    setClampingVisibility(modalities.empty() ? 0 : modalities.front());
    // A device that stops answering refuses every call of the build: one box says so.
    building = false;
    reportRefusalLater(dvkCommLib::firstRefusal({buildRefusal, lib->setConstantSwitches()}));
}

ControlsDockWidget::~ControlsDockWidget() {
    // The status is created without a Qt parent in the initializer list, so the dock deletes it
    // here.
    delete status;
}

ControlsStatus* ControlsDockWidget::getControlsStatus() const {
    return status;
}

dvkCommLib::Measurement ControlsDockWidget::getRestingPotential() const {
    // The widget always exists, because the constructor always builds it, even when it is hidden.
    return restingPotential->getRestingPotential();
}

void ControlsDockWidget::buildClampRow() {
    auto* row = new QHBoxLayout;
    row->setContentsMargins(1, 3, 1, 3);
    // Index 0 is voltage clamp, 1 zero-current clamp and 2 current clamp, matching the three
    // clicked connections below.
    const char* texts[3] = {"V Clamp", "I0 Clamp", "I Clamp"};
    for (int mode = 0; mode < 3; mode++) {
        if (mode > 0) {
            row->addWidget(expandingSpacer());
        }
        auto* button = new QPushButton(texts[mode]);
        button->setCheckable(true);
        // Voltage clamp starts checked, lit and disabled as the active mode; the other two start
        // unchecked, unlit and clickable.
        button->setChecked(mode == 0);
        button->setEnabled(mode != 0);
        auto* led = new QLabel;
        led->setPixmap(mode == 0 ? ledOn : ledOff);
        row->addWidget(button);
        row->addWidget(led);
        clampButtons[mode] = ClampButton_t{button, led};
    }
    connect(clampButtons[0].button, &QPushButton::clicked, this, &ControlsDockWidget::onVoltageClampClicked);
    connect(clampButtons[1].button, &QPushButton::clicked, this, &ControlsDockWidget::onZeroCurrentClampClicked);
    connect(clampButtons[2].button, &QPushButton::clicked, this, &ControlsDockWidget::onCurrentClampClicked);
    layout->addLayout(row);
}

void ControlsDockWidget::buildRestingPotential(bool shown) {
    restingPotential = new RestingPotentialWidget;
    connect(this, &ControlsDockWidget::noiseReportResult, restingPotential,
            &RestingPotentialWidget::onNoiseReportResult);
    connect(restingPotential, &RestingPotentialWidget::recordI0, this, &ControlsDockWidget::recordI0);
    layout->addWidget(restingPotential);
    // The widget is always built but shown only for devices with current clamp.
    restingPotential->setVisible(shown);
}

void ControlsDockWidget::buildOptionSections() {
    // The same pattern repeats for each list: fetch into options, build a section only on a usable
    // list, and seed status with the first entry's unit and index 0, matching the first option
    // that addOptionSection applies.
    if (offered(lib->getVCCurrentRanges(options.vcCurrentRanges), options.vcCurrentRanges)) {
        status->vcCurrentRange.unit = options.vcCurrentRanges.front().unit;
        status->vcCurrentRangeIdx = 0;
        vcCurrentRangeSection = addOptionSection("Current range", "vcCurrentRangeSection",
                                                 rangeLabels(options.vcCurrentRanges),
                                                 &ControlsDockWidget::onVCCurrentRangeToggled);
    }
    if (offered(lib->getCCCurrentRanges(options.ccCurrentRanges), options.ccCurrentRanges)) {
        status->ccCurrentRange.unit = options.ccCurrentRanges.front().unit;
        status->ccCurrentRangeIdx = 0;
        ccCurrentRangeSection = addOptionSection("Current range", "ccCurrentRangeSection",
                                                 rangeLabels(options.ccCurrentRanges),
                                                 &ControlsDockWidget::onCCCurrentRangeToggled);
        // Chosen by the protocols and the hold tuner, never by hand.
        ccCurrentRangeSection->hide();
    }
    if (offered(lib->getVCVoltageRanges(options.vcVoltageRanges), options.vcVoltageRanges)) {
        status->vcVoltageRange.unit = options.vcVoltageRanges.front().unit;
        status->vcVoltageRangeIdx = 0;
        vcVoltageRangeSection = addOptionSection("Voltage range", "vcVoltageRangeSection",
                                                 rangeLabels(options.vcVoltageRanges),
                                                 &ControlsDockWidget::onVCVoltageRangeToggled);
        vcVoltageRangeSection->hide();
    }
    if (offered(lib->getCCVoltageRanges(options.ccVoltageRanges), options.ccVoltageRanges)) {
        status->ccVoltageRange.unit = options.ccVoltageRanges.front().unit;
        status->ccVoltageRangeIdx = 0;
        ccVoltageRangeSection = addOptionSection("Voltage range", "ccVoltageRangeSection",
                                                 rangeLabels(options.ccVoltageRanges),
                                                 &ControlsDockWidget::onCCVoltageRangeToggled);
    }
    // The nominal answer is not examined: the rates are usable when the real ones are.
    (void)lib->getSamplingRates(options.samplingRates);
    // The section depends on the real rates answering Success and on the nominal list being
    // non-empty. The real list may still be empty, which leaves realSamplingRate's unit unset, and
    // the labels come from the nominal rates.
    if (lib->getRealSamplingRates(options.realSamplingRates) == Success && !options.samplingRates.empty()) {
        status->nominalSamplingRate.unit = options.samplingRates.front().unit;
        if (!options.realSamplingRates.empty()) {
            status->realSamplingRate.unit = options.realSamplingRates.front().unit;
        }
        status->samplingRateIdx = 0;
        samplingRateSection = addOptionSection("Sampling rate", "samplingRateSection",
                                               measurementLabels(options.samplingRates),
                                               &ControlsDockWidget::onSamplingRateToggled);
    }
    if (offered(lib->getFilterRatios(options.filterRatios), options.filterRatios)) {
        status->filterRatio.unit = options.filterRatios.front().unit;
        status->filterRatioIdx = 0;
        filterRatioSection = addOptionSection("Filter Ratios", "filterRatioSection", measurementLabels(options.filterRatios),
                                              &ControlsDockWidget::onFilterRatioToggled);
    }
    if (offered(lib->getUpsamplingRatios(options.upsamplingRatios), options.upsamplingRatios)) {
        status->upsamplingRatio.unit = options.upsamplingRatios.front().unit;
        status->upsamplingRatioIdx = 0;
        upsamplingRatioSection = addOptionSection("Up-Sampling Ratios", "upsamplingRatioSection",
                                                  measurementLabels(options.upsamplingRatios),
                                                  &ControlsDockWidget::onUpsamplingRatioToggled);
    }
    // The stimulus filter lists are kept in their own members, and their labels are the device's
    // text as given.
    if (offered(lib->getVoltageStimulusLpfs(vcStimulusLpfs), vcStimulusLpfs)) {
        status->vcStimulusLpfIdx = 0;
        vcStimulusLpfSection = addOptionSection("Voltage Stimulus Filters", "vcStimulusLpfSection",
                                                textLabels(vcStimulusLpfs),
                                                &ControlsDockWidget::onVcStimulusLpfToggled);
    }
    if (offered(lib->getCurrentStimulusLpfs(ccStimulusLpfs), ccStimulusLpfs)) {
        status->ccStimulusLpfIdx = 0;
        ccStimulusLpfSection = addOptionSection("Current Stimulus Filters", "ccStimulusLpfSection",
                                                textLabels(ccStimulusLpfs),
                                                &ControlsDockWidget::onCcStimulusLpfToggled);
    }
}

CollapsibleSection* ControlsDockWidget::addSection(const QString& title, Qt::Orientation orientation,
                                                   const char* name) {
    auto* section = new CollapsibleSection(title, orientation);
    section->setObjectName(name);
    layout->addWidget(section);
    return section;
}

CollapsibleSection* ControlsDockWidget::addOptionSection(const QString& title, const char* name,
                                                         const QStringList& labels, Handler_t handler) {
    auto* section = new CollapsibleSection(title, Qt::Vertical);
    section->setObjectName(name);
    // The handler is connected before any option is added, so the toggle produced by applying the
    // first option already reaches it.
    connect(section, &CollapsibleSection::buttonToggled, this, handler);
    layout->addWidget(section);
    // A single option leaves nothing to choose: it is applied and the section hidden.
    if (labels.size() == 1) {
        section->setSingleOption(labels.front()); // applies the option at once
        section->hide();
        return section;
    }
    section->setParametricTitle(true);
    for (int i = 0; i < labels.size(); i++) {
        section->addRadioButton(labels[i], i == 0); // checking the first applies it
    }
    // The radio buttons are made exclusive, so exactly one option is selected at a time.
    section->setExclusiveControls(true);
    return section;
}

void ControlsDockWidget::buildStimulusSection() {
    stimulusSection = addSection("Enable channels stimuli", Qt::Vertical, "stimulusSection");
    connect(stimulusSection, &CollapsibleSection::buttonToggled, this, &ControlsDockWidget::onEnableStimulusToggled);
    unsigned int currentChannels = 0;
    unsigned int voltageChannels = 0;
    // A refused query counts as zero current channels; the voltage channel count is not used here.
    if (lib->getChannelsNumber(currentChannels, voltageChannels) != Success) {
        currentChannels = 0;
    }
    if (currentChannels >= 1) {
        // Stimulus buttons are non-exclusive so that each channel toggles independently.
        stimulusSection->setExclusiveControls(false);
        for (unsigned int channel = 0; channel < currentChannels; channel++) {
            auto* button = new QPushButton(QString("Stimulus on channel %1").arg(channel + 1));
            button->setCheckable(true);
            stimulusSection->addPushButton(button, true); // enables the channel's stimulus
        }
    }
    // Zero channels gives no buttons and a hidden section. One channel gives a single button,
    // enabled but hidden, so its stimulus stays on with no visible toggle. Two or more channels
    // are shown.
    if (currentChannels <= 1) {
        stimulusSection->hide();
    }
}

void ControlsDockWidget::buildLedsSection() {
    ledsSection = addSection("LEDs", Qt::Horizontal, "ledsSection");
    connect(ledsSection, &CollapsibleSection::buttonToggled, this, &ControlsDockWidget::onLedToggled);
    unsigned short ledsNumber = 0;
    std::vector<unsigned int> colors;
    // A failed count does not hide the section; the colour list alone then sets the count.
    const bool numbered = lib->getLedsNumber(ledsNumber) == Success;
    // An empty section is no use to anyone: without colours it stays hidden.
    if (lib->getLedsColors(colors) != Success) {
        ledsSection->hide();
        return;
    }
    // For example, 4 LEDs with 3 colours gives 3 buttons, and a refused count with 3 colours also
    // gives 3.
    const size_t count = numbered ? std::min<size_t>(ledsNumber, colors.size()) : colors.size();
    if (count == 0) {
        ledsSection->hide();
        return;
    }
    ledsSection->setExclusiveControls(false);
    for (size_t led = 0; led < count; led++) {
        ledsSection->addPushButton(makeLedButton(colors[led]), true); // switches the LED on
    }
    // The closing spacer keeps the LED buttons packed to the start of the row.
    ledsSection->addClosingSpacer();
}

void ControlsDockWidget::buildZapSection() {
    dvkCommLib::RangedMeasurement_t range;
    // A zap needs the device's time range; without it there is nothing to offer.
    if (lib->getTimeProtocolRange(range) != Success) {
        return;
    }
    // The range is converted before the spin box gets it, so the box limits, ZapStartMs and the
    // unit label all share the milli prefix.
    range.convertValue(MilliPrefix);
    zapSection = addSection("Zap", Qt::Horizontal, "zapSection");

    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    auto* button = new QPushButton("Zap");
    button->setCheckable(false);
    zapBox = new SteppedSpinBox;
    zapBox->setRangedMeasurement(range, SteppedSpinBox::RangeMinMax);
    zapBox->setValue(ZapStartMs);
    auto* unit = new QLabel(QString::fromStdString("[" + dvkCommLib::unitPrefixes[MilliPrefix] + range.unit + "]"));
    row->addWidget(button);
    row->addWidget(zapBox);
    row->addWidget(unit);
    row->addWidget(expandingSpacer());
    zapSection->addLayout(row);
    connect(button, &QPushButton::clicked, this, &ControlsDockWidget::onZapClicked);
}

void ControlsDockWidget::resizeEvent(QResizeEvent* event) {
    // The minimum width is updated before the base class handles the resize.
    updateMinimumWidth();
    QDockWidget::resizeEvent(event);
}

void ControlsDockWidget::updateMinimumWidth() {
    // Never clip the content sideways: make room for the bar whenever it is needed.
    int width = scrollArea->widget()->sizeHint().width() + 2 * scrollArea->frameWidth();
    const QScrollBar* bar = scrollArea->verticalScrollBar();
    // A maximum above the minimum means there is something to scroll, so the bar is showing and
    // needs room. For example, a content hint of 200, a frame of 1 and a bar of 15 give 217.
    if (bar->minimum() < bar->maximum()) {
        width += bar->sizeHint().width();
    }
    scrollArea->setMinimumWidth(width);
}
