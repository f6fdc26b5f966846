// What the controls panel does when an option is chosen, a clamp button pressed or an option
// requested from outside.
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

#include "clampingvisibility.h"
#include "collapsiblesection.h"
#include "controlsdockwidget.h"
#include "controlsstatus.h"
#include "errormanager.h"
#include "restingpotentialwidget.h"
#include "steppedspinbox.h"
#include "clampmodeindex.h"

using dvkCommLib::CommLib;
using dvkCommLib::Success;

using namespace ClampModeIndex;

namespace {

// Upper bound for an index sent to the device: the setters take an unsigned short, and a larger
// int would wrap on the cast, so 65536 would go out as 0.
constexpr int MaxOptionIndex = 0xFFFF;

// The value of an option; the unit was taken from the list's first option when the panel was built.
void takeValue(dvkCommLib::Measurement& field, const dvkCommLib::Measurement& option) {
    field.value = option.value;
    field.prefix = option.prefix;
}

} // namespace

// Returns false both for an index past the list and for a refusal; callers update the record and
// emit only on true, so the record always holds the last option the device accepted. With four
// ranges, index 4 fails the count check and the device is never asked.
bool ControlsDockWidget::accepted(Setter_t setter, int index, size_t count, CollapsibleSection* section,
                                  int keptIndex) {
    // Past the list there is no button to show it by: such an index is not sent.
    if (index < 0 || index > MaxOptionIndex || static_cast<size_t>(index) >= count) {
        return false;
    }
    // The member pointer picks which CommLib setter runs, so this one routine serves every option
    // list.
    const dvkCommLib::ErrorCodes_t code = (lib->*setter)(static_cast<unsigned short>(index));
    if (code == Success) {
        return true;
    }
    // A section being built sends its first option before it is in place: a refusal then
    // leaves the record's defaults unseen. A model without current clamp refuses the placeholder
    // range it lists for it, at every connection.
    if (section != nullptr) {
        // keptIndex is the index still in the record, so that option's button is checked again.
        showAsTheDeviceKept(section, keptIndex, true, code);
    }
    return false;
}

void ControlsDockWidget::onVCCurrentRangeToggled(int rangeIndex, bool on) {
    // Only a button turning on is acted on; a toggle to off reaches neither the device nor the
    // record. The record and the signal follow acceptance, so listeners never see a refused range.
    if (!on || !accepted(&CommLib::setVCCurrentRange, rangeIndex, options.vcCurrentRanges.size(),
                         vcCurrentRangeSection, status->vcCurrentRangeIdx)) {
        return;
    }
    status->vcCurrentRange = options.vcCurrentRanges[rangeIndex];
    status->vcCurrentRangeIdx = rangeIndex;
    emit currentRangeChanged(status->vcCurrentRange);
}

// Same sequence on the current-clamp list; both current-range handlers emit currentRangeChanged,
// so listeners get the range of whichever mode changed.
void ControlsDockWidget::onCCCurrentRangeToggled(int rangeIndex, bool on) {
    if (!on || !accepted(&CommLib::setCCCurrentRange, rangeIndex, options.ccCurrentRanges.size(),
                         ccCurrentRangeSection, status->ccCurrentRangeIdx)) {
        return;
    }
    status->ccCurrentRange = options.ccCurrentRanges[rangeIndex];
    status->ccCurrentRangeIdx = rangeIndex;
    emit currentRangeChanged(status->ccCurrentRange);
}

void ControlsDockWidget::onVCVoltageRangeToggled(int rangeIndex, bool on) {
    if (!on || !accepted(&CommLib::setVCVoltageRange, rangeIndex, options.vcVoltageRanges.size(),
                         vcVoltageRangeSection, status->vcVoltageRangeIdx)) {
        return;
    }
    status->vcVoltageRange = options.vcVoltageRanges[rangeIndex];
    status->vcVoltageRangeIdx = rangeIndex;
    emit voltageRangeChanged(status->vcVoltageRange);
}

