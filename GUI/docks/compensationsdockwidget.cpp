/*
 * Builds a panel of compensation groups and knobs from the compensation tables, keeping only what
 * the connected library reports. For every channel it keeps each knob's value, persisted in
 * QSettings, and each group's on flag. The library addresses one channel at a time, so
 * addressChannel must come before every per-channel call, and loops over channels put the selected
 * one back afterwards. Knob moves, option picks and group switches go to the library for the
 * selected channel, and a refused switch is put back in the panel. The clamp mode decides which
 * groups are on and shown, and the start of a recording emits one tag per active knob.
 */
#include "compensationsdockwidget.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QSettings>
#include <QVBoxLayout>
#include <cmath>

#include "compensationknob.h"
#include "compensationsgroupbox.h"
#include "compensationtags.h"
#include "errormanager.h"
#include "offsetcompensationwidget.h"

using namespace compensations;
using dvkCommLib::CompensationControl_t;
using dvkCommLib::Measurement;

namespace {

// QString::arg fills the key's lowest-numbered placeholder with the channel, so each knob and
// channel pair has its own entry.
QString keyOf(Knob_t knob, int channel) {
    return QString(knobTable[knob].key).arg(channel);
}

// The value kept for the channel; a damaged entry (not a finite number) counts as none.
double storedValue(const QSettings& settings, Knob_t knob, int channel, double fallback) {
    bool ok = false;
    const double value = settings.value(keyOf(knob, channel), fallback).toDouble(&ok);
    // For example, an entry reading text, or a stored infinity or NaN, gives the control's own
    // value instead.
    return ok && std::isfinite(value) ? value : fallback;
}

// A knob has one position fewer between its ends than the control has values.
unsigned int knobSteps(const CompensationControl_t& control) {
    // For example, 101 values give 100 steps, and 1 value or fewer gives 0, which setTotalSteps
    // ignores; a fractional count is truncated first.
    return control.steps > 1.0 ? static_cast<unsigned int>(control.steps) - 1 : 0;
}

} // namespace

CompensationsDockWidget::CompensationsDockWidget(dvkCommLib::CommLib* lib) :
    QDockWidget(nullptr),
    lib(lib) {
    setWindowTitle("Compensations");
    QSettings settings;
    // Queries of the connected model; what it lacks keeps its default (no channel, the default control).
    (void)lib->getChannelsNumber(channels, voltageChannels);

    auto* content = new QWidget;
    content->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    auto* mainLayout = new QVBoxLayout(content);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    mainLayout->setSpacing(0);

    CompensationControl_t liquidJunction;
    (void)lib->getLiquidJunctionControl(liquidJunction);
    offsetGroup = new OffsetCompensationWidget(channels, liquidJunction);
    mainLayout->addWidget(offsetGroup);
    connect(offsetGroup, &OffsetCompensationWidget::compensateOffset, this,
            &CompensationsDockWidget::compensateOffset);
    connect(offsetGroup, &OffsetCompensationWidget::overrideCompensation, this,
            &CompensationsDockWidget::overrideCompensation);
    connect(offsetGroup, &OffsetCompensationWidget::offsetInquiry, this, &CompensationsDockWidget::offsetInquiry);
    connect(offsetGroup, &OffsetCompensationWidget::channelSelected, this,
            &CompensationsDockWidget::onChannelSelected);

    // Rows 1 to 3 are stacked horizontal layouts; groups placed below the rows go straight into
    // the main layout.
    std::array<QBoxLayout*, PlacesNum> places{};
    for (int row = PlaceRow1; row <= PlaceRow3; row++) {
        auto* layout = new QHBoxLayout;
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        mainLayout->addLayout(layout);
        places[row] = layout;
    }
    places[PlaceBelowRows] = mainLayout;

    for (int group = 0; group < GroupsNum; group++) {
        // Groups are built before any knob is connected, so setting their first values sends
        // nothing; sendStoredValues then connects each knob and sends its stored values on every
        // channel.
        buildGroup(static_cast<Group_t>(group), places, settings);
    }
    for (int knob = 0; knob < KnobsNum; knob++) {
        sendStoredValues(static_cast<Knob_t>(knob));
    }
    setWidget(content);

    // sendStoredValues leaves the library on the last channel, so the first channel is addressed
    // again before the clamp mode is applied.
    addressChannel(0);
    // The panel starts in voltage clamp, which also sends every channel's compensation switches.
    onSetClampingModality(0);
}

