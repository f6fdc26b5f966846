/*
 * Builds the P/N item's panel of real, integer and check-box rows on the loops base and maps them
 * to file keys. It moves values between edits, parameters and flags on accept, reject, import and
 * range changes. The repeat kinds reuse it through becomeRepeatKind, which hides rows and disables
 * the check boxes. Accept and reject skip disabled parameters, and they skip all three flags while
 * the preceding box is disabled. Integer rows are natural-number rows whose setWidgetString
 * redraws the row text.
 */
#include "protocoldropxrepseqscaleditem.h"

#include <QCheckBox>
#include <QDialog>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QSpinBox>

#include "protocoldropitemdoubleparam.h"
#include "protocoldropitemintparam.h"
#include "protocolitemkinds.h"
#include "sharedicon.h"

namespace {

// Upper bounds of the integer spin boxes: the down scale factor runs from 1 to 20, and repetitions
// and affected items from 1 to 100.
constexpr int ScaleFactorMax = 20;
constexpr int CountMax = 100;

} // namespace

ProtocolDropXRepSeqScaledItem::ProtocolDropXRepSeqScaledItem(dvkCommLib::CommLib* lib,
                                                             ProtocolItemCtrlManager* ctrlManager, double holding,
                                                             int clampingModality, int typeId)
    : ProtocolDropLoopsItem(lib, ctrlManager, holding, clampingModality, typeId),
      preceding(false),
      reversed(false),
      alternating(false),
      applySteps(false) {
    // P/N takes the voltage P/N palette entry whatever its clamping modality; becomeRepeatKind
    // replaces this look.
    setLook(PaletteVRepSeqScaled, QStringLiteral("P/N property panel"),
            QStringLiteral("Repeat shifted and scaled versions of the preceding items"));
    const QString q = quantity.toLower();
    // Defaults with holding 0: leak holding -100, scale factor 5, 4 repetitions over 3 items, and
    // a rest level of 0 for a rest time of 0.
    holdLeakParam = addRealParamRow(2, QStringLiteral("Leak holding ") + q, holding - 100.0, stimulusRange,
                                    SteppedSpinBox::RangeSymmetric, stimulusCtrlType);
    scaleFactorParam = addIntRow(3, QStringLiteral("Down scale factor"), 5, 1, ScaleFactorMax);
    repNumParam = addIntRow(4, QStringLiteral("Repetitions"), 4, 1, CountMax);
    itemNumParam = addIntRow(5, QStringLiteral("Affected items"), 3, 1, CountMax);
    restStimulusParam = addRealParamRow(6, QStringLiteral("Preceding rest ") + q, holding, stimulusRange,
                                        SteppedSpinBox::RangeSymmetric, stimulusCtrlType);
    // Rest time uses the zero-to-maximum range type, unlike the min-max durations of the stimulus
    // items.
    restTimeParam = addRealParamRow(7, QStringLiteral("Preceding rest time"), 0.0, timeRange,
                                    SteppedSpinBox::RangeZeroMax, ProtocolItemCtrlTime);
    holdLeakEdit = holdLeakParam->getEditWidget();
    restStimulusEdit = restStimulusParam->getEditWidget();

    // The boxes start unchecked, which matches the false flags set above. They sit below the
    // parameter rows in grid rows 8 to 10.
    precedingBox = addCheckRow(8, QStringLiteral("Precede main pulse"));
    reversedBox = addCheckRow(9, QStringLiteral("Reversed P/N pulse"));
    alternatingBox = addCheckRow(10, QStringLiteral("Alternate P/N pulses polarization"));

    disableReceiveData();
    // Fills the row text that setLook cleared, now that every row exists.
    onSetString();
}

ProtocolDropItemIntParam* ProtocolDropXRepSeqScaledItem::addIntRow(int row, const QString& name, int value,
                                                                   int minimum, int maximum) {
    auto* edit = new QSpinBox;
    edit->setRange(minimum, maximum);
    // The parameter is a natural-number row with no unit text, so it links to natural-number
    // controls.
    auto* param = new ProtocolDropItemIntParam(ctrlManager, ProtocolItemCtrlNaturalNum, value, name, edit, QString());
    // Whenever the parameter emits setWidgetString, including for a value pushed by a linked
    // control, the item's row text is redrawn.
    connect(param, &ProtocolDropItemParam::setWidgetString, this, &ProtocolDropItem::onSetString);
    addParamRow(param, edit, row);
    return param;
}

QCheckBox* ProtocolDropXRepSeqScaledItem::addCheckRow(int row, const QString& text) {
    auto* box = new QCheckBox(text);
    box->setChecked(false);
    // A column span of -1 stretches the box to the grid's last column, so its text needs no
    // separate label cell.
    propertyGrid->addWidget(box, row, 0, 1, -1);
    return box;
}

