// Marker, binding to the time line, stored values and the dialog's accept and reject.
#include "protocolcursor.h"

#include "protocolsection.h"

#include <qwt_plot.h>
#include <qwt_plot_marker.h>
#include <qwt_text.h>

#include <QBrush>
#include <QColor>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QPen>
#include <QSpinBox>
#include <QStandardItem>
#include <QStandardItemModel>

#include <algorithm>
#include <climits>

// attachedToPlot keeps whether a plot was given at all, while the guarded plot pointer turns null
// once that plot is deleted; the destructor needs both to know who owns the marker.
ProtocolCursor::ProtocolCursor(dvkCommLib::CommLib* lib, QwtPlot* plot, double x, int cursorIdx)
    : lib(lib), cursorIdx(cursorIdx), marker(new QwtPlotMarker), plot(plot), attachedToPlot(plot != nullptr) {
    marker->setLineStyle(QwtPlotMarker::VLine);
    marker->setLinePen(QColor("darkgray"), 2.0, Qt::DotLine);
    QwtText label(QString::number(cursorIdx));
    label.setColor(QColor("#333333"));
    label.setBorderPen(Qt::NoPen);
    QColor background("#333333");
    // Alpha 50 of 255 gives the label a faint tint of its text colour behind it.
    background.setAlpha(50);
    label.setBackgroundBrush(QBrush(background, Qt::SolidPattern));
    marker->setLabel(label);
    marker->setLabelAlignment(Qt::AlignRight | Qt::AlignBottom);
    marker->setXValue(x);
    if (plot != nullptr) {
        marker->attach(plot);
    }
    // Built last, as it reads cursorIdx, lib and the default stored values set above.
    initializePropertyDialog();
}

ProtocolCursor::~ProtocolCursor() {
    // A plot that went first deleted its attached marker with it.
    if (!attachedToPlot || plot != nullptr) {
        // Not attached, or attached to a plot that still exists: the cursor still owns the marker
        // and takes it off the plot before deleting it.
        marker->detach();
        delete marker;
    }
    // The dialog has no parent, so nothing else deletes it.
    delete propertyDialog;
}

void ProtocolCursor::openPropertyDialog() {
    // The dialog's box reactions re-bind the section while it is open; Cancel puts this one back.
    sectionAtOpening = section;
    propertyDialog->show();
}

void ProtocolCursor::setVisible(bool visible) {
    marker->setVisible(visible);
}

void ProtocolCursor::setXValue(double x) {
    marker->setXValue(x);
}

double ProtocolCursor::getXValue() const {
    return marker->xValue();
}

void ProtocolCursor::setCursorIdx(int idx) {
    cursorIdx = idx;
    // Copies the current label so its colours and background stay; only the text changes.
    QwtText label = marker->label();
    label.setText(QString::number(idx));
    marker->setLabel(label);
    propertyDialog->setWindowTitle(QStringLiteral("Cursor %1 properties").arg(idx));
}

