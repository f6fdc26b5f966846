/*
 * Builds the pieces shared by both AP views: the fixed-scale plot, the labelled threshold lines, a
 * control panel to the left of the plot, and three-column grid rows inside it.
 */
#include "apviewparts.h"

#include "analysisplot.h"

#include <qwt_plot_marker.h>
#include <qwt_text.h>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QWidget>

AnalysisPlot* makeApPlot() {
    // Created without a parent; addControlPanel later places it in the view's layout.
    auto* plot = new AnalysisPlot(nullptr, QString(), QString());
    plot->setXUnit(QStringLiteral("s"));
    plot->setYUnit(QStringLiteral("mV"));
    plot->setAxisScale(QwtPlot::yLeft, -150.0, 100.0);
    plot->replot();
    return plot;
}

QwtPlotMarker* makeThresholdLine(const QString& label, double y, Qt::Alignment labelAlignment) {
    auto* line = new QwtPlotMarker;
    line->setLineStyle(QwtPlotMarker::HLine);
    line->setLinePen(QColor(QStringLiteral("darkgray")), 2, Qt::DotLine);
    line->setYValue(y);
    QwtText text(label);
    text.setColor(QColor(QStringLiteral("#333333")));
    text.setBorderPen(QPen(Qt::NoPen));
    // Background alpha 50 of 255 keeps the plot visible behind the label.
    QColor background(QStringLiteral("#333333"));
    background.setAlpha(50);
    text.setBackgroundBrush(QBrush(background, Qt::SolidPattern));
    line->setLabel(text);
    line->setLabelAlignment(labelAlignment);
    return line;
}

QGridLayout* addControlPanel(QVBoxLayout* mainLayout, QWidget* plot) {
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(1);
    auto* panel = new QWidget;
    // With Maximum horizontally the panel grows no wider than its hint, leaving the rest to the
    // plot.
    panel->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Expanding);
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(2, 0, 2, 0);
    grid->setSpacing(3);
    // Columns share spare width 4 : 2 : 1 for label, control and unit.
    grid->setColumnStretch(0, 4);
    grid->setColumnStretch(1, 2);
    grid->setColumnStretch(2, 1);
    row->addWidget(panel);
    row->addWidget(plot);
    mainLayout->addLayout(row);
    return grid;
}

void addControlRow(QGridLayout* grid, int row, QWidget* label, QWidget* control, QWidget* unit) {
    grid->addWidget(label, row, 0, Qt::AlignRight);
    grid->addWidget(control, row, 1, Qt::AlignRight);
    if (unit != nullptr) {
        grid->addWidget(unit, row, 2, Qt::AlignLeft);
    }
}
