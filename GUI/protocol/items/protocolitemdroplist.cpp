/*
 * Implements a protocol section list. A palette drop is checked by format, turned into a palette
 * type, mapped to an item kind and built by the factory as the last row; a drag of the list's own
 * rows reorders them. The Delete key, the context menu and an item's own request all run the same
 * deletion steps: the control manager forgets links, the analysis slot is freed, connections are
 * cut both ways, the row is taken, and the item is released later. The typed getters rebuild
 * member vectors on each call, and analysisItems keeps one slot for each consumer type starting at
 * ProtocolConsumerNoiseReport.
 */
#include "protocolitemdroplist.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDebug>
#include <QDoubleSpinBox>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>

#include "protocoldropanalysisitem.h"
#include "protocoldropcontrolitem.h"
#include "protocoldropitemfactory.h"
#include "protocoldragdata.h"
#include "protocoldropxrampitem.h"
#include "protocoldropxrepseqscaleditem.h"
#include "protocoldropxsinitem.h"
#include "protocoldropxsteptstepitem.h"
#include "protocolitemctrlmanager.h"
#include "protocolitemkinds.h"
#include "sharedicon.h"

namespace {

// slotOf maps consumer types onto slots 0 to AnalysisSlotsNum - 1; this count also sizes
// analysisItems.
constexpr int AnalysisSlotsNum = 9;
constexpr int IconSide = 30;

} // namespace

ProtocolItemDropList::ProtocolItemDropList(dvkCommLib::CommLib* lib, QDoubleSpinBox* holdingBox, int clamp)
    : QListWidget(nullptr),
      commLib(lib),
      holdingBox(holdingBox),
      clamp(clamp),
      ctrlManager(nullptr),
      unitLetter(protocolUnitLetter(clamp)),
      editAction(nullptr),
      deleteAction(nullptr) {
    // InternalMove lets rows be dragged within the list, but dropEvent performs those moves
    // itself.
    setDragDropMode(QAbstractItemView::InternalMove);
    setIconSize(QSize(IconSide, IconSide));
    connect(this, &QListWidget::itemDoubleClicked, this, &ProtocolItemDropList::onItemDoubleClicked);
    // Every slot starts empty, and every index into this vector goes through slotOf's bounds
    // check.
    analysisItems.fill(nullptr, AnalysisSlotsNum);
    // The list filters its own events so that Delete key presses reach eventFilter.
    installEventFilter(this);
    createActions();
}

// Rows go while the list is still whole, so nothing an item does on its way out meets a
// half-destroyed list.
ProtocolItemDropList::~ProtocolItemDropList() {
    clear();
}

void ProtocolItemDropList::createActions() {
    editAction = new QAction(sharedIcon(QStringLiteral(":/imgs/edit protocol.png")), QStringLiteral("Edit item"), this);
    // Both actions act on whatever row is current when they fire; with no current drop item,
    // nothing happens.
    connect(editAction, &QAction::triggered, this, [this]() {
        if (ProtocolDropItem* item = currentDropItem()) {
            item->openPropertyDialog();
        }
    });
    deleteAction =
        new QAction(sharedIcon(QStringLiteral(":/imgs/remove protocol.png")), QStringLiteral("Delete item"), this);
    connect(deleteAction, &QAction::triggered, this, [this]() { deleteDropItem(currentDropItem()); });
}

void ProtocolItemDropList::setCtrlManager(ProtocolItemCtrlManager* manager) {
    ctrlManager = manager;
}

ProtocolDropItem* ProtocolItemDropList::currentDropItem() const {
    return dynamic_cast<ProtocolDropItem*>(currentItem());
}

QVector<ProtocolDropItem*>* ProtocolItemDropList::getDropItems() {
    dropItems.clear();
    for (int i = 0; i < count(); ++i) {
        // Rows that are not ProtocolDropItem are skipped.
        if (auto* item = dynamic_cast<ProtocolDropItem*>(QListWidget::item(i))) {
            dropItems.append(item);
        }
    }
    return &dropItems;
}

QVector<ProtocolDropControlItem*>* ProtocolItemDropList::getCtrlItems() {
    ctrlItems.clear();
    for (int i = 0; i < count(); ++i) {
        auto* ctrl = dynamic_cast<ProtocolDropControlItem*>(QListWidget::item(i));
        // Control rows of kind ProtocolItemCtrlNone are left out.
        if (ctrl != nullptr && ctrl->getItemCtrlType() != ProtocolItemCtrlNone) {
            ctrlItems.append(ctrl);
        }
    }
    return &ctrlItems;
}

