/*
 * Builds one clamping modality's list of protocol rows and reads its program files through
 * loadProgramFiles. Every start, record and stop goes through the list's own ProtocolManager,
 * whose signals the list relays. The row protocols are mirrored in protocols, names and the byName
 * index, plus the shortcut slots; each row change (move, removal) keeps these in step and
 * refreshes an open shortcuts dialog. A start first emits the range and sampling requests the
 * protocol carries, copies its stimulus range and hold onto the stop protocol of its type, then
 * starts it. A stop restarts the stop protocol of the type last started.
 */
#include "protocollist.h"

#include <QAbstractItemModel>
#include <QSettings>
#include <QThread>

#include <algorithm>

#include "errormanager.h"
#include "heldlists.h"
#include "programfiles.h"
#include "protocoleditor.h"
#include "protocolmanager.h"
#include "protocolpropertydialog.h"
#include "protocolssettingsdialog.h"
#include "protocolwidget.h"
#include "recordsettings.h"

ProtocolList::ProtocolList(dvkCommLib::CommLib* lib, ProtocolPropertyDialog* panel, QWidget* dialogParent)
    : QListWidget(nullptr), lib(lib), panel(panel), dialogParent(dialogParent), manager(new ProtocolManager(lib)) {
    // Internal moves let the user reorder rows by dragging; the model's rowsMoved connection below
    // keeps protocols and names in the same order as the rows.
    setDragDropMode(QAbstractItemView::InternalMove);
    setIconSize(QSize(25, 25));

    // The manager is created by this list and deleted in the destructor; its run signals are
    // forwarded unchanged as the list's own.
    connect(manager, &ProtocolManager::protocolStarted, this, &ProtocolList::protocolStarted);
    connect(manager, &ProtocolManager::protocolSaveRequest, this, &ProtocolList::protocolSaveRequest);
    connect(manager, &ProtocolManager::currentApplied, this, &ProtocolList::currentApplied);
    connect(this, &ProtocolList::increaseProtocolId, manager, &ProtocolManager::onIncreaseProtocolId);

    // The list filters its own events so that eventFilter sees Delete key presses.
    installEventFilter(this);

    settingsDialog = new ProtocolsSettingsDialog;
    connect(settingsDialog, &ProtocolsSettingsDialog::newRecordPath, this, &ProtocolList::newRecordPath);

    createActions();
    createShortCutsDialog();
    connect(this, &QListWidget::itemDoubleClicked, this, &ProtocolList::onItemDoubleClicked);

    // Qt reports the destination as the row the moved row lands before; onRowsMoved turns that
    // into the index after removal.
    connect(model(), &QAbstractItemModel::rowsMoved, this,
            [this](const QModelIndex&, int start, int, const QModelIndex&, int row) { onRowsMoved(start, row); });
    // Paired with heldlists::listGone at the end of the destructor.
    heldlists::listBuilt();
}

ProtocolList::~ProtocolList() {
    // The consumers may already be stopped for good: the last stop reaches the device without
    // announcing a run that would restart them.
    blockSignals(true);
    onStopProtocol();
    // A list never shown leaves its section as read, unless the file no longer holds it so; a
    // list that loaded nothing writes nothing that a later start would take for an empty list.
    if (shown || heldlists::unwritten(rootSection) || (!protocols.isEmpty() && sectionDiffersFromRead())) {
        exportLastProtocols();
    }
    // Deleting an item takes it out of the widget, so the base destructor does not delete it a
    // second time; clearing protocols leaves no dangling pointers.
    for (ProtocolWidget* protocol : protocols) {
        delete protocol;
    }
    protocols.clear();
    delete manager;
    delete nullGapfree;
    delete nullEpisodic;
    delete vhold0;
    delete ihold0;
    delete lastRun;
    delete settingsDialog;
    // Frees the copy kept for an edit to restore or for a copy to paste.
    deleteTempProtocol();
    delete shortCutsDialog;
    heldlists::listGone();
}