CompensationsDockWidget::~CompensationsDockWidget() {
    // A combo box announces an index of -1 as it is destroyed with the dock's children; that
    // must neither reach a half-destroyed dock nor the device.
    for (QComboBox* combo : findChildren<QComboBox*>()) {
        combo->disconnect(this);
    }
}

void CompensationsDockWidget::buildGroup(Group_t group, std::array<QBoxLayout*, PlacesNum>& places,
                                         QSettings& settings) {
    const GroupRow_t& row = groupTable[group];
    // has is a library member pointer; a group for which it does not answer Success gets no box,
    // and its entry in groups is never filled here.
    if ((lib->*row.has)() != dvkCommLib::Success) {
        return;
    }
    auto* box = new CompensationsGroupBox(row.title, row.suffix, Qt::Horizontal);
    places[row.place]->addWidget(box);
    groups[group] = box;
    // One off flag per channel, matching the switch-off sent just below.
    onFlags[group].fill(false, static_cast<int>(channels));
    connect(box, &CompensationsGroupBox::activateCompensation, this,
            [this, group](bool on) { onActivateCompensation(group, on); });
    // Every compensation starts off, whatever the device held before.
    reportRefusalLater((lib->*row.turnOn)(false));

    std::vector<std::string> options;
    // Items are added before the combo is connected, so filling it moves to index 0 without a
    // library call.
    if ((lib->*row.options)(options) == dvkCommLib::Success) {
        auto* combo = new QComboBox;
        for (const std::string& option : options) {
            combo->addItem(QString::fromStdString(option));
        }
        box->addOption(combo);
        connect(combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                [this, group](int index) { onOptionSelected(group, index); });
    }

    for (int i = 0; i < row.knobCount; i++) {
        const auto knob = static_cast<Knob_t>(row.firstKnob + i);
        CompensationControl_t control;
        // A knob whose control the library cannot give is skipped, and its slot in knobs is left
        // as it was.
        if (knobControl(lib, knob, control)) {
            buildKnob(box, knob, control, settings);
        }
    }
}

void CompensationsDockWidget::buildKnob(CompensationsGroupBox* box, Knob_t knob, const CompensationControl_t& control,
                                        QSettings& settings) {
    auto* widget = new CompensationKnob(QString::fromStdString(compensationControlLabel(control)), control.min,
                                        control.max, control.decimals);
    widget->setTotalSteps(knobSteps(control));
    // The widget shows channel 0's value, which is the channel addressed first.
    widget->setValue(storedValue(settings, knob, 0, control.value));
    QVector<Measurement>& values = storedValues[knob];
    // Cleared first so that each channel has exactly one entry, at the index matching the channel.
    values.clear();
    for (int ch = 0; ch < static_cast<int>(channels); ch++) {
        values.append(Measurement{storedValue(settings, knob, ch, control.value), control.prefix, control.unit});
    }
    box->addKnob(widget);
    // A later group holding the same slot takes it over.
    knobs[knob] = widget;
}

void CompensationsDockWidget::sendStoredValues(Knob_t knob) {
    CompensationControl_t control;
    CompensationKnob* widget = knobs[knob];
    if (widget == nullptr || !knobControl(lib, knob, control)) {
        return;
    }
    // Connected only now, after all knobs and their stored values are in place.
    connect(widget, &CompensationKnob::valueChanged, this, [this, knob](double v) { onValueChanged(knob, v); });
    for (int ch = 0; ch < static_cast<int>(channels); ch++) {
        addressChannel(ch);
        // Each stored value is snapped to the knob's step before it is saved and sent, so an entry
        // lying between steps is moved onto one.
        applyValue(knob, ch, widget->alignedValue(storedValues[knob][ch].value));
    }
}