void ProtocolCursor::setSection(ProtocolSection* newSection, double delay, ProtocolType_t type) {
    // A null section leaves the cursor bound as before.
    if (newSection == nullptr) {
        return;
    }
    // Both are read before the binding changes; the old count comes from boundRepetitions because
    // the old section may already be gone.
    const bool hadSection = section != nullptr;
    const int previousRepetitions = hadSection ? boundRepetitions : 0;

    section = newSection;
    boundRepetitions = section->repetitions;
    itemIdx = section->item;
    protocolType = type;
    // Sweep choices only show for episodic protocols.
    sweepsGroup->setVisible(type == ProtocolTypeEpisodic);

    // The maximum must fit the new section before the delay is set, or the box would clamp the
    // delay to the old range.
    setMaxDuration();
    // The delay arrives measured from the item's start; when the combo shows to item end the box
    // takes the rest, e.g. duration 100 and delay 30 show 70. The stored delay then follows the
    // box, clamped by its maximum.
    delayBox->setValue(locationCombo->currentIndex() == LocationToEnd ? section->duration() - delay : delay);
    locationDelay = delayBox->value();

    // The box reactions re-bind to the instance of the value they show; the count and
    // indexes are read from the section given here.
    const int repetitions = section->repetitions;
    const int repetition = section->repetition;
    const int sweeps = section->sweeps;
    const int sweep = section->sweep;
    // Finite loop: the box counts passes 1..repetitions and shows this occurrence 1-based; setting
    // it runs onRepetitionIdxChanged.
    if (repetitions > 0) {
        repetitionBox->setMaximum(repetitions);
        repetitionBox->setValue(repetition + 1);
        repetitionNumber = repetitionBox->value();
        getLastRepComboItem()->setEnabled(true);
    } else {
        repetitionBox->setMaximum(INT_MAX);
        // A number past the drawn passes of an infinite loop stays while the cursor sits on a
        // later pass; it only follows the section when coming from a finite loop or pass 1.
        const qint64 shown = repetitionBox->value();
        // Example: box 5 with the section on the second drawn pass (repetition 1) gives 4, so 5
        // stays; box 1 or the first pass gives 0 and the box follows. With no earlier binding the
        // box keeps its value, such as one read from a file. The product is 64-bit as the box may
        // reach INT_MAX.
        if (hadSection && (previousRepetitions > 0 || (shown - 1) * repetition == 0)) {
            repetitionBox->setValue(repetition + 1);
            repetitionNumber = repetitionBox->value();
        }
        // Last has no meaning for an endless loop, so a stored Last turns into Select one; the
        // combo change also runs onRepetitionTypeChanged.
        if (repetitionCombo->currentIndex() == ChoiceLast) {
            repetitionCombo->setCurrentIndex(ChoiceOne);
            repetitionType = ChoiceOne;
        }
        // Disabled rather than removed, so the combo indexes still match Choice_t.
        getLastRepComboItem()->setEnabled(false);
    }
    // Last is kept only while the box shows the final pass: with 3 repetitions bound to the
    // second, the box shows 2 and the choice becomes Select one.
    if (repetitionCombo->currentIndex() == ChoiceLast && repetitionBox->value() != repetitions) {
        repetitionCombo->setCurrentIndex(ChoiceOne);
        repetitionType = ChoiceOne;
    }

    // A section without sweeps still gets the 1..1 range the box needs.
    sweepBox->setMaximum(std::max(1, sweeps));
    sweepBox->setValue(sweep + 1);
    sweepNumber = sweepBox->value();

    // Placed from the stored location type and delay, not from the combo.
    marker->setXValue(markerX());
}

// The Last choices are resolved first on the new time line, so a cursor set to the last sweep or
// pass follows a changed count; this writes the stored numbers directly.
bool ProtocolCursor::updateSection(ProtocolSection* anySection, ProtocolType_t type) {
    ProtocolSection* found = nullptr;
    if (anySection != nullptr) {
        if (sweepCombo->currentIndex() == ChoiceLast) {
            // The sweep count is read from whichever section was given.
            sweepNumber = anySection->sweeps;
        }
        bool lastFound = true;
        if (repetitionCombo->currentIndex() == ChoiceLast) {
            // The item's occurrence in the first pass of that sweep carries the pass count that
            // Last means.
            const ProtocolSection* first = anySection->getSectionByItem(itemIdx, 0, sweepNumber - 1);
            lastFound = first != nullptr;
            if (lastFound) {
                repetitionNumber = first->repetitions;
            }
        }
        if (lastFound) {
            found = anySection->getSectionByItem(itemIdx, repetitionNumber - 1, sweepNumber - 1);
        }
    }
    // Unbound on failure; the widgets and stored choices are left as they were.
    if (found == nullptr) {
        section = nullptr;
        return false;
    }
    // The box holds the delay in the combo's sense; with to item end it is turned back into a
    // start delay on the found occurrence, which setSection turns back again: shown 20 with
    // duration 100 passes 80 and shows 20.
    const double shown = delayBox->value();
    setSection(found, locationCombo->currentIndex() == LocationToEnd ? found->duration() - shown : shown, type);
    return true;
}

void ProtocolCursor::setMaxDuration() {
    if (section == nullptr) {
        return;
    }
    // The choice that spans several occurrences of the item: repetitions for gap-free protocols,
    // sweeps for episodic ones, none otherwise.
    const QComboBox* spanning = protocolType == ProtocolTypeGapFree    ? repetitionCombo
                                : protocolType == ProtocolTypeEpisodic ? sweepCombo
                                                                   : nullptr;
    const bool all = spanning != nullptr && spanning->currentIndex() == ChoiceAll;
    // With All the delay must fit the shortest occurrence, else just the bound one, and never
    // below 0. Lowering the maximum clamps the box value.
    delayBox->setMaximum(std::max(0.0, all ? section->minDuration() : section->duration()));
}

int ProtocolCursor::getItemIdx() const {
    return itemIdx;
}

ProtocolType_t ProtocolCursor::getProtocolType() const {
    return protocolType;
}

int ProtocolCursor::getLocationType() const {
    return locationType;
}

