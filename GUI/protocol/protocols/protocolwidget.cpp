/*
 * Holds one protocol as a row in the protocol list and owns its editor dialog, which is built
 * lazily. Most getters call ensureEditor, which on first need builds the matching editor and
 * replays any holding delta and stored body kept before the editor existed. The preview pushes
 * items, status, sections, cursors and range into this object. setProtocolItems,
 * setProcessingStatus and setTriggerCursors then move the pushed values into what the device
 * reads; items and cursors move only when the pushed status is ItemsProcOk. Each change to
 * validity, inhibition, analyses or the trigger count repaints the row.
 */
#include "protocolwidget.h"

#include <QBrush>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QSpinBox>
#include <QTimer>

#include <utility>

#include "commlib.h"
#include "errormanager.h"
#include "krylformat.h"
#include "krylmanager.h"
#include "protocolbodyframe.h"
#include "protocoleditors.h"
#include "protocolpropertydialog.h"
#include "protocolitemcopy.h"
#include "protocolrow.h"
#include "steppedspinbox.h"
#include "triggercut.h"

namespace {

// Modality 0 picks a voltage-clamp editor and any other value a current-clamp one; any type other
// than gap-free gets an episodic editor.
ProtocolEditor* createEditor(dvkCommLib::CommLib* lib, ProtocolWidget* protocol, const QString& name,
                             ProtocolType_t type, int clampingModality) {
    if (type == ProtocolTypeGapFree) {
        if (clampingModality == 0) {
            return new GapfreeVoltageProtocolEditor(lib, protocol, name);
        }
        return new GapfreeCurrentProtocolEditor(lib, protocol, name);
    }
    if (clampingModality == 0) {
        return new EpisodicVoltageProtocolEditor(lib, protocol, name);
    }
    return new EpisodicCurrentProtocolEditor(lib, protocol, name);
}

} // namespace

ProtocolWidget::ProtocolWidget(dvkCommLib::CommLib* lib, QString name, ProtocolPropertyDialog* panel,
                               ProtocolType_t type, int clampingModality)
    : lib(lib), name(name), panel(panel), protocolType(type), clampingModality(clampingModality) {
    // The row is painted once from the flags' starting values, before any state is pushed.
    paintRow();
    setText(protocolRowText(name, shortcutIdx));
    if (panel != nullptr) {
        // The shared panel's grid and buttons are cached only when a panel is given.
        panelGrid = panel->getControlsLayout();
        panelButtons = panel->getButtonsLayout();
    }

    unsigned int maxTriggers = 0;
    // If there is no library or the query fails, maxOutputTriggers keeps its starting value.
    if (lib != nullptr && lib->getMaxOutputTriggers(maxTriggers) == dvkCommLib::Success) {
        maxOutputTriggers = static_cast<int>(maxTriggers);
    }
}

void ProtocolWidget::ensureEditor() const {
    // buildingEditor stops a nested call made while the editor is being built from starting a
    // second build; such a call returns and leaves editor unchanged.
    if (editor == nullptr && !buildingEditor) {
        // The cast lets const getters build the editor lazily.
        const_cast<ProtocolWidget*>(this)->buildEditor();
    }
}

bool ProtocolWidget::hasEditor() const {
    return editor != nullptr;
}

void ProtocolWidget::buildEditor() {
    buildingEditor = true;
    editor = createEditor(lib, this, name, protocolType, clampingModality);
    // These edit pointers point into the editor and are only good while it exists.
    holdEdit = editor->getHoldEdit();
    holdRefEdit = editor->getHoldRefEdit();
    sweepsEdit = editor->getSweepsNumEdit();
    currentRangeEdit = editor->getCurrentRangeEdit();
    voltageRangeEdit = editor->getVoltageRangeEdit();
    samplingRateEdit = editor->getSamplingRateEdit();
    // Cursors pushed before the editor was there.
    editor->setTooManyTriggersWarning(!triggersWithinLimit);
    // Replays a delta that setHoldingDelta stored before the editor existed.
    if (deltaKept) {
        editor->setHoldingDelta(keptDelta);
    }
    if (bodyKept) {
        readKeptBody();
    }
    buildingEditor = false;
}