QVector<ProtocolDropControlItem*>* ProtocolItemDropList::getCtrlItemsOfKind(ProtocolItemCtrlTypes_t kind) {
    // kindCtrlItems has ProtocolItemCtrlNone entries, so this check keeps the array index in
    // range; any kind outside it answers null.
    if (kind < ProtocolItemCtrlVoltage || kind >= ProtocolItemCtrlNone) {
        return nullptr;
    }
    QVector<ProtocolDropControlItem*>& items = kindCtrlItems[kind];
    items.clear();
    for (int i = 0; i < count(); ++i) {
        auto* ctrl = dynamic_cast<ProtocolDropControlItem*>(QListWidget::item(i));
        if (ctrl != nullptr && ctrl->getItemCtrlType() == kind) {
            items.append(ctrl);
        }
    }
    return &items;
}

QVector<ProtocolDropControlItem*>* ProtocolItemDropList::getVoltageCtrlItems() {
    return getCtrlItemsOfKind(ProtocolItemCtrlVoltage);
}

QVector<ProtocolDropControlItem*>* ProtocolItemDropList::getCurrentCtrlItems() {
    return getCtrlItemsOfKind(ProtocolItemCtrlCurrent);
}

QVector<ProtocolDropControlItem*>* ProtocolItemDropList::getTimeCtrlItems() {
    return getCtrlItemsOfKind(ProtocolItemCtrlTime);
}

QVector<ProtocolDropControlItem*>* ProtocolItemDropList::getFrequencyCtrlItems() {
    return getCtrlItemsOfKind(ProtocolItemCtrlFrequency);
}

QVector<ProtocolDropControlItem*>* ProtocolItemDropList::getNaturalNumCtrlItems() {
    return getCtrlItemsOfKind(ProtocolItemCtrlNaturalNum);
}

void ProtocolItemDropList::onUpdateHold(double value) {
    emit updateHold(value);
}

void ProtocolItemDropList::setStimulusRange(dvkCommLib::RangedMeasurement_t& range) {
    for (ProtocolDropItem* item : *getDropItems()) {
        item->setStimulusRange(range);
    }
    for (ProtocolDropControlItem* ctrl : *getCtrlItems()) {
        ctrl->setStimulusRange(range);
    }
}

int ProtocolItemDropList::slotOf(ProtocolConsumerType_t type) {
    // Example: ProtocolConsumerNoiseReport maps to slot 0 and the type eight after it maps to slot
    // 8. Any type before it, or more than eight after it, answers -1.
    const int slot = static_cast<int>(type) - static_cast<int>(ProtocolConsumerNoiseReport);
    return slot >= 0 && slot < AnalysisSlotsNum ? slot : -1;
}

bool ProtocolItemDropList::analysisRequested(ProtocolConsumerType_t type) const {
    const int slot = slotOf(type);
    return slot >= 0 && analysisItems[slot] != nullptr;
}

bool ProtocolItemDropList::analysisValid(ProtocolConsumerType_t type) const {
    const int slot = slotOf(type);
    // An empty slot is never valid; a held item is valid only when its cursor check answers
    // exactly validText().
    return slot >= 0 && analysisItems[slot] != nullptr &&
           analysisItems[slot]->onCheckCursorsValidity() == ProtocolDropAnalysisItem::validText();
}

QVector<int> ProtocolItemDropList::getAnalysisCursorsMapping(ProtocolConsumerType_t type) const {
    const int slot = slotOf(type);
    // An empty or out-of-range slot answers an empty mapping.
    return slot >= 0 && analysisItems[slot] != nullptr ? analysisItems[slot]->getCursorMapping() : QVector<int>();
}

void ProtocolItemDropList::setAnalysis(ProtocolConsumerType_t type, ProtocolDropAnalysisItem* item) {
    const int slot = slotOf(type);
    if (slot >= 0) {
        // A later item of the same consumer type replaces the earlier one in the slot.
        // Out-of-range types are ignored.
        analysisItems[slot] = item;
    }
}

void ProtocolItemDropList::resetAnalysis(ProtocolConsumerType_t type) {
    setAnalysis(type, nullptr);
}

void ProtocolItemDropList::manageItemDelete(ProtocolDropItem* item) {
    if (item == nullptr || ctrlManager == nullptr) {
        return;
    }
    const int type = item->type();
    // Item types are routed by numeric range to the handler for their item class. Types outside
    // all four ranges are not passed to the manager.
    if (type >= 1102 && type <= 1113) {
        ctrlManager->manageDeletedXStepTStep(dynamic_cast<ProtocolDropXStepTStepItem*>(item));
    } else if (type == 1114 || type == 1115) {
        ctrlManager->manageDeletedXRamp(dynamic_cast<ProtocolDropXRampItem*>(item));
    } else if (type == 1116 || type == 1117) {
        ctrlManager->manageDeletedXSin(dynamic_cast<ProtocolDropXSinItem*>(item));
    } else if (type >= 1119 && type <= 1126) {
        ctrlManager->manageDeletedLoop(dynamic_cast<ProtocolDropXRepSeqScaledItem*>(item));
    }
}

