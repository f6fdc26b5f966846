/*
 * Gives palette rows their look. The base constructor stores the unit letter for the clamp and
 * labels the row "Drag" until showKind puts in the icon and text of the kind looked up by id. Each
 * group subclass sets its background from protocolGroupColour.
 */
#include "protocoldragitem.h"

#include <QBrush>
#include <QIcon>

#include "protocolitemkinds.h"
#include "sharedicon.h"

namespace {

void setGroupBackground(QListWidgetItem* row, ProtocolItemGroup_t group) {
    // The brush is stored as BackgroundRole data, so the list view paints it behind the row.
    row->setData(Qt::BackgroundRole, QBrush(protocolGroupColour(group)));
}

} // namespace

ProtocolDragItem::ProtocolDragItem(int clamp, int type)
    : QListWidgetItem(QStringLiteral("Drag"), nullptr, type), unitLetter(protocolUnitLetter(clamp)) {}

ProtocolDragItem::~ProtocolDragItem() = default;

void ProtocolDragItem::showKind(int kindPaletteId) {
    const ProtocolItemKind_t* kind = protocolItemKind(kindPaletteId);
    // An unknown id leaves the "Drag" text and sets no icon.
    if (kind == nullptr) {
        return;
    }
    setData(Qt::DecorationRole, sharedIcon(QString::fromLatin1(kind->icon)));
    setData(Qt::DisplayRole, protocolPaletteText(*kind, unitLetter));
}

ProtocolDragStimulusItem::ProtocolDragStimulusItem(int clamp, int type) : ProtocolDragItem(clamp, type) {
    setGroupBackground(this, ProtocolItemGroup_t::Stimulus);
}

ProtocolDragLoopsItem::ProtocolDragLoopsItem(int clamp, int type) : ProtocolDragItem(clamp, type) {
    setGroupBackground(this, ProtocolItemGroup_t::Loops);
}

ProtocolDragControlItem::ProtocolDragControlItem(int clamp, int type) : ProtocolDragItem(clamp, type) {
    setGroupBackground(this, ProtocolItemGroup_t::Control);
}

ProtocolDragAnalysisItem::ProtocolDragAnalysisItem(int clamp, int type) : ProtocolDragItem(clamp, type) {
    setGroupBackground(this, ProtocolItemGroup_t::Analysis);
}

ProtocolDragSeparator::ProtocolDragSeparator(int type) : ProtocolDragItem(0, type) {
    // A separator never calls showKind, so it clears the "Drag" text and stays blank.
    setData(Qt::DisplayRole, QString());
}