void ControlsDockWidget::onCCVoltageRangeToggled(int rangeIndex, bool on) {
    if (!on || !accepted(&CommLib::setCCVoltageRange, rangeIndex, options.ccVoltageRanges.size(),
                         ccVoltageRangeSection, status->ccVoltageRangeIdx)) {
        return;
    }
    status->ccVoltageRange = options.ccVoltageRanges[rangeIndex];
    status->ccVoltageRangeIdx = rangeIndex;
    emit voltageRangeChanged(status->ccVoltageRange);
}

void ControlsDockWidget::onSamplingRateToggled(int rateIndex, bool on) {
    // Nominal and real rates are read at the same index, so only indices present in both lists are
    // allowed: with six nominal and five real rates, index 5 is never sent.
    const size_t count = std::min(options.samplingRates.size(), options.realSamplingRates.size());
    if (!on || !accepted(&CommLib::setSamplingRate, rateIndex, count,
                         samplingRateSection, status->samplingRateIdx)) {
        return;
    }
    // takeValue keeps the record's own units, while the two signals below carry the full list
    // entries, units included.
    takeValue(status->nominalSamplingRate, options.samplingRates[rateIndex]);
    takeValue(status->realSamplingRate, options.realSamplingRates[rateIndex]);
    status->samplingRateIdx = rateIndex;
    emit nominalSamplingRateChanged(options.samplingRates[rateIndex]);
    emit samplingRateChanged(options.realSamplingRates[rateIndex]);
}

void ControlsDockWidget::onFilterRatioToggled(int ratioIndex, bool on) {
    if (!on || !accepted(&CommLib::setFilterRatio, ratioIndex, options.filterRatios.size(),
                         filterRatioSection, status->filterRatioIdx)) {
        return;
    }
    takeValue(status->filterRatio, options.filterRatios[ratioIndex]);
    status->filterRatioIdx = ratioIndex;
    // Only the bare value is emitted; the prefix stays in the record.
    emit filterRatioChanged(status->filterRatio.value);
}

void ControlsDockWidget::onUpsamplingRatioToggled(int ratioIndex, bool on) {
    if (!on || !accepted(&CommLib::setUpsamplingRatio, ratioIndex, options.upsamplingRatios.size(),
                         upsamplingRatioSection, status->upsamplingRatioIdx)) {
        return;
    }
    takeValue(status->upsamplingRatio, options.upsamplingRatios[ratioIndex]);
    status->upsamplingRatioIdx = ratioIndex;
    emit upsamplingRatioChanged(status->upsamplingRatio.value);
}

void ControlsDockWidget::onVcStimulusLpfToggled(int filterIndex, bool on) {
    if (!on || !accepted(&CommLib::setVoltageStimulusLpf, filterIndex, vcStimulusLpfs.size(),
                         vcStimulusLpfSection, status->vcStimulusLpfIdx)) {
        return;
    }
    // Stimulus filters are recorded by name, and no signal follows: only the record changes.
    status->vcStimulusLpf = vcStimulusLpfs[filterIndex];
    status->vcStimulusLpfIdx = filterIndex;
}

void ControlsDockWidget::onCcStimulusLpfToggled(int filterIndex, bool on) {
    if (!on || !accepted(&CommLib::setCurrentStimulusLpf, filterIndex, ccStimulusLpfs.size(),
                         ccStimulusLpfSection, status->ccStimulusLpfIdx)) {
        return;
    }
    status->ccStimulusLpf = ccStimulusLpfs[filterIndex];
    status->ccStimulusLpfIdx = filterIndex;
}

void ControlsDockWidget::onEnableStimulusToggled(int channelIndex, bool on) {
    // An index outside the unsigned short range is dropped without a word. The kept state passed
    // on is the opposite of the request, and it is put back only when the code counts as a
    // refusal.
    if (channelIndex >= 0 && channelIndex <= MaxOptionIndex) {
        // Models without per-channel stimulus switches answer 0x50000: nothing to say then.
        showAsTheDeviceKept(stimulusSection, channelIndex, !on,
                            lib->enableStimulus(static_cast<unsigned short>(channelIndex), on));
    }
}

void ControlsDockWidget::onLedToggled(int ledIndex, bool on) {
    if (ledIndex >= 0 && ledIndex <= MaxOptionIndex) {
        // Same pattern as the stimulus switches: a refused LED change flips its button back to the
        // old state.
        showAsTheDeviceKept(ledsSection, ledIndex, !on, lib->turnLedOn(static_cast<unsigned short>(ledIndex), on));
    }
}