double ProtocolCursor::getLocationDelay() const {
    return locationDelay;
}

int ProtocolCursor::getRepetitionType() const {
    return repetitionType;
}

int ProtocolCursor::getRepetitionIdx() const {
    // Stored numbers are 1-based; the indexes returned are 0-based.
    return repetitionNumber - 1;
}

int ProtocolCursor::getRepetitionsNum() const {
    return section != nullptr ? section->repetitions : 0;
}

int ProtocolCursor::getLoopIdx() const {
    return section != nullptr ? section->loopIndex : 0;
}

int ProtocolCursor::getSweepType() const {
    return sweepType;
}

int ProtocolCursor::getSweepIdx() const {
    return sweepNumber - 1;
}

int ProtocolCursor::getSweepsNum() const {
    return section != nullptr ? section->sweeps : 0;
}

int ProtocolCursor::getTriggerType() const {
    return triggerType;
}

int ProtocolCursor::getTriggerId() const {
    return triggerNumber - 1;
}

QStandardItem* ProtocolCursor::getLastRepComboItem() {
    // The combo's model is reached as a standard item model to get the Last entry's item, which
    // setSection enables or disables; null for another model.
    auto* model = qobject_cast<QStandardItemModel*>(repetitionCombo->model());
    lastRepComboItem = model != nullptr ? model->item(ChoiceLast) : nullptr;
    return lastRepComboItem;
}

void ProtocolCursor::onRepetitionIdxChanged(int repsIdx) {
    if (section == nullptr) {
        return;
    }
    // An infinite loop is drawn with two passes: any later pass lasts as the second.
    const int repetition = section->repetitions != 0 ? repsIdx : std::min(repsIdx, 2);
    ProtocolSection* found = section->getSectionByItem(section->item, repetition - 1, section->sweep);
    if (found != nullptr) {
        section = found;
    }
    // Occurrences may differ in length, so the delay maximum is recomputed after each move.
    setMaxDuration();
}

void ProtocolCursor::onSweepIdxChanged(int sweepIdx) {
    if (section == nullptr) {
        return;
    }
    // The same search across sweeps, keeping the bound pass.
    ProtocolSection* found = section->getSectionByItem(section->item, section->repetition, sweepIdx - 1);
    if (found != nullptr) {
        section = found;
    }
    setMaxDuration();
}

void ProtocolCursor::onAcceptPropertyDialog() {
    locationType = locationCombo->currentIndex();
    locationDelay = delayBox->value();
    repetitionType = repetitionCombo->currentIndex();
    repetitionNumber = repetitionBox->value();
    sweepType = sweepCombo->currentIndex();
    sweepNumber = sweepBox->value();
    triggerType = triggerCombo->currentIndex();
    triggerNumber = triggerBox->value();
    // An unbound cursor keeps its marker where it is.
    if (section != nullptr) {
        marker->setXValue(markerX());
    }
    // accept() would still emit accepted on a hidden dialog; the check limits propertiesAccepted
    // to real closes.
    if (propertyDialog->isVisible()) {
        propertyDialog->accept();
    }
}

void ProtocolCursor::onRejectPropertyDialog() {
    // Drops any re-binding the box reactions made while the dialog was open.
    section = sectionAtOpening;
    showStoredChoices();
    // The choices put back may have raised the delay maximum after the delay was clamped to
    // a lower one: set the delay again now that its range is final.
    delayBox->setValue(locationDelay);
    // reject() hides the dialog and then emits rejected, which re-enters this method; hidden by
    // then, the second pass only restores the widgets again and stops here.
    if (propertyDialog->isVisible()) {
        propertyDialog->reject();
    }
}

void ProtocolCursor::showStoredChoices() {
    // Location goes before the delay, since its reaction rewrites the delay box; each later setter
    // also runs its widget's reaction, which can move the bound section and the delay maximum.
    locationCombo->setCurrentIndex(locationType);
    delayBox->setValue(locationDelay);
    repetitionCombo->setCurrentIndex(repetitionType);
    // Set after the combo, whose Last reaction would otherwise overwrite the number.
    repetitionBox->setValue(repetitionNumber);
    sweepCombo->setCurrentIndex(sweepType);
    sweepBox->setValue(sweepNumber);
    triggerCombo->setCurrentIndex(triggerType);
    triggerBox->setValue(triggerNumber);
}

double ProtocolCursor::markerX() const {
    // Needs a bound section. Example: item from 200 to 300 ms with delay 30 gives 230 from start,
    // 270 to end.
    return locationType == LocationToEnd ? section->end - locationDelay : section->start + locationDelay;
}
