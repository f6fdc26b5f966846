#ifndef EDITORDROPS_H
#define EDITORDROPS_H

// Palette rows dropped onto an editor's section list, as a drag from the palette delivers
// them: the list's viewport is entered first, then the drop lands there.

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QListWidget>
#include <QMimeData>
#include <memory>

#include "protocoldragdata.h"

inline bool dropPalette(QListWidget& list, int paletteType) {
    std::unique_ptr<QMimeData> data(protocolDragMimeData(paletteType));
    const QPoint at(5, 5);
    QDragEnterEvent enter(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    enter.setAccepted(false);
    QApplication::sendEvent(list.viewport(), &enter);
    if (!enter.isAccepted()) {
        return false;
    }
    QDropEvent drop(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    drop.setAccepted(false);
    QApplication::sendEvent(list.viewport(), &drop);
    return true;
}

#endif
