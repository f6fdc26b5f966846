/*
 * Adds clipboard copying to a table widget. As an event filter it catches Ctrl+C and turns the
 * first selected range into rows of tab-separated cells, each row ending in a newline. Numeric
 * words are rewritten in the system locale. Its size hint asks for the width of every column plus
 * the vertical header.
 */
#include "copyabletable.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLocale>
#include <QTextStream>

namespace {

bool isCopyShortcut(QEvent* event) {
    if (event->type() != QEvent::KeyPress) {
        return false;
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    // Requires Ctrl alone: Ctrl+Shift+C and other combinations pass through.
    return key->key() == Qt::Key_C && key->modifiers() == Qt::ControlModifier;
}

} // namespace

CopyableTable::CopyableTable(QWidget* parent) :
    QTableWidget(parent) {
    // Columns size to their contents, so the column widths summed in sizeHint follow the data.
    horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
}

bool CopyableTable::eventFilter(QObject* watched, QEvent* event) {
    if (!isCopyShortcut(event)) {
        return QTableWidget::eventFilter(watched, event);
    }
    copySelection();
    // The watched object still gets the key.
    return false;
}

QSize CopyableTable::sizeHint() const {
    // Two pixels beyond the header and the columns; the height is left to the scroll area's
    // default.
    int width = 2;
    if (verticalHeader()->isVisible()) {
        width += verticalHeader()->width();
    }
    for (int column = 0; column < columnCount(); ++column) {
        width += columnWidth(column);
    }
    return QSize(width, QAbstractScrollArea::sizeHint().height());
}

void CopyableTable::addCell(QTableWidgetItem* item, QTextStream& stream, QString separator) {
    if (item == nullptr) {
        stream << separator;
        return;
    }
    // Splits on spaces and drops empty parts, so "1.5  mV" gives "1.5" and "mV". A part that
    // parses in the C locale is written back as a double in the stream's locale: "1.5" becomes
    // "1,5" under a German system locale. Output keeps the stream's default six significant
    // digits, so "1.23456789" becomes "1.23457".
    const QStringList parts = item->text().split(' ', Qt::SkipEmptyParts);
    // Empty or all-space text writes only the separator, keeping the columns aligned.
    if (parts.isEmpty()) {
        stream << separator;
        return;
    }
    const QLocale c = QLocale::c();
    for (int i = 0; i < parts.size(); ++i) {
        bool isNumber = false;
        const double number = c.toDouble(parts.at(i), &isNumber);
        if (isNumber) {
            stream << number;
        } else {
            stream << parts.at(i);
        }
        stream << (i + 1 < parts.size() ? QString(" ") : separator);
    }
}

void CopyableTable::copySelection() {
    const QList<QTableWidgetSelectionRange> ranges = selectedRanges();
    if (ranges.isEmpty()) {
        return;
    }
    // Only the first range is copied; further ranges of a multi-selection are left out.
    const QTableWidgetSelectionRange range = ranges.first();
    QString text;
    QTextStream stream(&text);
    stream.setLocale(QLocale::system());
    for (int row = range.topRow(); row <= range.bottomRow(); ++row) {
        // Every column but the rightmost ends in a tab; the rightmost ends the row with a newline.
        for (int column = range.leftColumn(); column < range.rightColumn(); ++column) {
            addCell(item(row, column), stream, "\t");
        }
        addCell(item(row, range.rightColumn()), stream, "\n");
    }
    stream.flush();
    QApplication::clipboard()->setText(text);
}