void ProtocolWidget::readKeptBody() {
    // The body is taken out and the kept state cleared first, so a successful import leaves
    // nothing kept.
    const QByteArray body = std::move(keptBody);
    dropKeptBody();
    const QString list = clampingModality == 0 ? kryl::voltageList() : kryl::currentList();
    const QString protocolTag = QStringLiteral("protocol");
    const QString nameTag = QStringLiteral("name");
    KrylManager document;
    KrylStatus_t status = KrylOk;
    // Wraps the body in a new document headed by a name section for this protocol. It rewinds,
    // walks the list, protocol and name tags at levels 0, 1 and 2, and reads the name before
    // handing the document to the editor. Only importKryl's result decides the outcome; the
    // statuses of these steps are not checked.
    document.createProtocolNameSection(name, list, status);
    document.insertText(body);
    document.reset();
    document.getNext(list, 0, QString(), status);
    document.getNext(protocolTag, 1, list, status);
    document.getNext(nameTag, 2, protocolTag, status);
    document.getString(nameTag, 2, status);
    if (editor->importKryl(&document, status)) {
        return;
    }
    // What the editor could not read is still written back as it was, until the user accepts
    // an edit of this protocol.
    keptBody = body;
    bodyKept = true;
    // Only the frame was checked at loading: a fault inside a section shows now, once the
    // program is back in its event loop (this may run in the middle of a paint).
    qWarning("Protocol %s: its stored body is corrupted", qPrintable(name));
    const QString title = QStringLiteral("Failed to load protocol ") + name;
    // The deferred box is built from a copy of the title, so it does not depend on this widget
    // when the timer fires.
    QTimer::singleShot(0, [title] { ErrorManager box(title, QStringLiteral("Protocol format corrupted")); });
}

QString ProtocolWidget::unitKey() const {
    // The unit key is "v" for modality 0 and "i" otherwise; keepKryl passes it to the frame check.
    return clampingModality == 0 ? QStringLiteral("v") : QStringLiteral("i");
}

ProtocolWidget::~ProtocolWidget() {
    // Panel copies and dispatchers refer to the editor's widgets: they go first.
    if (panelFilled) {
        clearPropertyDialog();
        releasePanel();
    }
    // The editor's lists may still report while they go; the protocol no longer listens.
    ProtocolEditor* going = editor;
    editor = nullptr;
    delete going;
}

QString ProtocolWidget::getName() const {
    return name;
}

void ProtocolWidget::setShortCutIdx(int index) {
    shortcutIdx = index;
    // With index -1 the row shows the bare name.
    setText(protocolRowText(name, shortcutIdx));
}

int ProtocolWidget::getShortCutIdx() const {
    return shortcutIdx;
}

ProtocolType_t ProtocolWidget::getType() const {
    return protocolType;
}

int ProtocolWidget::getClampingModality() const {
    return clampingModality;
}

void ProtocolWidget::setNullProtocol(bool null) {
    nullProtocol = null;
}

bool ProtocolWidget::isNullProtocol() const {
    return nullProtocol;
}

int ProtocolWidget::openProtocolEditor(std::function<QString()> dropped) {
    ensureEditor();
    // The supplier of dropped text is set only for the length of exec and cleared afterwards.
    editor->setUnansweredText(std::move(dropped));
    const int result = editor->exec();
    editor->setUnansweredText({});
    if (result == QDialog::Accepted) {
        // Once an edit is accepted, the editor's own state is exported instead of the kept body.
        dropKeptBody();
    }
    return result;
}

void ProtocolWidget::dropKeptBody() {
    keptBody.clear();
    bodyKept = false;
}

bool ProtocolWidget::importKryl(KrylManager* manager, KrylStatus_t& status) {
    ensureEditor();
    return editor->importKryl(manager, status);
}

bool ProtocolWidget::keepKryl(KrylManager* manager, KrylStatus_t& status) {
    // The frame check reads ahead, so the start place is kept and restored before the raw section
    // text is taken.
    const KrylManager::Place start = manager->place();
    if (!checkProtocolBodyFrame(manager, unitKey(), status)) {
        return false;
    }
    manager->goBack(start);
    // Copies the rest of the level-1 "protocol" section into keptBody.
    if (!manager->takeSectionRest(QStringLiteral("protocol"), 1, keptBody, status)) {
        keptBody.clear();
        return false;
    }
    bodyKept = true;
    // A protocol built earlier (none from a list) reads the body now.
    if (editor != nullptr) {
        // Without an editor, the body waits until buildEditor reads it.
        readKeptBody();
    }
    status = KrylOk;
    return true;
}

