/*
 * Backs the palette that protocol items are dragged from. A press on a row starts a copy drag
 * whose data comes from that row's item type. Checkable, coloured header buttons fold and unfold
 * groups of rows. setSeparator puts its button on the row added last, so that row must already
 * exist; setSeparatorItems then links the button's clicks to the row numbers of its group.
 */
#include "protocolitemdraglist.h"

#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QToolButton>

#include "protocoldragdata.h"

ProtocolItemDragList::ProtocolItemDragList() : QListWidget(nullptr) {
    setDragDropMode(QAbstractItemView::DragOnly);
    setIconSize(QSize(50, 50));
}

QToolButton* ProtocolItemDragList::setSeparator(QString title, QColor colour) {
    auto* header = new QToolButton;
    header->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    header->setStyleSheet(QStringLiteral("QToolButton {border: none;background:rgb(%1,%2,%3);}")
                              .arg(colour.red())
                              .arg(colour.green())
                              .arg(colour.blue()));
    header->setArrowType(Qt::DownArrow);
    header->setText(title);
    header->setCheckable(true);
    header->setChecked(true);
    // The arrow follows the checked state: it points down while the group is shown and right while
    // the group is folded.
    connect(header, &QToolButton::clicked, header, [header](bool checked) {
        header->setArrowType(checked ? Qt::DownArrow : Qt::RightArrow);
    });
    // With no rows, count() - 1 is -1 and item() answers null, so the button is parented to the
    // list and hidden instead of being placed.
    QListWidgetItem* last = item(count() - 1);
    if (last != nullptr) {
        setItemWidget(last, header);
    } else {
        header->setParent(this);
        header->hide();
    }
    return header;
}

void ProtocolItemDragList::setSeparatorItems(QToolButton* header, QVector<int> rows) {
    if (header == nullptr) {
        return;
    }
    for (int row : rows) {
        // Each row gets its own connection, which reads the header's state when clicked. Rows are
        // addressed by number, so rows inserted or moved later change which rows a header folds; a
        // number with no row is skipped.
        connect(header, &QToolButton::clicked, this, [this, header, row]() {
            QListWidgetItem* folded = item(row);
            if (folded != nullptr) {
                folded->setHidden(!header->isChecked());
            }
        });
    }
}

void ProtocolItemDragList::mousePressEvent(QMouseEvent* event) {
    QListWidget::mousePressEvent(event);
    // Only a press on a row drags; a press beside the rows leaves the current row alone.
    if (itemAt(event->pos()) == nullptr || currentItem() == nullptr) {
        return;
    }
    // A drop list reads this item type back as the palette type.
    execDrag(protocolDragMimeData(currentItem()->type()));
}

void ProtocolItemDragList::execDrag(QMimeData* data) {
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    // exec() blocks until the drop ends, and a copy action leaves the palette's rows in place.
    drag->exec(Qt::CopyAction);
}