void ControlsDockWidget::showAsTheDeviceKept(CollapsibleSection* section, int index, bool kept,
                                             dvkCommLib::ErrorCodes_t code) {
    // A code that isRefusal does not count leaves the buttons as the user set them and shows
    // nothing.
    if (!dvkCommLib::isRefusal(code)) {
        return;
    }
    {
        // Put back silently: sending the kept state again could be refused in turn.
        const QSignalBlocker quiet(section);
        // With the section's signals blocked, re-checking the button does not reach the toggle
        // handlers, which would call the device again.
        section->onCheckButton(index, kept);
    }
    if (building) {
        // Folding through firstRefusal, starting from Success, leaves a single code to show once
        // the panel stands.
        buildRefusal = dvkCommLib::firstRefusal({buildRefusal, code});
        return;
    }
    reportRefusal(code);
}

void ControlsDockWidget::onZapClicked() {
    // Without the zap spin box there is no duration to read, so nothing is sent.
    if (zapBox == nullptr) {
        return;
    }
    // Only the value comes from the box; the prefix and unit set in zapDuration's initializer
    // stay.
    zapDuration.value = zapBox->value();
    reportRefusal(lib->zap(zapDuration, 0));
}

void ControlsDockWidget::setAllControls() {
    // Sends each stored index again through its own handler, so every option is range-checked,
    // recorded, announced and, if refused, shown as kept. Only the ranges of the current mode are
    // sent; a modality matching none of the three sends no range.
    const int mode = status->clampingModality;
    if (mode == ZeroCurrentClamp || mode == CurrentClamp) {
        onCCCurrentRangeToggled(status->ccCurrentRangeIdx, true);
        onCCVoltageRangeToggled(status->ccVoltageRangeIdx, true);
    } else if (mode == VoltageClamp) {
        onVCCurrentRangeToggled(status->vcCurrentRangeIdx, true);
        onVCVoltageRangeToggled(status->vcVoltageRangeIdx, true);
    }
    onSamplingRateToggled(status->samplingRateIdx, true);
    onFilterRatioToggled(status->filterRatioIdx, true);
    onUpsamplingRatioToggled(status->upsamplingRatioIdx, true);
    onVcStimulusLpfToggled(status->vcStimulusLpfIdx, true);
    onCcStimulusLpfToggled(status->ccStimulusLpfIdx, true);
    // The constant switches go last, and a refusal of them is reported like any other.
    reportRefusal(lib->setConstantSwitches());
}

CollapsibleSection* ControlsDockWidget::currentRangeSectionOfMode() const {
    // Zero-current and current clamp share the current-clamp sections; any other modality gives
    // null, which the request handlers read as nothing to click.
    switch (status->clampingModality) {
    case VoltageClamp:
        return vcCurrentRangeSection;
    case ZeroCurrentClamp:
    case CurrentClamp:
        return ccCurrentRangeSection;
    default:
        return nullptr;
    }
}

CollapsibleSection* ControlsDockWidget::voltageRangeSectionOfMode() const {
    switch (status->clampingModality) {
    case VoltageClamp:
        return vcVoltageRangeSection;
    case ZeroCurrentClamp:
    case CurrentClamp:
        return ccVoltageRangeSection;
    default:
        return nullptr;
    }
}

// A request clicks the option as a user would: a disabled section or the checked option
// changes nothing.
void ControlsDockWidget::onRequestCurrentRange(int rangeIndex) {
    CollapsibleSection* section = currentRangeSectionOfMode();
    // A section whose getSingleOption is true is not clicked, so only a section that offers a
    // choice reacts to the request.
    if (section != nullptr && !section->getSingleOption()) {
        section->onClickButton(rangeIndex);
    }
}

void ControlsDockWidget::onRequestVoltageRange(int rangeIndex) {
    CollapsibleSection* section = voltageRangeSectionOfMode();
    if (section != nullptr && !section->getSingleOption()) {
        section->onClickButton(rangeIndex);
    }
}

