/*
 * Manages the numbered cursors on the protocol preview plot. Three pickers, enabled only during
 * cursor management, turn double clicks, right clicks and drags on the canvas into add, properties
 * and move or delete requests. Each cursor is bound to a section of the protocol's time line found
 * through getItemAtTime. When the time line changes, updateCursorsSections rebinds the cursors and
 * deletes those that no longer fit, and removeCursors reports an index map. Indices stay
 * contiguous: the cursor at index i carries number i + 1 after every add, removal and rebinding.
 */
#include "protocolplot.h"

#include <qwt_picker_machine.h>
#include <qwt_plot_canvas.h>
#include <qwt_plot_picker.h>
#include <qwt_scale_map.h>

#include <cmath>

#include "doubleclickmachine.h"
#include "protocolcursor.h"
#include "protocolsection.h"
#include "protocolwidget.h"

namespace {

// A cursor is picked when it lies less than this far from the pointer on screen.
constexpr double PickPixels = 10.0;
// A dragged cursor released this far below the plot is deleted.
constexpr double BinPixels = 20.0;

// Each picker maps canvas points to bottom-x and left-y values, shows no tracker text and starts
// disabled until onEnableCursorManagement turns it on.
QwtPlotPicker* cursorPicker(QWidget* canvas, QwtPickerMachine* machine) {
    auto* picker = new QwtPlotPicker(QwtPlot::xBottom, QwtPlot::yLeft, canvas);
    picker->setStateMachine(machine);
    picker->setTrackerMode(QwtPicker::AlwaysOff);
    picker->setEnabled(false);
    return picker;
}

} // namespace

ProtocolPlot::ProtocolPlot(dvkCommLib::CommLib* lib, QWidget* parent, QString title, QString unit)
    : Plot(parent, title, unit), lib(lib) {
    keepAutoscale = true;
    QWidget* area = canvas();

    // A double left click adds a cursor at the clicked time.
    addPicker = cursorPicker(area, new DoubleClickMachine(Qt::LeftButton));
    connect(addPicker, QOverload<const QPointF&>::of(&QwtPlotPicker::selected), this,
            [this](const QPointF& p) { onCursorAddRequest(p); });

    propertiesPicker = cursorPicker(area, new QwtPickerClickPointMachine);
    // Selection moves to the right button, so a right click opens a cursor's properties.
    propertiesPicker->setMousePattern(QwtEventPattern::MouseSelect1, Qt::RightButton);
    connect(propertiesPicker, QOverload<const QPointF&>::of(&QwtPlotPicker::selected), this,
            [this](const QPointF& p) { onCursorOpenPropertiesRequest(p); });

    // While dragging, `moved` reports each pointer position; on release, `selected` reports the
    // whole rectangle.
    movePicker = cursorPicker(area, new QwtPickerDragRectMachine);
    connect(movePicker, QOverload<const QRectF&>::of(&QwtPlotPicker::selected), this,
            [this](const QRectF& r) { onCursorMoveRequest(r); });
    connect(movePicker, QOverload<const QPointF&>::of(&QwtPlotPicker::moved), this,
            [this](const QPointF& p) { onCursorMoving(p); });
}

void ProtocolPlot::replot() {
    updateAxes();
    updateLayout();
    Plot::replot();
}

ProtocolPlot::~ProtocolPlot() {
    // The plot owns its cursors: appendCursor creates them with new, and they are deleted here or
    // when removed.
    qDeleteAll(cursors);
}

void ProtocolPlot::onEnableCursorManagement(bool on) {
    // The zoom pickers are off while the cursor pickers are on, and the reverse.
    setZoomPickersEnabled(!on);
    addPicker->setEnabled(on);
    propertiesPicker->setEnabled(on);
    movePicker->setEnabled(on);
    canvas()->setCursor(on ? Qt::OpenHandCursor : Qt::CrossCursor);
}

void ProtocolPlot::setProtocol(ProtocolWidget* p) {
    protocol = p;
    QVector<int> map;
    double delay = 0.0;
    // The item at time 0 of sweep 0 serves as a handle to the new time line. Without a protocol or
    // a valid time line the map stays empty, and removeCursors still reports it.
    ProtocolSection* handle = protocol != nullptr ? protocol->getItemAtTime(0.0, 0, delay) : nullptr;
    if (handle != nullptr) {
        updateCursorsSections(handle, map);
    }
    emit removeCursors(map);
}

