/*
 * Grabs a widget into a PNG file and prints whether it was written, along with the widget's size.
 * An item's panel is shown and events are processed first, so it is laid out for the grab, and it
 * is hidden again afterwards.
 */
#ifndef PANELRENDER_H
#define PANELRENDER_H

// Saving widgets and item panels to PNG files, shared by the render programs.

#include <QApplication>
#include <QDialog>
#include <QString>
#include <QWidget>
#include <cstdio>

#include "itemfilefixture.h"

inline bool save(QWidget& widget, const QString& path) {
    const bool saved = widget.grab().save(path);
    std::printf("%s %s (%d x %d)\n", saved ? "wrote" : "could not write", qPrintable(path), widget.width(),
                widget.height());
    return saved;
}

inline bool savePanel(QApplication& app, ProtocolDropItem* item, const QString& path) {
    QDialog* panel = DropItemProbe::panel(item);
    panel->show();
    app.processEvents();
    const bool saved = save(*panel, path);
    panel->hide();
    return saved;
}

#endif
