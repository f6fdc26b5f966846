#ifndef PROTOCOLITEMDRAGLIST_H
#define PROTOCOLITEMDRAGLIST_H

#include <QColor>
#include <QListWidget>
#include <QString>
#include <QVector>

class QMimeData;
class QMouseEvent;
class QToolButton;

// The protocol editor's palette of item kinds: rows grouped under foldable coloured headers,
// each row dragged onto a section list. The editor fills it: per group a ProtocolDragSeparator
// row, setSeparator(), the group's rows, setSeparatorItems() with their row numbers.
class ProtocolItemDragList : public QListWidget {
public:
    ProtocolItemDragList();

    // Turns the last row into a group header and answers its button.
    QToolButton* setSeparator(QString title, QColor colour);
    // The header folds and unfolds the rows with these row numbers.
    void setSeparatorItems(QToolButton* header, QVector<int> rows);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    // Runs the drag; the drag takes the data over.
    virtual void execDrag(QMimeData* data);
};

#endif