void CompensationsDockWidget::applyValue(Knob_t knob, int channel, double value) {
    const KnobRow_t& row = knobTable[knob];
    // The value is saved and kept before the library answers, whatever the answer is.
    QSettings().setValue(keyOf(knob, channel), value);
    Measurement& stored = storedValues[knob][channel];
    stored.value = value;
    const dvkCommLib::ErrorCodes_t answer = (lib->*row.setter)(stored);
    // Knobs flagged refreshesMaxima affect what the others can compensate, so every maximum is
    // read again when the library took the value or found it unchanged.
    if (row.refreshesMaxima && (answer == dvkCommLib::Success || answer == dvkCommLib::WarningNoValueChanged)) {
        updateCompensableMax();
    }
}

void CompensationsDockWidget::onValueChanged(Knob_t knob, double value) {
    // A knob without per-channel values, or a channel beyond them, sends nothing.
    if (selectedChannel < storedValues[knob].size()) {
        applyValue(knob, selectedChannel, value);
    }
}

void CompensationsDockWidget::onOptionSelected(Group_t group, int index) {
    // An index of -1 comes from an emptied or dying combo and is not an option.
    if (index >= 0) {
        reportRefusal((lib->*groupTable[group].selectOption)(static_cast<unsigned short>(index)));
    }
}

void CompensationsDockWidget::onActivateCompensation(Group_t group, bool on) {
    const dvkCommLib::ErrorCodes_t code = (lib->*groupTable[group].turnOn)(on);
    // Only refusals roll back; a warning counts as accepted and records the flag.
    if (dvkCommLib::isRefusal(code)) {
        // The device kept the compensation as it was: so does the panel.
        groups[group]->setActivationState(!on);
        reportRefusal(code);
        return;
    }
    // The flag belongs to the channel the switch addressed.
    if (selectedChannel < onFlags[group].size()) {
        onFlags[group][selectedChannel] = on;
    }
}

void CompensationsDockWidget::addressChannel(int channel) {
    // Callers pass a channel below the library's count, which it always takes: this only
    // chooses whose state the next compensation calls address.
    (void)lib->setCompensationsChannel(static_cast<unsigned short>(channel));
}

void CompensationsDockWidget::forEachGroupKnob(
    const std::function<void(CompensationKnob*, const CompensationControl_t&)>& f) {
    // Walks the knobs of built groups in table order, skipping knobs the library cannot describe
    // now.
    for (int group = 0; group < GroupsNum; group++) {
        const GroupRow_t& row = groupTable[group];
        if (groups[group] == nullptr) {
            continue;
        }
        for (int i = 0; i < row.knobCount; i++) {
            const auto knob = static_cast<Knob_t>(row.firstKnob + i);
            CompensationControl_t control;
            if (knobs[knob] != nullptr && knobControl(lib, knob, control)) {
                f(knobs[knob], control);
            }
        }
    }
}

void CompensationsDockWidget::updateCompensableMax() {
    // Each built knob takes the maximum the library reports at this moment.
    forEachGroupKnob([](CompensationKnob* knob, const CompensationControl_t& control) {
        knob->setCompensableMax(control.maxCompensable);
    });
}

void CompensationsDockWidget::onConfigurationChanged() {
    forEachGroupKnob([](CompensationKnob* knob, const CompensationControl_t& control) {
        // setRange keeps each value where it can; a value it has to move is re-emitted, and so
        // sent for the selected channel through onValueChanged.
        knob->setRange(control.min, control.max, control.decimals, knobSteps(control), control.maxCompensable);
    });
}

void CompensationsDockWidget::onChannelSelected(int channelIdx) {
    if (channelIdx < 0 || channelIdx >= static_cast<int>(channels)) {
        return;
    }
    // selectedChannel changes before the knobs are set, so a knob that moves re-sends the new
    // channel's stored value through onValueChanged instead of writing it onto the old channel.
    selectedChannel = channelIdx;
    addressChannel(channelIdx);
    for (int group = 0; group < GroupsNum; group++) {
        if (groups[group] != nullptr) {
            // The group switches show the new channel's on flags.
            groups[group]->setActivationState(onFlags[group][channelIdx]);
        }
    }
    for (int knob = 0; knob < KnobsNum; knob++) {
        CompensationControl_t control;
        if (knobs[knob] != nullptr && knobControl(lib, static_cast<Knob_t>(knob), control)) {
            knobs[knob]->setValue(storedValues[knob][channelIdx].value);
        }
    }
    // Maxima are read again with the new channel addressed.
    updateCompensableMax();
}