bool ProtocolWidget::exportKryl(KrylManager* manager, KrylStatus_t& status) {
    // While a body is kept, it is written back verbatim after a level-2 type value, and the editor
    // is never built for it.
    if (bodyKept) {
        manager->addStringValue(QStringLiteral("type"), 2,
                                protocolType == ProtocolTypeGapFree ? QStringLiteral("Gap Free")
                                                                    : QStringLiteral("Episodic"));
        manager->insertText(keptBody);
        return true;
    }
    ensureEditor();
    return editor->exportKryl(manager, status);
}

void ProtocolWidget::setHoldingDelta(dvkCommLib::Measurement& delta) {
    // Before the editor exists, only the latest delta is kept, and buildEditor replays it.
    if (editor == nullptr) {
        keptDelta = delta;
        deltaKept = true;
        return;
    }
    editor->setHoldingDelta(delta);
}

QVector<ProtocolDropItem*>* ProtocolWidget::getProtocolDropItems() {
    ensureEditor();
    return editor->getDropItems();
}

ProtocolEditor* ProtocolWidget::getProtocolEditor() const {
    ensureEditor();
    return editor;
}

dvkCommLib::Measurement ProtocolWidget::getHold() const {
    ensureEditor();
    // Refreshes the member from the edit on each call and returns it by value.
    holdingLevel.value = holdEdit->value();
    holdingLevel.prefix = holdEdit->getPrefix();
    holdingLevel.unit = holdUnit.toStdString();
    return holdingLevel;
}

void ProtocolWidget::setHold(dvkCommLib::Measurement hold) {
    ensureEditor();
    // Only the value is applied; the edit's prefix stays as it is.
    holdEdit->setValue(hold.value);
}

int ProtocolWidget::getStimulusPrefix() const {
    ensureEditor();
    return holdEdit->getPrefix();
}

bool ProtocolWidget::getHoldRef() const {
    ensureEditor();
    return holdRefEdit->isChecked();
}

int ProtocolWidget::getSweepsNum() const {
    ensureEditor();
    return sweepsEdit->value();
}

int ProtocolWidget::getSamplingRateIndex() const {
    ensureEditor();
    return editor->getSamplingRateIndex();
}

void ProtocolWidget::pushProtocolItems(ProtocolItems items) {
    // Pushed items wait here until setProtocolItems copies them for the device.
    pushedItems = std::move(items);
}

void ProtocolWidget::pushProcessingStatus(ItemsProcStatus_t status) {
    pushedStatus = status;
}

void ProtocolWidget::setProtocolSections(ProtocolSections* newSections) {
    // The pointer is not owned: the preview owns the sections and replaces them on its next
    // drawing update.
    sections = newSections;
}

void ProtocolWidget::setProtocolValid(bool isValid) {
    valid = isValid;
    paintRow();
}

void ProtocolWidget::setAppliedRange(dvkCommLib::RangedMeasurement_t& range) {
    appliedRange = range;
}

dvkCommLib::RangedMeasurement_t ProtocolWidget::getAppliedRange() const {
    return appliedRange;
}

void ProtocolWidget::pushAnalysisCursors(AnalysisCursors cursors) {
    pushedAnalysisCursors = std::move(cursors);
}

void ProtocolWidget::pushTriggerCursors(TriggerCursors cursors) {
    pushedTriggerCursors = std::move(cursors);
    const bool tooMany = tooManyTriggers(pushedTriggerCursors.size(), maxOutputTriggers);
    // The flag feeds both the editor's warning and the row colour.
    triggersWithinLimit = !tooMany;
    if (editor != nullptr) {
        editor->setTooManyTriggersWarning(tooMany);
    }
    paintRow();
}