void ProtocolPlot::updateCursorsSections(ProtocolSection* handle, QVector<int>& map) {
    const ProtocolType_t type = protocol != nullptr ? protocol->getType() : ProtocolTypeGapFree;
    map.clear();
    QVector<ProtocolCursor*> kept;
    for (ProtocolCursor* cursor : cursors) {
        if (cursor->updateSection(handle, type)) {
            kept.append(cursor);
            // Numbers restart from 1 over the kept cursors. With three cursors where the second is
            // dropped, the map is {0, -1, 1} and the third becomes number 2.
            cursor->setCursorIdx(kept.size());
            map.append(kept.size() - 1);
        } else {
            delete cursor;
            map.append(-1);
        }
    }
    cursors = kept;
}

QVector<ProtocolCursor*>* ProtocolPlot::getProtocolCursors() {
    return &cursors;
}

void ProtocolPlot::setCursorsVisibility(bool visible) {
    if (visible == cursorsVisible) {
        return;
    }
    cursorsVisible = visible;
    for (ProtocolCursor* cursor : cursors) {
        cursor->setVisible(visible);
    }
}

bool ProtocolPlot::areCursorsVisible() const {
    return cursorsVisible;
}

void ProtocolPlot::onCursorOpenPropertiesRequest(int cursorIdx) {
    const int n = cursors.size();
    if (n == 0) {
        return;
    }
    // The dialog's navigation runs in a circle: before the first is the last and after the
    // last the first.
    int idx = cursorIdx % n;
    // C++ % keeps the dividend's sign, so with n = 3 an index of -1 gives -1 and is lifted to 2,
    // and an index of 3 gives 0.
    if (idx < 0) {
        idx += n;
    }
    cursors[idx]->openPropertyDialog();
}

void ProtocolPlot::onCursorPropertiesAccepted() {
    replot();
    emit editCursors();
}

void ProtocolPlot::onCursorDeleteRequest(int cursorIdx) {
    if (cursorIdx < 0 || cursorIdx >= cursors.size()) {
        return;
    }
    // Earlier cursors keep their index and later ones shift down by one. Deleting index 1 of four
    // gives {0, -1, 1, 2}.
    QVector<int> map(cursors.size());
    for (int i = 0; i < map.size(); i++) {
        map[i] = i < cursorIdx ? i : i == cursorIdx ? -1 : i - 1;
    }
    removeCursorAt(cursorIdx);
    emit removeCursors(map);
    replot();
}

void ProtocolPlot::removeCursorAt(int idx) {
    // takeAt removes the pointer before the cursor is deleted. Later cursors are then renumbered
    // so that number i + 1 stays at index i.
    delete cursors.takeAt(idx);
    for (int i = idx; i < cursors.size(); i++) {
        cursors[i]->setCursorIdx(i + 1);
    }
}

ProtocolCursor* ProtocolPlot::appendCursor(double x) {
    // A new cursor always goes last, numbered one past the current count, and follows the current
    // visibility.
    auto* cursor = new ProtocolCursor(lib, this, x, cursors.size() + 1);
    cursor->setVisible(cursorsVisible);
    cursors.append(cursor);
    return cursor;
}

void ProtocolPlot::connectCursor(ProtocolCursor* cursor) {
    connect(cursor, &ProtocolCursor::cursorOpenPropertiesRequest, this,
            QOverload<int>::of(&ProtocolPlot::onCursorOpenPropertiesRequest));
    connect(cursor, &ProtocolCursor::propertiesAccepted, this, &ProtocolPlot::onCursorPropertiesAccepted);
    // Queued: the request comes from the cursor's own dialog, which the deletion takes with it.
    connect(cursor, &ProtocolCursor::cursorDeleteRequest, this, &ProtocolPlot::onCursorDeleteRequest,
            Qt::QueuedConnection);
}

void ProtocolPlot::onCursorAddRequest(QPointF p) {
    // Before the protocol's first valid update there is no time line to bind a cursor to.
    double delay = 0.0;
    ProtocolSection* section = protocol != nullptr ? protocol->getItemAtTime(p.x(), 0, delay) : nullptr;
    if (section == nullptr) {
        return;
    }
    // The new cursor is bound to the section and delay found for the clicked time in sweep 0.
    ProtocolCursor* cursor = appendCursor(p.x());
    cursor->setSection(section, delay, protocol->getType());
    connectCursor(cursor);
    replot();
    emit addCursors();
}

