#include "fitdisplay.h"

#include "fitvaluetext.h"
#include "formulawidget.h"

#include <QEvent>
#include <QPainter>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Space above and left of the formula, and the band at the top where the engine leaves its
// misplaced fraction bars. The engine's glyphs reach up to half a line above the size it
// reports, so the margin keeps them inside the widget.
const int formulaLeft = 14;
const int formulaTop = 16;
const int strayBarBand = 3;
// The formulas are light grey: a dark plate behind each keeps them readable on any palette.
const QColor plateColor(48, 52, 58);
const int plateRadius = 6;

// Paints a formula widget's text itself, below the margin and clipped under the stray band.
class FormulaRoom : public QObject {
public:
    explicit FormulaRoom(QObject* parent) : QObject(parent) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint) {
            return false;
        }
        auto* formula = static_cast<FormulaWidget*>(watched);
        const QwtText text = formula->text();
        QPainter painter(formula);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(plateColor);
        painter.drawRoundedRect(QRectF(formula->rect()).adjusted(1, strayBarBand + 1, -1, -1), plateRadius, plateRadius);
        painter.setClipRect(formula->rect().adjusted(0, strayBarBand + 2, 0, 0));
        text.draw(&painter, QRectF(QPointF(formulaLeft, formulaTop), text.textSize(text.font())));
        return true;
    }
};

} // namespace

void insertFormula(QVBoxLayout* layout, QWidget* spacer, FormulaWidget* formula) {
    const QSize hint = formula->sizeHint();
    formula->setMinimumSize(hint.width() + 2 * formulaLeft, hint.height() + 2 * formulaTop);
    formula->setMaximumWidth(hint.width() + 2 * formulaLeft);
    formula->installEventFilter(new FormulaRoom(formula));
    layout->insertWidget(layout->indexOf(spacer), formula);
}

void addFitValueRows(QTableWidget* table, int& fitRows, const QString& fitName, const QStringList& parameterNames,
                     const QVector<double>& values) {
    if (table->rowCount() <= fitRows + 1) {
        table->setRowCount(fitRows + 2);
    }
    for (int i = 0; i < parameterNames.size(); ++i) {
        table->setItem(fitRows, i + 1, new QTableWidgetItem(parameterNames.at(i)));
    }
    fitRows++;
    table->setItem(fitRows, 0, new QTableWidgetItem(fitName));
    for (int i = 0; i < values.size(); ++i) {
        table->setItem(fitRows, i + 1, new QTableWidgetItem(fitTableNumber(values.at(i))));
    }
    fitRows++;
}
