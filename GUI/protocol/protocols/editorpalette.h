#ifndef EDITORPALETTE_H
#define EDITORPALETTE_H

#include <QColor>
#include <QString>
#include <QVector>

class ProtocolItemDragList;
class QToolButton;

namespace dvkCommLib {
class CommLib;
}

// What the connected model can play, asked once per editor.
struct PaletteCapabilities {
    bool step = false;
    bool ramp = false;
    bool sine = false;
};
PaletteCapabilities paletteCapabilities(dvkCommLib::CommLib* lib);

// One group of an editor's palette: header title and colour and the palette type ids of its
// rows, in order.
struct PaletteGroup {
    QString title;
    QColor colour;
    QVector<int> rows;
};

// The four groups of a voltage (modality 0) or current palette, keeping only the stimulus rows
// the model can play.
QVector<PaletteGroup> paletteGroups(int modality, const PaletteCapabilities& capabilities);

// Fills the palette with the groups: per group a header row whose button folds exactly that
// group's rows. Answers the header buttons in group order.
QVector<QToolButton*> fillPalette(ProtocolItemDragList* palette, const QVector<PaletteGroup>& groups);

#endif