// Order matters: "null" is read first so that the stop protocols exist before the special file,
// the user rows and the final onStopProtocol, which does nothing while no stop protocol of the
// last started type was read. Modality 0 reads the offset file and any other modality reads the
// resting file.
void ProtocolList::loadProgramFiles(const ListKind& kind) {
    listModality = kind.clampingModality;
    rootSection = QString::fromLatin1(kind.rootSection);
    importSpecialProtocol(ReadNull, QStringLiteral("null"), ProtocolStatus::ProtocolListStopFileFailed);
    if (listModality == 0) {
        importSpecialProtocol(ReadVhold0, QStringLiteral("vhold0"), ProtocolStatus::ProtocolListOffsetFileFailed);
    } else {
        importSpecialProtocol(ReadIhold0, QStringLiteral("ihold0"), ProtocolStatus::ProtocolListRestingFileFailed);
    }
    importLastProtocols();
    // The last run's file as found: a file put in its place later is not written over.
    programfiles::remember(programfiles::path(programfiles::LastRunFile));
    // What the run holds and the folder lacks is written at the connection.
    if (heldlists::unwritten(rootSection)) {
        exportLastProtocols();
    }
    onStopProtocol();
    // Lets the amplifier settle on the stop protocol before anything else is sent.
    QThread::msleep(100);
}

int ProtocolList::getListClampingModality() const {
    return listModality;
}

ProtocolsSettingsDialog* ProtocolList::getProtocolsSettingsDialog() const {
    return settingsDialog;
}

ProtocolManager* ProtocolList::getProtocolManager() const {
    return manager;
}

// Rebuilds protocols from the widget's rows, so the vector follows the current row order; items
// that are not ProtocolWidget are skipped.
QVector<ProtocolWidget*> ProtocolList::getProtocols() {
    protocols.clear();
    for (int row = 0; row < count(); ++row) {
        if (auto* protocol = dynamic_cast<ProtocolWidget*>(item(row))) {
            protocols.append(protocol);
        }
    }
    return protocols;
}

QStringList ProtocolList::getProtocolNames() const {
    return names;
}

ProtocolWidget* ProtocolList::findProtocolByName(QString name) const {
    return byName.value(name, nullptr);
}

// Keeps the first holder of a name: a later protocol with the same name does not replace it in the
// index.
void ProtocolList::indexName(const QString& name, ProtocolWidget* protocol) {
    if (!byName.contains(name)) {
        byName.insert(name, protocol);
    }
}

// Only the indexed holder removes the entry. Callers must already have removed or replaced this
// protocol's entry in names; otherwise indexOf finds the same protocol again. The lookup relies on
// names and protocols sharing indices.
void ProtocolList::unindexName(const QString& name, ProtocolWidget* protocol) {
    if (byName.value(name, nullptr) != protocol) {
        return;
    }
    byName.remove(name);
    // Names are unique but for a rename caught midway: another holder of the name takes over.
    const int other = names.indexOf(name);
    if (other >= 0) {
        byName.insert(name, protocols.at(other));
    }
}

// Walks the ten slots and returns -1 when the protocol holds none or is null.
int ProtocolList::getShortCutByProtocol(ProtocolWidget* protocol) const {
    for (int digit = 0; digit < ShortcutSlots; ++digit) {
        if (protocol != nullptr && shortcuts[digit] == protocol) {
            return digit;
        }
    }
    return -1;
}

// Clears the shortcut slot, drops the first matching entry of protocols and names, re-points the
// index, then deletes the widget, which takes its row out of the list. "last" is not written here;
// callers that keep the change call exportLastProtocols.
void ProtocolList::removeProtocol(ProtocolWidget* protocol, QString name) {
    const int digit = getShortCutByProtocol(protocol);
    if (digit >= 0) {
        shortcuts[digit] = nullptr;
    }
    protocols.removeOne(protocol);
    names.removeOne(name);
    unindexName(name, protocol);
    delete protocol;
    followShortCutsDialog();
}

void ProtocolList::removeProtocolByName(QString name) {
    if (ProtocolWidget* protocol = findProtocolByName(name)) {
        removeProtocol(protocol, name);
    }
}

ProtocolWidget* ProtocolList::getNullProtocol(ProtocolType_t type) const {
    return type == ProtocolTypeEpisodic ? nullEpisodic : nullGapfree;
}

ProtocolWidget* ProtocolList::getVhold0Protocol() const {
    return vhold0;
}

ProtocolWidget* ProtocolList::getIhold0Protocol() const {
    return ihold0;
}

ProtocolWidget* ProtocolList::getLastRunProtocol() const {
    return lastRun;
}