void ControlsDockWidget::onRequestSamplingRate(int rateIndex) {
    // Unlike the range requests, the sampling-rate request does not check getSingleOption.
    if (samplingRateSection != nullptr) {
        samplingRateSection->onClickButton(rateIndex);
    }
}

void ControlsDockWidget::onRecording(bool flag) {
    // While recording, the range, sampling-rate and upsampling sections are disabled and are
    // enabled again when it stops; filter ratio and stimulus filters are not in this list and stay
    // usable.
    for (CollapsibleSection* section : {vcCurrentRangeSection, ccCurrentRangeSection, vcVoltageRangeSection,
                                        ccVoltageRangeSection, samplingRateSection, upsamplingRatioSection}) {
        if (section != nullptr) {
            section->onSetEnabled(!flag);
        }
    }
}

void ControlsDockWidget::onMultiSwitchDebug() {
    // debugSwitches is sent as it stands; a refusal goes to reportRefusal.
    reportRefusal(lib->multiSwitchDebug(debugSwitches));
}

void ControlsDockWidget::onVoltageClampClicked() {
    onClampClicked(VoltageClamp);
}

void ControlsDockWidget::onZeroCurrentClampClicked() {
    onClampClicked(ZeroCurrentClamp);
}

void ControlsDockWidget::onCurrentClampClicked() {
    onClampClicked(CurrentClamp);
}

void ControlsDockWidget::onClampClicked(int mode) {
    setClampingVisibility(mode);
    // The loop compares the mode with the array position, so clampButtons must be in the order of
    // the clamp-mode constants. The pressed button is disabled so it cannot be clicked again, the
    // others are enabled and unchecked, and only the pressed button's LED is lit.
    for (int other = 0; other < 3; other++) {
        const ClampButton_t& clamp = clampButtons[other];
        if (clamp.button == nullptr) {
            // A slot without a button is skipped along with its LED; where a button exists its LED
            // is used without a check.
            continue;
        }
        const bool pressed = other == mode;
        clamp.button->setEnabled(!pressed);
        if (!pressed) {
            clamp.button->setChecked(false);
        }
        clamp.led->setPixmap(pressed ? ledOn : ledOff);
    }
    emit setClampingModality(mode);

    // The ranges stored for the new mode; the device is not asked here.
    const bool voltageClamp = mode == VoltageClamp;
    const auto& currentRanges = voltageClamp ? options.vcCurrentRanges : options.ccCurrentRanges;
    const auto& voltageRanges = voltageClamp ? options.vcVoltageRanges : options.ccVoltageRanges;
    const int currentIdx = voltageClamp ? status->vcCurrentRangeIdx : status->ccCurrentRangeIdx;
    const int voltageIdx = voltageClamp ? status->vcVoltageRangeIdx : status->ccVoltageRangeIdx;
    // Each range is emitted only if its stored index lies inside the new mode's list, so a mode
    // whose list is empty emits no range.
    if (currentIdx >= 0 && static_cast<size_t>(currentIdx) < currentRanges.size()) {
        emit currentRangeChanged(currentRanges[currentIdx]);
    }
    if (voltageIdx >= 0 && static_cast<size_t>(voltageIdx) < voltageRanges.size()) {
        emit voltageRangeChanged(voltageRanges[voltageIdx]);
    }
    // The resting-potential read-out is active only in zero-current clamp.
    restingPotential->setActive(mode == ZeroCurrentClamp);
}

void ControlsDockWidget::setClampingVisibility(int mode) {
    // Only these five sections change visibility with the mode; the others stay as they are.
    // isSectionVisibleInMode decides from the kind, the mode and whether the section holds a
    // single option.
    const std::pair<CollapsibleSection*, ClampedSection_t> sections[] = {
        {zapSection, ClampedSection_t::Zap},
        {vcCurrentRangeSection, ClampedSection_t::VcCurrentRange},
        {ccVoltageRangeSection, ClampedSection_t::CcVoltageRange},
        {vcStimulusLpfSection, ClampedSection_t::VcStimulusLpf},
        {ccStimulusLpfSection, ClampedSection_t::CcStimulusLpf},
    };
    for (const auto& [section, kind] : sections) {
        if (section != nullptr) {
            section->setVisible(isSectionVisibleInMode(kind, mode, section->getSingleOption()));
        }
    }
}