void ProtocolDropXRepSeqScaledItem::setLook(int paletteId, const QString& title, const QString& description) {
    const ProtocolItemKind_t* kind = protocolItemKind(paletteId);
    // An unknown palette id yields an empty icon instead of a lookup through a null kind.
    setIcon(kind != nullptr ? sharedIcon(QString::fromLatin1(kind->icon)) : QIcon());
    setText(QString());
    propertyDialog->setWindowTitle(title);
    descriptionLabel->setText(description);
    descriptionLabel->show();
}

void ProtocolDropXRepSeqScaledItem::becomeRepeatKind(int paletteId, const QString& title,
                                                     const QString& description, bool showRepetitions,
                                                     bool stepping) {
    setLook(paletteId, title, description);
    holdLeakParam->setVisible(false);
    scaleFactorParam->setVisible(false);
    if (!showRepetitions) {
        repNumParam->setVisible(false);
    }
    for (QCheckBox* box : {precedingBox, reversedBox, alternatingBox}) {
        box->hide();
        box->setEnabled(false);
    }
    // applySteps has no row and no file key; after construction only becomeRepeatKind sets it.
    applySteps = stepping;
    onSetString();
}

void ProtocolDropXRepSeqScaledItem::useCurrentLeakDefault() {
    // Holding 0 gives a leak holding of -1 instead of -100; the text is redrawn to show it.
    holdLeakParam->setValue(holding - 1.0);
    onSetString();
}

ProtocolItemValueKeys ProtocolDropXRepSeqScaledItem::valueKeys() {
    // The table is built fresh on each call, so reading and writing use the same keys. With a unit
    // letter V the leak key is "vholdleak", and the rest level key is "rest" plus the lower-cased
    // quantity.
    ProtocolItemValueKeys keys;
    keys.addValue(unitLetter.toLower() + QStringLiteral("holdleak"), holdLeakParam);
    keys.addValue(QStringLiteral("scalefactor"), scaleFactorParam);
    keys.addValue(QStringLiteral("repnum"), repNumParam);
    keys.addValue(QStringLiteral("itemnum"), itemNumParam);
    keys.addValue(QStringLiteral("rest") + quantity.toLower(), restStimulusParam);
    keys.addValue(QStringLiteral("resttime"), restTimeParam);
    keys.addBool(QStringLiteral("preceding"), &preceding, precedingBox);
    keys.addBool(QStringLiteral("reversed"), &reversed, reversedBox);
    keys.addBool(QStringLiteral("alternating"), &alternating, alternatingBox);
    return keys;
}

bool ProtocolDropXRepSeqScaledItem::importKryl(KrylManager* manager, QString tag, KrylStatus_t& status) {
    // On a failed read the caller gets false and whatever status the read left, and nothing is
    // accepted.
    if (!valueKeys().read(manager, tag, status)) {
        return false;
    }
    // Links and clamped values become final here; the controls were read before the items.
    onAcceptPropertyDialog();
    return true;
}

bool ProtocolDropXRepSeqScaledItem::exportKryl(KrylManager* manager, KrylStatus_t& status) {
    // status is set to KrylValuesWritten and true is returned on every call.
    valueKeys().write(manager);
    status = KrylValuesWritten;
    return true;
}

void ProtocolDropXRepSeqScaledItem::openPropertyDialog() {
    // Each parameter refreshes its control widget before the modal dialog opens, so the panel
    // shows the current list of controls.
    for (ProtocolDropItemParam* param : params) {
        param->updateCtrlWidget();
    }
    propertyDialog->exec();
}

void ProtocolDropXRepSeqScaledItem::setStimulusRange(dvkCommLib::RangedMeasurement_t& range) {
    stimulusRange = range;
    for (ProtocolDropItemDoubleParam* level : {holdLeakParam, restStimulusParam}) {
        level->getEditWidget()->setRangedMeasurement(stimulusRange, SteppedSpinBox::RangeSymmetric);
        level->setUnit(rangeUnitText(stimulusRange));
    }
    // Accepting commits to the parameters the values that the re-ranged edits now hold.
    onAcceptPropertyDialog();
}

int ProtocolDropXRepSeqScaledItem::getRepsNum() {
    // Reads the row directly; overriding kinds may return something else, such as -1 for an
    // endless loop.
    return repNumParam->getValue();
}

double ProtocolDropXRepSeqScaledItem::getHoldLeak() const {
    return holdLeakParam->getValue();
}

