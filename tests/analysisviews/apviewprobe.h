/*
 * Lets tests read back what an AP view displays without reaching into its private members. The
 * constructor finds the view's first grid layout and its first AnalysisPlot once. Every later
 * query goes through those two pointers, so they must be non-null before any method is used. Cell
 * lookups go through the grid, and curve and marker lookups filter the plot's item list by Qwt's
 * runtime type.
 */
#ifndef APVIEWPROBE_H
#define APVIEWPROBE_H

#include "analysisplot.h"
#include "curve.h"

#include <qwt_plot_marker.h>
#include <qwt_symbol.h>
#include <qwt_text.h>

#include <QGridLayout>
#include <QLabel>
#include <QList>
#include <QWidget>

// Reads what an AP view shows: its control grid, its plot and the items on it.
class ApViewProbe {
public:
    explicit ApViewProbe(QWidget& view) :
        grid(view.findChild<QGridLayout*>()),
        plot(view.findChild<AnalysisPlot*>()) {}

    template <class T>
    T* at(int row, int column) const {
        QLayoutItem* item = grid->itemAtPosition(row, column);
        // A null pointer comes back both for an empty cell and for a widget of another type,
        // because qobject_cast yields null on a type mismatch.
        return item == nullptr ? nullptr : qobject_cast<T*>(item->widget());
    }
    QString text(int row, int column) const {
        // The caller must point at a cell that holds a QLabel.
        return at<QLabel>(row, column)->text();
    }

    QList<Curve*> curves() const {
        QList<Curve*> list;
        // Every plot curve is cast to Curve, so this relies on the view attaching only Curve
        // objects as curves.
        for (QwtPlotItem* item : plot->itemList(QwtPlotItem::Rtti_PlotCurve)) {
            list << static_cast<Curve*>(item);
        }
        return list;
    }
    // This keeps the plot's attachment order and drops curves that have been hidden with
    // setVisible(false).
    QList<Curve*> visibleCurves() const {
        QList<Curve*> list;
        for (Curve* curve : curves()) {
            if (curve->isVisible()) {
                list << curve;
            }
        }
        return list;
    }
    // The red ring on the threshold step's maximum, if any.
    QwtPlotMarker* ring() const {
        // The first marker that carries a symbol is taken as the ring. Label-only line markers
        // have no symbol, so they are skipped.
        for (QwtPlotItem* item : plot->itemList(QwtPlotItem::Rtti_PlotMarker)) {
            auto* marker = static_cast<QwtPlotMarker*>(item);
            if (marker->symbol() != nullptr) {
                return marker;
            }
        }
        return nullptr;
    }
    QwtPlotMarker* line(const QString& label) const {
        // This matches exactly on the marker's label text and returns the first match, or null.
        for (QwtPlotItem* item : plot->itemList(QwtPlotItem::Rtti_PlotMarker)) {
            auto* marker = static_cast<QwtPlotMarker*>(item);
            if (marker->label().text() == label) {
                return marker;
            }
        }
        return nullptr;
    }

    QGridLayout* grid;
    AnalysisPlot* plot;
};

#endif
