#ifndef PROTOCOLDRAGITEM_H
#define PROTOCOLDRAGITEM_H

#include <QListWidgetItem>
#include <QString>

// One palette row: shows a kind's text, icon and group colour and carries its palette type
// id as the row type.
class ProtocolDragItem : public QListWidgetItem {
public:
    ProtocolDragItem(int clamp, int type);
    ~ProtocolDragItem() override;

protected:
    // Text and icon of the kind whose voltage palette id is given, after this row's unit letter.
    void showKind(int kindPaletteId);

    QString unitLetter;
};

class ProtocolDragStimulusItem : public ProtocolDragItem {
public:
    ProtocolDragStimulusItem(int clamp, int type);
};

class ProtocolDragLoopsItem : public ProtocolDragItem {
public:
    ProtocolDragLoopsItem(int clamp, int type);
};

class ProtocolDragControlItem : public ProtocolDragItem {
public:
    ProtocolDragControlItem(int clamp, int type);
};

class ProtocolDragAnalysisItem : public ProtocolDragItem {
public:
    ProtocolDragAnalysisItem(int clamp, int type);
};

// Group header row: the palette puts a fold button over it.
class ProtocolDragSeparator : public ProtocolDragItem {
public:
    explicit ProtocolDragSeparator(int type);
};

#endif