// Example: dragging row 1 to before row 4 gives destination 4 and to 3, because removing row 1
// shifts the later rows up by one. Dragging row 4 to row 1 gives to 1. Moves out of range are
// ignored; any other move rewrites "last" in the new order.
void ProtocolList::onRowsMoved(int from, int destination) {
    const int to = from < destination ? destination - 1 : destination;
    if (from < 0 || from >= protocols.size() || to < 0 || to >= protocols.size()) {
        return;
    }
    protocols.move(from, to);
    names.move(from, to);
    followShortCutsDialog();
    exportLastProtocols();
}

// --- Starts ---

void ProtocolList::onStartProtocol(bool record) {
    auto* protocol = dynamic_cast<ProtocolWidget*>(currentItem());
    if (protocol == nullptr) {
        ErrorManager box(ProtocolStatus::ProtocolListNoSelection);
        return;
    }
    // A negative index sends no request, so the device keeps its present range or rate.
    if (protocol->getCurrentRangeIndex() >= 0) {
        emit requestCurrentRange(protocol->getCurrentRangeIndex());
    }
    if (protocol->getVoltageRangeIndex() >= 0) {
        emit requestVoltageRange(protocol->getVoltageRangeIndex());
    }
    emit protocolAppliedRange(protocol->getAppliedRange());
    if (protocol->getSamplingRateIndex() >= 0) {
        emit requestSamplingRate(protocol->getSamplingRateIndex());
    }
    // The stop protocol of the same type takes this run's stimulus range and hold, so a later stop
    // holds where this run held.
    setNullProtocolHolding(protocol);
    const int status = startAndKeepRun(protocol, record);
    if (status != ProtocolStatus::ProtocolStarted) {
        // The start status selects which error box is shown.
        ErrorManager box(static_cast<ProtocolManager::ProtocolApplicationStatus_t>(status));
    }
}

// A recorded run, a failed start and a start of a stop protocol leave the "last protocol" file as
// it was.
int ProtocolList::startAndKeepRun(ProtocolWidget* protocol, bool record) {
    const int status = manager->startProtocol(protocol, record);
    // Exactly the runs the manager keeps for "save last": the file and the saved-run id
    // then always name the same run.
    if (status == ProtocolStatus::ProtocolStarted && !record && !protocol->isNullProtocol()) {
        exportLastRunProtocol(protocol);
    }
    return status;
}

void ProtocolList::setNullProtocolHolding(ProtocolWidget* protocol) {
    ProtocolWidget* null = getNullProtocol(protocol->getType());
    if (null == nullptr) {
        return;
    }
    null->setStimulusRangeIndex(protocol->getStimulusRangeIndex());
    null->setHold(protocol->getHold());
}

// Opens the settings dialog only when no record name is stored; the caller goes on whatever the
// dialog's outcome.
void ProtocolList::ensureRecordName() {
    QSettings settings;
    if (settings.value(QString::fromLatin1(recordsettings::NameKey), QString()).toString().isEmpty()) {
        settingsDialog->exec();
    }
}

void ProtocolList::onRecordProtocol() {
    ensureRecordName();
    onStartProtocol(true);
}

void ProtocolList::onStopProtocol() {
    // The stop protocol matches the type of the last started run. When that stop protocol was not
    // read, nothing is sent. Only the current and voltage ranges are requested, not the sampling
    // rate.
    ProtocolWidget* null = getNullProtocol(manager->getLastStartedType());
    if (null == nullptr) {
        return;
    }
    if (null->getCurrentRangeIndex() >= 0) {
        emit requestCurrentRange(null->getCurrentRangeIndex());
    }
    if (null->getVoltageRangeIndex() >= 0) {
        emit requestVoltageRange(null->getVoltageRangeIndex());
    }
    manager->startProtocol(null, false);
}

// Unlike onStartProtocol, this requests no ranges and shows no box: the start status is dropped.
void ProtocolList::startSpecial(ProtocolWidget* protocol, bool record) {
    if (protocol == nullptr) {
        return;
    }
    setNullProtocolHolding(protocol);
    startAndKeepRun(protocol, record);
}

void ProtocolList::startVhold0Protocol() {
    startSpecial(vhold0, false);
}

void ProtocolList::startIhold0Protocol() {
    startSpecial(ihold0, false);
}

void ProtocolList::recordIhold0Protocol() {
    startSpecial(ihold0, true);
}