void CompensationsDockWidget::onSetClampingModality(int modeIdx) {
    switch (modeIdx) {
    case 0:
        voltageClampOn = true;
        currentClampOn = false;
        break;
    case 1:
        voltageClampOn = false;
        currentClampOn = false;
        break;
    case 2:
        voltageClampOn = false;
        currentClampOn = true;
        break;
    // An unknown index keeps the previous flags, but still sends them again and refreshes the
    // panel.
    default:
        break;
    }
    dvkCommLib::ErrorCodes_t refusal = dvkCommLib::Success;
    for (int ch = 0; ch < static_cast<int>(channels); ch++) {
        addressChannel(ch);
        // firstRefusal keeps the first refusal met across all channels and both switches, and both
        // switches are still sent on every channel after a refusal.
        refusal = dvkCommLib::firstRefusal({refusal, lib->turnVoltageCompensationsOn(voltageClampOn),
                                            lib->turnCurrentCompensationsOn(currentClampOn)});
    }
    // The loop leaves the last channel addressed, so the selected one is put back for the calls
    // that follow.
    addressChannel(static_cast<int>(selectedChannel));
    // Also runs while the panel is built, and inside the window's clamp switch.
    reportRefusalLater(refusal);
    // Zero-current clamp leaves the panel as it was.
    if (modeIdx == 1) {
        // The library has both switch sets off here, but the groups keep their last visibility and
        // enabled state.
        return;
    }
    showClampMode();
}

void CompensationsDockWidget::showClampMode() {
    offsetGroup->setEnabled(voltageClampOn);
    for (int group = 0; group < GroupsNum; group++) {
        CompensationsGroupBox* box = groups[group];
        if (box == nullptr) {
            continue;
        }
        const GroupRow_t& row = groupTable[group];
        const bool on = modeOn(row.mode);
        // Reduced groups stay in place showing only the title and read-out; the others are hidden
        // entirely.
        if (row.offModeLook == OffModeReduced) {
            box->setFullVisibility(on);
        } else {
            box->setVisible(on);
        }
        box->setEnabled(on);
    }
    for (const PresetRow_t& preset : presetTable) {
        // Presets run after the groups are switched, because applyPreset skips groups whose mode
        // is off.
        applyPreset(preset);
    }
    // The library limits the values only while the voltage-clamp compensations are on, so the
    // maxima it gave while they were off (at construction) are stale once they are on.
    updateCompensableMax();
}

void CompensationsDockWidget::applyPreset(const PresetRow_t& preset) {
    CompensationControl_t source;
    CompensationControl_t target;
    if (groups[preset.group] == nullptr || !modeOn(groupTable[preset.group].mode) ||
        !knobControl(lib, preset.source, source) || !knobControl(lib, preset.target, target) ||
        knobs[preset.source] == nullptr || knobs[preset.target] == nullptr) {
        return;
    }
    // For example, a factor of 0.5 and a source at 10 give 5 in the source's prefix, which is then
    // converted to the target's; if the target knob moves, its valueChanged sends the value.
    Measurement value{preset.factor * knobs[preset.source]->value(), source.prefix, source.unit};
    value.convertValue(target.prefix);
    knobs[preset.target]->setValue(value.value);
}

bool CompensationsDockWidget::selectForCompensation(int channel) {
    if (channel < 0 || channel >= static_cast<int>(channels)) {
        return false;
    }
    // If setChannelIdx makes the selector announce the channel, onChannelSelected has already run
    // and moved selectedChannel, so the second test skips a repeat switch.
    if (channel != selectedChannel) {
        offsetGroup->setChannelIdx(channel);
    }
    // The selector may already stand on the channel when the dock was told of another one.
    if (channel != selectedChannel) {
        onChannelSelected(channel);
    }
    return true;
}

