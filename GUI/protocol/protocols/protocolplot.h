#ifndef PROTOCOLPLOT_H
#define PROTOCOLPLOT_H

#include <QPointF>
#include <QRectF>
#include <QString>
#include <QVector>

#include "kryltypes.h"
#include "plot.h"

class KrylManager;
class ProtocolCursor;
class ProtocolSection;
class ProtocolWidget;
class QwtPlotPicker;

namespace dvkCommLib {
class CommLib;
}

// The preview's plot with the protocol cursors: numbered markers bound to occurrences on the
// protocol's time line, which the user adds (double click), edits (right click), moves (drag)
// and deletes (drag below the plot) while cursor management is on. Every change is reported
// through the signals; cursor number k sits at index k - 1.
class ProtocolPlot : public Plot {
    Q_OBJECT

public:
    ProtocolPlot(dvkCommLib::CommLib* lib, QWidget* parent, QString title, QString unit);
    ~ProtocolPlot() override;

    // The axes are laid out for their new labels before the drawing, so a wider tick label
    // of the autoscaled axis is never cut.
    void replot() override;

    ProtocolPlot(const ProtocolPlot&) = delete;
    ProtocolPlot& operator=(const ProtocolPlot&) = delete;

    // Re-binds the cursors on the protocol's new time line and reports the map, also when
    // nothing was removed.
    void setProtocol(ProtocolWidget* protocol);
    // The same vector for the plot's whole life.
    QVector<ProtocolCursor*>* getProtocolCursors();
    void setCursorsVisibility(bool visible);
    bool areCursorsVisible() const;

    // Re-binds every cursor on the time line of `handle`; the map gets each former cursor's
    // new index, or -1 for one no longer on it (deleted).
    void updateCursorsSections(ProtocolSection* handle, QVector<int>& map);

    // The "cursor" sections inside `parent`.
    bool importKryl(KrylManager* kryl, QString parent, KrylStatus_t& status);
    bool exportKryl(KrylManager* kryl, QString parent, KrylStatus_t& status);
    // One cursor, the reader standing inside its "cursor" section.
    bool importCursor(KrylManager* kryl, KrylStatus_t& status);

public slots:
    void onEnableCursorManagement(bool on);
    void onCursorOpenPropertiesRequest(int cursorIdx);
    void onCursorPropertiesAccepted();
    void onCursorDeleteRequest(int cursorIdx);

signals:
    void addCursors();
    void moveCursors();
    void editCursors();
    // For each former cursor its new index, -1 for a deleted one.
    void removeCursors(QVector<int> cursorsMap);
    void openCursorBin(bool open);

private:
    void onCursorAddRequest(QPointF p);
    void onCursorOpenPropertiesRequest(QPointF p);
    void onCursorMoveRequest(QRectF r);
    void onCursorMoving(QPointF p);

    // The cursor nearest to time x when it lies less than the pick distance away on screen;
    // -1 otherwise.
    int pickCursor(double x) const;
    ProtocolCursor* appendCursor(double x);
    void connectCursor(ProtocolCursor* cursor);
    void removeCursorAt(int idx);
    void resetDrag();

    QVector<ProtocolCursor*> cursors;
    QwtPlotPicker* addPicker;
    QwtPlotPicker* propertiesPicker;
    QwtPlotPicker* movePicker;
    bool dragging = false;
    bool dragStarted = false;
    int draggedIdx = -1;
    bool missed = false;
    double dragStartX = 0.0;
    bool movedLeft = false;
    ProtocolWidget* protocol = nullptr;
    bool cursorsVisible = true;
    bool inBin = false;
    dvkCommLib::CommLib* lib;
};

#endif