void ProtocolItemDropList::manageCtrlDelete(ProtocolDropItem* item) {
    auto* ctrl = dynamic_cast<ProtocolDropControlItem*>(item);
    if (ctrl == nullptr) {
        return;
    }
    // A control with no kind is logged with this file and line, and no links are touched.
    if (ctrl->getItemCtrlType() == ProtocolItemCtrlNone) {
        qDebug() << "GUI/protocol/items/protocolitemdroplist" << __LINE__;
        return;
    }
    if (ctrlManager == nullptr) {
        return;
    }
    // Any remaining kind goes to the natural-number handler.
    switch (ctrl->getItemCtrlType()) {
    case ProtocolItemCtrlVoltage:
        ctrlManager->manageDeletedVoltageCtrl(ctrl);
        break;
    case ProtocolItemCtrlCurrent:
        ctrlManager->manageDeletedCurrentCtrl(ctrl);
        break;
    case ProtocolItemCtrlTime:
        ctrlManager->manageDeletedTimeCtrl(ctrl);
        break;
    case ProtocolItemCtrlFrequency:
        ctrlManager->manageDeletedFrequencyCtrl(ctrl);
        break;
    default:
        ctrlManager->manageDeletedNaturalNumCtrl(ctrl);
        break;
    }
}

void ProtocolItemDropList::manageAnalysisDelete(ProtocolDropItem* item) {
    auto* analysis = dynamic_cast<ProtocolDropAnalysisItem*>(item);
    if (analysis == nullptr) {
        return;
    }
    const int slot = slotOf(analysis->getConsumerType());
    // The slot is cleared only if it still holds this very item, so deleting an analysis that was
    // replaced leaves its replacement in place; analysisChanged is emitted either way.
    if (slot >= 0 && analysisItems[slot] == analysis) {
        analysisItems[slot] = nullptr;
    }
    emit analysisChanged();
}

void ProtocolItemDropList::deleteDropItem(ProtocolDropItem* item) {
    if (item == nullptr) {
        return;
    }
    // Links and the analysis slot are released while the item is still connected. Only then are
    // signals cut both ways, so no further update, delete request or hold passes between the item
    // and the list.
    manageItemDelete(item);
    manageCtrlDelete(item);
    manageAnalysisDelete(item);
    disconnect(item, nullptr, this, nullptr);
    disconnect(this, nullptr, item, nullptr);
    // row() is -1 for an item that is not in this list. takeItem() only detaches the row, and the
    // list stops owning it.
    const int position = row(item);
    if (position >= 0) {
        takeItem(position);
    }
    // Its panel's "DELETE" may be what asked: the panel, its button and exec() are still on
    // the stack.
    item->deleteLater();
    // The protocol is rebuilt after the row is already gone.
    emit updateProtocol();
}

void ProtocolItemDropList::onItemDoubleClicked(QListWidgetItem* item) {
    if (auto* dropItem = dynamic_cast<ProtocolDropItem*>(item)) {
        dropItem->openPropertyDialog();
    }
}

void ProtocolItemDropList::onUpdateItem() {
    emit updateProtocol();
}

void ProtocolItemDropList::onDropItemDelete(ProtocolDropItem* item) {
    deleteDropItem(item);
}

bool ProtocolItemDropList::eventFilter(QObject* watched, QEvent* event) {
    // The key press is not consumed: after the deletion it still goes on to the base filter.
    if (watched == this && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        deleteDropItem(currentDropItem());
    }
    return QListWidget::eventFilter(watched, event);
}

void ProtocolItemDropList::contextMenuEvent(QContextMenuEvent* event) {
    // The menu lives on the stack for this event only, and exec() blocks until it closes.
    QMenu menu(this);
    menu.addAction(editAction);
    menu.addSeparator();
    menu.addAction(deleteAction);
    menu.exec(event->globalPos());
}