void CompensationsDockWidget::compensateWith(Knob_t knob, Measurement value) {
    // The measurement is brought to the prefix the knob's values are kept in before it becomes the
    // knob's position.
    value.convertValue(storedValues[knob][selectedChannel].prefix);
    knobs[knob]->setValue(value.value);
    // forceEmit sends the value even when the knob already stood on it, so the library receives it
    // for the selected channel.
    knobs[knob]->forceEmit();
}

void CompensationsDockWidget::onCompensatePipette(int channelIdx, Measurement cp) {
    if (!selectForCompensation(channelIdx)) {
        return;
    }
    CompensationControl_t control;
    if (knobs[KnobPipette] == nullptr || !knobControl(lib, KnobPipette, control)) {
        return;
    }
    compensateWith(KnobPipette, std::move(cp));
    if (groups[GroupPipette] != nullptr) {
        // The group is switched on only after the value has been sent.
        groups[GroupPipette]->activate(true);
    }
}

void CompensationsDockWidget::onCompensateMembrane(int channelIdx, Measurement cm, Measurement ra) {
    if (!selectForCompensation(channelIdx)) {
        return;
    }
    CompensationControl_t control;
    if (knobs[KnobMembrane] == nullptr || knobs[KnobAccessResistance] == nullptr ||
        !knobControl(lib, KnobMembrane, control) || !knobControl(lib, KnobAccessResistance, control)) {
        return;
    }
    compensateWith(KnobMembrane, std::move(cm));
    compensateWith(KnobAccessResistance, std::move(ra));
    if (groups[GroupMembrane] != nullptr) {
        groups[GroupMembrane]->activate(true);
    }
}

void CompensationsDockWidget::onRecording(bool flag) {
    // Only the start of a recording writes tags.
    if (!flag) {
        return;
    }
    // n counts only the tags emitted, so their indices stay consecutive whatever is skipped.
    int n = 0;
    for (const TagRow_t& tag : tagTable) {
        CompensationControl_t control;
        // A tag whose knob was never built has no values to show: it is skipped.
        if (!modeOn(tag.mode) || groups[tag.group] == nullptr || knobs[tag.knob] == nullptr ||
            (lib->*groupTable[tag.group].has)() != dvkCommLib::Success || !knobControl(lib, tag.knob, control)) {
            continue;
        }
        // The tag time is marked before its text is saved.
        emit markTagTime(n);
        emit saveTagString(compensationTagText(QString(tag.label), static_cast<int>(channels), onFlags[tag.group],
                                               storedValues[tag.knob]));
        n++;
    }
}

void CompensationsDockWidget::offsetCompensated(int channel, double value) {
    // A negative channel is ignored.
    if (channel >= 0) {
        offsetGroup->offsetCompensated(static_cast<unsigned int>(channel), value);
    }
}

bool CompensationsDockWidget::modeOn(Mode_t mode) const {
    // Any mode other than ModeVoltageClamp reads the current-clamp flag.
    return mode == ModeVoltageClamp ? voltageClampOn : currentClampOn;
}

bool CompensationsDockWidget::flagOf(Group_t group, int channel) const {
    // An unbuilt group, or a channel outside its flags, reads as off.
    return groups[group] != nullptr && channel >= 0 && channel < onFlags[group].size() && onFlags[group][channel];
}

bool CompensationsDockWidget::isPipetteCompensated(int channel) const {
    return flagOf(GroupPipette, channel);
}

bool CompensationsDockWidget::isMembraneCompensated(int channel) const {
    return flagOf(GroupMembrane, channel);
}

bool CompensationsDockWidget::isResistanceCompensated(int channel) const {
    return flagOf(GroupAccessResistance, channel);
}

bool CompensationsDockWidget::isResistanceCorrected(int channel) const {
    return flagOf(GroupCorrection, channel);
}

bool CompensationsDockWidget::isResistancePredicted(int channel) const {
    return flagOf(GroupPrediction, channel);
}

bool CompensationsDockWidget::isLeakConductanceCompensated(int channel) const {
    return flagOf(GroupLeak, channel);
}

bool CompensationsDockWidget::isCCPipetteCompensated(int channel) const {
    return flagOf(GroupCCPipette, channel);
}

bool CompensationsDockWidget::isBridgeBalanceCompensated(int channel) const {
    return flagOf(GroupBridgeBalance, channel);
}
