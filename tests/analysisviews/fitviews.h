#ifndef FITVIEWS_H
#define FITVIEWS_H

#include "analysisplot.h"
#include "copyabletable.h"
#include "formulawidget.h"
#include "qstringprinter.h"

#include <qwt_plot_curve.h>

#include <QLayout>
#include <QSignalSpy>
#include <QVBoxLayout>

// A fitting view with the base's members in reach of the tests.
template <class View>
class Exposed : public View {
public:
    using View::View;
    using View::boltzmannFitAction;
    using View::csvSeparator;
    using View::dataColumns;
    using View::dataRows;
    using View::dataTable;
    using View::fitRows;
    using View::fitTable;
    using View::formulaLayout;
    using View::formulaSpacer;
    using View::gaussianFitAction;
    using View::linearFitAction;
};

// The curves (not histograms) attached to a plot, in the order attached.
inline QList<QwtPlotCurve*> plotCurves(QwtPlot* plot) {
    QList<QwtPlotCurve*> curves;
    for (QwtPlotItem* item : plot->itemList(QwtPlotItem::Rtti_PlotCurve)) {
        curves << static_cast<QwtPlotCurve*>(item);
    }
    return curves;
}

// Formula widgets shown, in layout order.
inline int formulaCount(QVBoxLayout* layout) {
    int count = 0;
    for (int i = 0; i < layout->count(); ++i) {
        count += qobject_cast<FormulaWidget*>(layout->itemAt(i)->widget()) != nullptr ? 1 : 0;
    }
    return count;
}

inline QString cell(QTableWidget* table, int row, int column) {
    QTableWidgetItem* item = table->item(row, column);
    return item != nullptr ? item->text() : QString();
}

// Fits answer from their own threads: waits, serving queued signals, for count signals in all.
inline bool waitForSignals(QSignalSpy& spy, int count) {
    while (spy.count() < count) {
        if (!spy.wait(10000)) {
            return false;
        }
    }
    return true;
}

#endif