void ProtocolItemDropList::dragEnterEvent(QDragEnterEvent* event) {
    // Both enter and move must accept, or no drop is delivered. Drags of the list's own rows are
    // admitted whatever their format.
    if (isInternalMove(event) || acceptedMimeDataFormat(event->mimeData())) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

void ProtocolItemDropList::dragMoveEvent(QDragMoveEvent* event) {
    if (isInternalMove(event) || acceptedMimeDataFormat(event->mimeData())) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

bool ProtocolItemDropList::isInternalMove(const QDropEvent* event) const {
    return event->source() == this;
}

void ProtocolItemDropList::dropEvent(QDropEvent* event) {
    if (isInternalMove(event)) {
        // Reordering moves the existing item, so no new item is created.
        moveCurrentRowTo(event->pos());
        // A copy to the dragging view, so it removes nothing when the drag returns.
        event->setDropAction(Qt::CopyAction);
        event->accept();
        emit updateProtocol();
        return;
    }
    // paletteType stays 0 unless protocolDragPaletteType reads a value from the data.
    int paletteType = 0;
    if (!acceptedMimeDataFormat(event->mimeData()) || !protocolDragPaletteType(event->mimeData(), paletteType)) {
        event->ignore();
        return;
    }
    const ProtocolItemKind_t* kind = protocolItemKind(paletteType);
    // An unknown type, or a kind of group None, ends the drop without calling ignore().
    if (kind == nullptr || kind->group == ProtocolItemGroup_t::None) {
        return;
    }
    // Separator rows never become items, and a second analysis for a consumer type that is already
    // held is refused.
    if (kind->group == ProtocolItemGroup_t::Separator ||
        (kind->group == ProtocolItemGroup_t::Analysis && analysisRequested(kind->consumerType))) {
        event->ignore();
        return;
    }
    // The palette type is mapped to the factory's item id; a null item ends the drop with nothing
    // added.
    ProtocolDropItem* item = newItem(protocolItemIdOf(paletteType));
    if (item == nullptr) {
        return;
    }
    appendItem(item);
    emit updateProtocol();
}

// The row under the drop point moves aside: dropped on a row's upper half, the moved row
// takes its place; on its lower half or below the rows, it goes after it. The item objects
// stay the same.
void ProtocolItemDropList::moveCurrentRowTo(const QPoint& position) {
    QListWidgetItem* moving = currentItem();
    if (moving == nullptr) {
        return;
    }
    const int from = row(moving);
    // Example: moving row 1 onto the lower half of row 3 gives to = 4, which becomes 3 because
    // taking row 1 shifts later rows up, so the moved row lands just after the old row 3.
    int to = count();
    if (QListWidgetItem* target = itemAt(position)) {
        to = row(target);
        if (position.y() >= visualItemRect(target).center().y()) {
            ++to;
        }
    }
    if (to > from) {
        --to;
    }
    // Dropping a row on its own lower half, or on the upper half of the next row, changes nothing.
    if (to == from) {
        return;
    }
    takeItem(from);
    insertItem(to, moving);
    setCurrentItem(moving);
}

ProtocolDropItem* ProtocolItemDropList::newItem(int itemType) {
    // The holding value is read once, at creation; without a holding box, items start from 0.
    const double holding = holdingBox != nullptr ? holdingBox->value() : 0.0;
    ProtocolDropItem* item = createProtocolDropItem(itemType, commLib, ctrlManager, holding);
    if (item == nullptr) {
        return nullptr;
    }
    // Only item types that follow the holding value receive later updateHold signals.
    if (protocolItemFollowsHold(itemType)) {
        connect(this, &ProtocolItemDropList::updateHold, item, &ProtocolDropItem::onUpdateHold);
    }
    // The slot is filled before requestCursors and analysisChanged are emitted, so their handlers
    // already see the analysis as held.
    if (auto* analysis = dynamic_cast<ProtocolDropAnalysisItem*>(item)) {
        setAnalysis(analysis->getConsumerType(), analysis);
        emit requestCursors(analysis);
        connect(analysis, &ProtocolDropItem::analysisChanged, this, &ProtocolItemDropList::analysisChanged);
        emit analysisChanged();
    }
    return item;
}

void ProtocolItemDropList::appendItem(ProtocolDropItem* item) {
    // addItem hands ownership of the row to the list. The two connections carry item edits to
    // updateProtocol and delete requests into the deletion sequence.
    addItem(item);
    connect(item, &ProtocolDropItem::updateItem, this, &ProtocolItemDropList::onUpdateItem);
    connect(item, &ProtocolDropItem::protocolDropItemDeleteRequest, this, &ProtocolItemDropList::onDropItemDelete);
}

void ProtocolItemDropList::discardItem(ProtocolDropItem* item) {
    manageItemDelete(item);
    manageCtrlDelete(item);
    manageAnalysisDelete(item);
    disconnect(item, nullptr, this, nullptr);
    disconnect(this, nullptr, item, nullptr);
    // Deleted at once, unlike in deleteDropItem. Nothing takes the item out of the list first, so
    // this suits only items that were never added as rows.
    delete item;
}