void ProtocolList::setStopProtocolHold(dvkCommLib::Measurement hold) {
    for (ProtocolWidget* null : {nullGapfree, nullEpisodic}) {
        if (null != nullptr) {
            null->setHold(hold);
        }
    }
}

void ProtocolList::startProtocol(int digit) {
    // Only the list of the modality in force reacts, so a digit pressed while both lists exist
    // starts at most one protocol.
    if (listModality != currentModality || digit < 0 || digit >= ShortcutSlots || shortcuts[digit] == nullptr) {
        return;
    }
    setCurrentItem(shortcuts[digit]);
    onStartProtocol(false);
}

void ProtocolList::recordProtocol(int digit) {
    if (listModality != currentModality || digit < 0 || digit >= ShortcutSlots || shortcuts[digit] == nullptr) {
        return;
    }
    setCurrentItem(shortcuts[digit]);
    onRecordProtocol();
}

void ProtocolList::onSaveLastProtocol() {
    ensureRecordName();
    // Refreshes lastRun from the file or from unwrittenRun; when that yields no protocol, nothing
    // is saved.
    importLastRunProtocol();
    if (lastRun != nullptr) {
        manager->saveLast(lastRun);
    }
}

void ProtocolList::onProtocolEnded() {
    manager->onProtocolEnded();
}

// --- State ---

void ProtocolList::inhibitProtocols(bool inhibit) {
    for (ProtocolWidget* protocol : protocols) {
        protocol->setInhibition(inhibit);
    }
}

void ProtocolList::setClampingModality(int modality) {
    currentModality = modality;
    // shown stays true once the list has been visible, and this makes the destructor write its
    // section.
    setVisible(modality == listModality);
    if (modality == listModality) {
        shown = true;
    }
}

void ProtocolList::saveAndClosePropertyDialog() {
    QString name;
    // isOpened reports the shown protocol's name through its argument; nothing is done when there
    // is no panel or it is closed.
    if (panel == nullptr || !panel->isOpened(name)) {
        return;
    }
    // The other list may hold a protocol of the same name: only the owner saves.
    ProtocolWidget* protocol = findProtocolByName(name);
    if (protocol != nullptr && protocol->ownsPropertyDialog()) {
        protocol->onAcceptPropertyDialog();
    }
}

void ProtocolList::setSecondaryDevice(bool secondary) {
    manager->setSecondaryDevice(secondary);
}

void ProtocolList::onHoldingDeltaChanged(dvkCommLib::Measurement delta) {
    for (ProtocolWidget* protocol : protocols) {
        protocol->setHoldingDelta(delta);
    }
}

void ProtocolList::onPlotting(bool isPlotting, ProtocolType_t) {
    plotting = isPlotting;
    // Starting a plot clears controlsChanged and disables "save last". At the plot's end, "save
    // last" is enabled only if no control changed during the plot.
    if (isPlotting) {
        controlsChanged = false;
        emit enableSaveLastProtocol(false);
    } else {
        emit enableSaveLastProtocol(!controlsChanged);
    }
}

void ProtocolList::onControlsChanged() {
    controlsChanged = true;
    // During a plot only the flag is set; whether "save last" is enabled is decided when the plot
    // ends.
    if (!plotting) {
        emit enableSaveLastProtocol(false);
    }
}

void ProtocolList::paintEvent(QPaintEvent* event) {
    // A row's colour says whether its protocol is valid, which the protocol's editor works out
    // once built: only rows in sight have theirs built for it.
    const QRect area = viewport()->rect();
    // indexAt gives row -1 when no row is at the top-left, for example on an empty list, so the
    // walk starts at row 0.
    const int first = std::max(0, indexAt(area.topLeft()).row());
    for (int row = first; row < count(); ++row) {
        QListWidgetItem* shown = item(row);
        const QRect rect = visualItemRect(shown);
        // Rows are laid out from top to bottom, so the first row starting below the viewport ends
        // the walk.
        if (rect.top() > area.bottom()) {
            break;
        }
        auto* protocol = dynamic_cast<ProtocolWidget*>(shown);
        if (protocol != nullptr && !shown->isHidden() && rect.intersects(area)) {
            protocol->ensureEditor();
        }
    }
    QListWidget::paintEvent(event);
}

// --- Editing: protocollistediting.cpp, protocollistshortcuts.cpp, protocollistimpexp.cpp ---

void ProtocolList::onProtocolsSettings() {
    settingsDialog->exec();
}