int ProtocolPlot::pickCursor(double x) const {
    // Finds the nearest cursor in time, with ties keeping the lower index. It then measures that
    // gap in pixels through the x scale map, so the pick distance is the same at any zoom.
    int nearest = -1;
    double best = 0.0;
    for (int i = 0; i < cursors.size(); i++) {
        const double d = std::fabs(cursors[i]->getXValue() - x);
        if (nearest < 0 || d < best) {
            nearest = i;
            best = d;
        }
    }
    if (nearest < 0) {
        return -1;
    }
    const QwtScaleMap map = canvasMap(QwtPlot::xBottom);
    const double pixels = std::fabs(map.transform(cursors[nearest]->getXValue()) - map.transform(x));
    return pixels < PickPixels ? nearest : -1;
}

void ProtocolPlot::onCursorOpenPropertiesRequest(QPointF p) {
    const int idx = pickCursor(p.x());
    if (idx >= 0) {
        cursors[idx]->openPropertyDialog();
    }
}

void ProtocolPlot::onCursorMoving(QPointF p) {
    // The first move event of a drag decides the gesture. A hit grabs the nearest cursor. A miss
    // shows the forbidden pointer and sets `missed`, so the rest of that drag is ignored until the
    // release resets it.
    if (!dragStarted) {
        if (missed) {
            return;
        }
        const int idx = pickCursor(p.x());
        if (idx >= 0) {
            dragging = true;
            dragStarted = true;
            draggedIdx = idx;
            dragStartX = cursors[idx]->getXValue();
            canvas()->setCursor(Qt::ClosedHandCursor);
            // The grabbed cursor jumps to the pointer at once.
            cursors[idx]->setXValue(p.x());
            replot();
        } else {
            canvas()->setCursor(Qt::ForbiddenCursor);
            missed = true;
        }
        inBin = false;
        return;
    }
    cursors[draggedIdx]->setXValue(p.x());
    // The direction relative to the start tells the release which edge of the rectangle to use.
    movedLeft = p.x() < dragStartX;
    const QwtScaleMap yMap = canvasMap(QwtPlot::yLeft);
    // Screen y grows downwards, so a positive depth means the pointer is below the bottom of the y
    // range. With BinPixels at 20, a pointer 25 pixels below opens the bin.
    const double depth = yMap.transform(p.y()) - yMap.transform(axisInterval(QwtPlot::yLeft).minValue());
    // openCursorBin is emitted only when the pointer crosses the depth, not on every move.
    if (depth > BinPixels && !inBin) {
        inBin = true;
        emit openCursorBin(true);
    } else if (depth <= BinPixels && inBin) {
        inBin = false;
        emit openCursorBin(false);
    }
    replot();
}

void ProtocolPlot::onCursorMoveRequest(QRectF r) {
    canvas()->setCursor(Qt::OpenHandCursor);
    // A release after a drag that grabbed nothing only resets the state.
    if (dragging) {
        if (inBin) {
            inBin = false;
            // The deletion goes through onCursorDeleteRequest, so it reports the index map and
            // replots like a deletion from the dialog.
            onCursorDeleteRequest(draggedIdx);
            emit openCursorBin(false);
        } else {
            ProtocolCursor* cursor = cursors[draggedIdx];
            // When the cursor ended left of its start, the rectangle's left edge is taken as the
            // release time; otherwise its right edge is.
            const double time = movedLeft ? r.left() : r.right();
            double delay = 0.0;
            ProtocolSection* section =
                protocol != nullptr ? protocol->getItemAtTime(time, cursor->getSweepIdx(), delay) : nullptr;
            if (section != nullptr) {
                cursor->setSection(section, delay, protocol->getType());
                replot();
                emit moveCursors();
            } else {
                // No time line to bind to: the cursor stays where it was.
                cursor->setXValue(dragStartX);
                replot();
            }
        }
    }
    // Runs after every release. inBin is not cleared here but at the first move of the next drag.
    resetDrag();
}

void ProtocolPlot::resetDrag() {
    dragging = false;
    dragStarted = false;
    draggedIdx = -1;
    missed = false;
    movedLeft = false;
}
