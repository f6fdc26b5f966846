#include "impexprowsview.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>

#include <algorithm>

#include "impexpprotocolsactionselector.h"

namespace {

const int Stretch[4] = {2, 3, 1, 3};
constexpr int StretchSum = 9;
// Names wider than this are cut in the width the view asks for.
constexpr int LongNameWidth = 600;
// What a narrow view still gives a name and a new name before it cuts the rows.
constexpr int NarrowNameWidth = 100;
constexpr int NarrowNewNameWidth = 100;

} // namespace

ImpExpRowsView::ImpExpRowsView(QWidget* parent) : QAbstractScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The rows read as part of the dialog, not as a list.
    viewport()->setBackgroundRole(QPalette::Window);
    viewport()->setAutoFillBackground(false);
    // One row of each kind of widget gives the pitch and the conflict columns' widths.
    ImpExpProtocolsActionSelector sample(QStringLiteral("Already in destination file"), QStringLiteral("Don't save"));
    sample.setWidgetParent(this);
    sample.setNameConflict(true);
    pitch = std::max({sample.getChBox()->sizeHint().height(), sample.getErrorLbl()->sizeHint().height(),
                      sample.getCbBox()->sizeHint().height(), sample.getLnEdit()->sizeHint().height()}) +
            spacing;
    columnMinimum[1] = sample.getErrorLbl()->sizeHint().width();
    columnMinimum[2] = sample.getCbBox()->sizeHint().width();
    columnMinimum[3] = std::max(sample.getLnEdit()->minimumWidth(), sample.getLnEdit()->minimumSizeHint().width());
    verticalScrollBar()->setSingleStep(pitch);
}

void ImpExpRowsView::setRows(const QVector<ImpExpProtocolsActionSelector*>& shown) {
    rows = shown;
    placed.clear();
    // The box and the gap before its text, then the longest name.
    QStyleOptionButton option;
    option.initFrom(this);
    nameColumnStart = style()->pixelMetric(QStyle::PM_IndicatorWidth, &option, this) +
                      style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &option, this) + 4;
    int widest = 0;
    for (int i = 0; i < rows.size(); ++i) {
        ImpExpProtocolsActionSelector* row = rows.at(i);
        row->setWidgetParent(viewport());
        widest = std::max(widest, fontMetrics().horizontalAdvance(row->getText()));
        connect(row, &ImpExpProtocolsActionSelector::widgetsMade, this, [this, i] { placeRow(i); });
        if (row->hasWidgets()) {
            placeRow(i);
        }
    }
    columnMinimum[0] = nameColumnStart + widest;
    updateColumns();
}

void ImpExpRowsView::updateColumns() {
    anyConflict = std::any_of(rows.begin(), rows.end(),
                              [](const ImpExpProtocolsActionSelector* row) { return row->hasNameConflict(); });
    updateGeometry();
    updateScrollBar();
    layoutRows();
}

int ImpExpRowsView::rowPitch() const {
    return pitch;
}

int ImpExpRowsView::placedRows() const {
    return placed.size();
}

std::array<int, 4> ImpExpRowsView::columnWidths(bool narrow) const {
    std::array<int, 4> widths = columnMinimum;
    widths[0] = std::min(widths[0], nameColumnStart + (narrow ? NarrowNameWidth : LongNameWidth));
    if (narrow) {
        widths[3] = std::min(widths[3], NarrowNewNameWidth);
    }
    if (!anyConflict) {
        widths[1] = widths[2] = widths[3] = 0;
    }
    return widths;
}

int ImpExpRowsView::widthOf(const std::array<int, 4>& widths) const {
    return widths[0] + widths[1] + widths[2] + widths[3] + 3 * spacing + verticalScrollBar()->sizeHint().width();
}

QSize ImpExpRowsView::sizeHint() const {
    // Every row; the dialog bounds it by the screen.
    const qint64 height = static_cast<qint64>(rows.size()) * pitch;
    return QSize(widthOf(columnWidths(false)), static_cast<int>(std::min<qint64>(height, QWIDGETSIZE_MAX / 2)));
}