int ProtocolDropXRepSeqScaledItem::getScaleFactor() const {
    return scaleFactorParam->getValue();
}

int ProtocolDropXRepSeqScaledItem::getItemNum() const {
    return itemNumParam->getValue();
}

double ProtocolDropXRepSeqScaledItem::getRestStimulus() const {
    return restStimulusParam->getValue();
}

double ProtocolDropXRepSeqScaledItem::getRestTime() const {
    return restTimeParam->getValue();
}

bool ProtocolDropXRepSeqScaledItem::getPreceding() const {
    return preceding;
}

bool ProtocolDropXRepSeqScaledItem::getReversed() const {
    return reversed;
}

bool ProtocolDropXRepSeqScaledItem::getAlternating() const {
    return alternating;
}

bool ProtocolDropXRepSeqScaledItem::getApplySteps() const {
    return applySteps;
}

ProtocolDropItemDoubleParam* ProtocolDropXRepSeqScaledItem::getHoldLeakParam() const {
    return holdLeakParam;
}

ProtocolDropItemIntParam* ProtocolDropXRepSeqScaledItem::getScaleFactorParam() const {
    return scaleFactorParam;
}

ProtocolDropItemIntParam* ProtocolDropXRepSeqScaledItem::getRepNumParam() const {
    return repNumParam;
}

ProtocolDropItemIntParam* ProtocolDropXRepSeqScaledItem::getItemNumParam() const {
    return itemNumParam;
}

ProtocolDropItemDoubleParam* ProtocolDropXRepSeqScaledItem::getRestStimulusParam() const {
    return restStimulusParam;
}

ProtocolDropItemDoubleParam* ProtocolDropXRepSeqScaledItem::getRestTimeParam() const {
    return restTimeParam;
}

void ProtocolDropXRepSeqScaledItem::onSetString() {
    const QString format = unitLetter + QStringLiteral(" hold leak: %1, scale: %2, rep: %3, \nitems: %4, ") +
                           unitLetter + QStringLiteral(" rest: %5, t rest: %6");
    // Each chained arg fills the lowest remaining placeholder using default double formatting, and
    // the text spans two lines at the \n. The repetitions row is read directly rather than through
    // getRepsNum, so an override does not change this text.
    setText(format.arg(getHoldLeak())
                .arg(getScaleFactor())
                .arg(repNumParam->getValue())
                .arg(getItemNum())
                .arg(getRestStimulus())
                .arg(getRestTime()));
}

QString ProtocolDropXRepSeqScaledItem::repeatText() const {
    const QString format =
        QStringLiteral("rep: %1, items: %2, ") + unitLetter + QStringLiteral(" rest: %3, t rest: %4");
    // Same chained filling as onSetString; each repeat kind chooses this text or the one without
    // repetitions.
    return format.arg(repNumParam->getValue()).arg(getItemNum()).arg(getRestStimulus()).arg(getRestTime());
}

QString ProtocolDropXRepSeqScaledItem::infiniteRepeatText() const {
    const QString format = QStringLiteral("items: %1, ") + unitLetter + QStringLiteral(" rest: %2, t rest: %3");
    return format.arg(getItemNum()).arg(getRestStimulus()).arg(getRestTime());
}

// Hidden rows and disabled check boxes keep what they hold, so one accept and one reject
// serve P/N and the repeat kinds alike.
void ProtocolDropXRepSeqScaledItem::onAcceptPropertyDialog() {
    // Parameters are committed before the base accept runs, so the base sees the new values.
    for (ProtocolDropItemParam* param : params) {
        if (param->isEnabled()) {
            param->acceptEditWidget();
        }
    }
    // One box gates all three flags because becomeRepeatKind disables the three together.
    if (precedingBox->isEnabled()) {
        preceding = precedingBox->isChecked();
        reversed = reversedBox->isChecked();
        alternating = alternatingBox->isChecked();
    }
    ProtocolDropItem::onAcceptPropertyDialog();
}

void ProtocolDropXRepSeqScaledItem::onRejectPropertyDialog() {
    for (ProtocolDropItemParam* param : params) {
        if (param->isEnabled()) {
            param->rejectEditWidget();
        }
    }
    if (precedingBox->isEnabled()) {
        // Restoring the boxes from the flags discards the clicks made since the last accept.
        precedingBox->setChecked(preceding);
        reversedBox->setChecked(reversed);
        alternatingBox->setChecked(alternating);
    }
    ProtocolDropItem::onRejectPropertyDialog();
}

void ProtocolDropXRepSeqScaledItem::onUpdateHold(double value) {
    // Only the stored holding changes. A later useCurrentLeakDefault starts from it, while the
    // leak row keeps its value.
    holding = value;
}