void ProtocolWidget::setProtocolItems() {
    ensureEditor();
    processingStatus = pushedStatus;
    // On any status other than Ok, deviceItems keep whatever they held before.
    if (processingStatus != ItemsProcOk) {
        return;
    }
    // New objects: the consumers of earlier runs keep theirs.
    ProtocolItems copies;
    copies.reserve(pushedItems.size());
    for (const auto& item : pushedItems) {
        // Null items are skipped, and so are items for which copyProtocolItem returns an empty
        // pointer.
        if (item == nullptr) {
            continue;
        }
        if (std::shared_ptr<ProtocolItem> copy = copyProtocolItem(*item)) {
            copies.append(std::move(copy));
        }
    }
    deviceItems = std::move(copies);
}

ItemsProcStatus_t ProtocolWidget::setProcessingStatus() {
    ensureEditor();
    processingStatus = pushedStatus;
    return processingStatus;
}

ItemsProcStatus_t ProtocolWidget::getProcessingStatus() const {
    return processingStatus;
}

void ProtocolWidget::setTriggerCursors() {
    ensureEditor();
    if (processingStatus != ItemsProcOk) {
        return;
    }
    // The device cursors are derived from the pushed ones and the device maximum, and only when
    // the status is Ok.
    deviceTriggerCursors = cutTriggerCursors(pushedTriggerCursors, maxOutputTriggers);
}

ProtocolItems ProtocolWidget::getProtocolItems() const {
    return deviceItems;
}

AnalysisCursors ProtocolWidget::getSharedAnalysisCursors() const {
    return typedAnalysisCursors;
}

QVector<AnalysisCursor*> ProtocolWidget::getAnalysisCursors() const {
    QVector<AnalysisCursor*> cursors;
    cursors.reserve(typedAnalysisCursors.size());
    for (const auto& cursor : typedAnalysisCursors) {
        cursors.append(cursor.get());
    }
    return cursors;
}

TriggerCursors ProtocolWidget::getTriggerCursors() const {
    return deviceTriggerCursors;
}

const ProtocolSections* ProtocolWidget::getSections() const {
    return sections;
}

bool ProtocolWidget::hasInfiniteRepetition() const {
    // Example: items repeated 3 and 0 times give true; an empty list gives false.
    return !deviceItems.isEmpty() && deviceItems.last()->repsNum == 0;
}

void ProtocolWidget::resetConsumerRequests() {
    consumerRequests.fill(false);
}

void ProtocolWidget::setConsumerRequest(ProtocolConsumerType_t consumerType) {
    // Types outside the array are ignored.
    if (consumerType >= 0 && consumerType < consumerRequests.size()) {
        consumerRequests[consumerType] = true;
    }
}

bool ProtocolWidget::consumerRequested(ProtocolConsumerType_t consumerType) const {
    ensureEditor();
    // Types above Recording are analyses, and the editor answers for them: true only when the
    // analysis is both requested and valid. Lower types read the flags that resetConsumerRequests
    // clears.
    if (consumerType > ProtocolConsumerRecording) {
        return editor != nullptr && editor->analysisRequested(consumerType) && editor->analysisValid(consumerType);
    }
    return consumerType >= 0 && consumerRequests.at(consumerType);
}

QVector<int> ProtocolWidget::getAnalysisCursorsMapping(ProtocolConsumerType_t consumerType) const {
    ensureEditor();
    // The editor can still be null here if this call came during its own construction.
    if (editor == nullptr) {
        return {};
    }
    return editor->getAnalysisCursorsMapping(consumerType);
}

void ProtocolWidget::setInhibition(bool inhibit) {
    inhibited = inhibit;
    paintRow();
}

bool ProtocolWidget::isInhibited() const {
    return inhibited;
}

bool ProtocolWidget::isProtocolValid() const {
    ensureEditor();
    return valid;
}

bool ProtocolWidget::areAnalysesValid() const {
    ensureEditor();
    return analysesValid;
}

bool ProtocolWidget::areTriggersWithinLimit() const {
    ensureEditor();
    return triggersWithinLimit;
}

int ProtocolWidget::getMaxOutputTriggers() const {
    return maxOutputTriggers;
}

void ProtocolWidget::onCheckAnalysisValid() {
    // Without an editor, analysesValid and the row stay as they were.
    if (editor == nullptr) {
        return;
    }
    analysesValid = editor->allAnalysisValid();
    paintRow();
}

void ProtocolWidget::paintRow() {
    setBackground(QBrush(protocolRowColour(valid, inhibited, analysesValid, triggersWithinLimit)));
}