QSize ImpExpRowsView::minimumSizeHint() const {
    // Long names and new names are cut rather than the dialog made wider than a small screen.
    return QSize(widthOf(columnWidths(true)), rows.isEmpty() ? 0 : pitch);
}

void ImpExpRowsView::updateScrollBar() {
    const qint64 total = static_cast<qint64>(rows.size()) * pitch;
    verticalScrollBar()->setRange(0, static_cast<int>(std::max<qint64>(0, total - viewport()->height())));
    verticalScrollBar()->setPageStep(std::max(pitch, viewport()->height()));
}

void ImpExpRowsView::scrollContentsBy(int, int) {
    layoutRows();
}

bool ImpExpRowsView::viewportEvent(QEvent* event) {
    // The viewport narrows when the scroll bar comes, not only when the view resizes.
    if (event->type() == QEvent::Resize) {
        updateScrollBar();
        layoutRows();
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void ImpExpRowsView::showEvent(QShowEvent* event) {
    QAbstractScrollArea::showEvent(event);
    updateScrollBar();
    layoutRows();
}

void ImpExpRowsView::layoutRows() {
    // Columns: the widths asked for, the free width shared by the stretch factors; short of
    // room, the name and then the new name give way down to their narrow widths.
    std::array<int, 4> widths = columnWidths(false);
    const std::array<int, 4> narrow = columnWidths(true);
    const int room = viewport()->width() - 3 * spacing;
    int over = widths[0] + widths[1] + widths[2] + widths[3] - room;
    for (int c : {0, 3}) {
        const int give = std::clamp(over, 0, widths[c] - narrow[c]);
        widths[c] -= give;
        over -= give;
    }
    const int free = std::max(-over, 0);
    int left = 0;
    for (int c = 0; c < 4; ++c) {
        columnLeft[c] = left;
        columnWidth[c] = widths[c] + free * Stretch[c] / StretchSum;
        left += columnWidth[c] + spacing;
    }

    // Hidden, nothing is in view: widgets asked for meanwhile stay until it shows.
    if (!isVisible()) {
        return;
    }
    const int top = verticalScrollBar()->value();
    const int first = pitch > 0 ? top / pitch : 0;
    const int last = pitch > 0 ? std::min<int>(rows.size() - 1, (top + viewport()->height()) / pitch) : -1;
    QVector<int> kept;
    for (int index : qAsConst(placed)) {
        ImpExpProtocolsActionSelector* row = rows.value(index);
        if (row == nullptr) {
            continue;
        }
        if (index >= first && index <= last) {
            kept << index;
        } else if (row->holdsFocus()) {
            // Typing goes on in a row scrolled away; it is placed out of sight.
            kept << index;
            placeRow(index);
        } else {
            row->releaseWidgets();
        }
    }
    placed = kept;
    for (int i = first; i <= last; ++i) {
        // Widgets made now announce themselves and are placed; those made before are moved.
        if (rows.at(i)->hasWidgets()) {
            placeRow(i);
        } else {
            rows.at(i)->getChBox();
        }
    }
}

void ImpExpRowsView::placeRow(int index) {
    ImpExpProtocolsActionSelector* row = rows.value(index);
    if (row == nullptr || !row->hasWidgets()) {
        return;
    }
    if (!placed.contains(index)) {
        placed << index;
    }
    const int y = index * pitch - verticalScrollBar()->value();
    const int height = pitch - spacing;
    QWidget* widgets[4] = {row->getChBox(), row->getErrorLbl(), row->getCbBox(), row->getLnEdit()};
    for (int c = 0; c < 4; ++c) {
        const int h = std::min(height, widgets[c]->sizeHint().height());
        widgets[c]->setGeometry(columnLeft[c], y + (height - h) / 2, columnWidth[c], h);
    }
}
