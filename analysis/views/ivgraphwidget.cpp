/*
 * Plots current against voltage, one series per run. onResult arms a 500 ms single-shot timer, so
 * a burst of notices leads to one pull. onUpdatePlot then pulls the result, opens a series when a
 * run has started or none is open, rescales the currents and replaces the last series' points, and
 * it appends only the new rows to the data table. curves holds data series and fit curves alike,
 * and the parallel dataSeries flags mark which entries are data. Linear and Boltzmann fits of the
 * last series run in their fitters' threads and come back through FitHandoff to onFitted and then
 * showFit.
 */
#include "ivgraphwidget.h"

#include "analysisplot.h"
#include "boltzmannsigmoiddatafitter.h"
#include "copyabletable.h"
#include "curve.h"
#include "fitdisplay.h"
#include "fittexts.h"
#include "ivpointseries.h"
#include "ivseries.h"
#include "lineardatafitter.h"

#include <qwt_plot_legenditem.h>
#include <qwt_symbol.h>

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QTextStream>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const CurveType_t seriesCurveType = 6;
const CurveType_t ivFitCurveType = 0;
// A straight line needs only its two end points; the sigmoid curve is drawn with 50.
const int linearFitPoints = 2;
const int boltzmannFitPoints = 50;
// Shortest time between two plot updates, since the timer is only started when it is idle.
const int updateIntervalMs = 500;

// The tooltip explains the four entries of the current-value combo, in the same order.
QLabel* makeHelpIcon() {
    auto* help = new QLabel;
    help->setFixedSize(26, 26);
    help->setPixmap(QPixmap(QStringLiteral(":/imgs/help icon.png"))
                        .scaled(24, 24, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    help->setToolTip(QStringLiteral(
        "Average value: the current coordinate corresponds to the average value\n"
        "Maximum value: the current coordinate corresponds to the highest value\n"
        "Minimum value: the current coordinate corresponds to the lowest value\n"
        "Peak value: the current coordinate corresponds to the most distant value (either above or below) from the "
        "current baseline"));
    return help;
}

// The table owns each item it is given by setItem.
QTableWidgetItem* tableText(const QString& text) {
    return new QTableWidgetItem(text);
}

} // namespace

IvGraphWidget::IvGraphWidget(unsigned int channels, QWidget* parent) :
    AnalysisWidget(parent) {
    analysisTitle = QStringLiteral("I/V Graph");
    setWindowTitle(analysisTitle);

    mainLayout->setSpacing(0);
    toolBar->show();
    channelAction->setVisible(channels > 1);
    for (QAction* action : {viewDataAction, exportAction, exportSeparator, linearFitAction, boltzmannFitAction,
                            viewFormulaeAction, viewFitValuesAction, fitSeparator}) {
        action->setVisible(true);
    }
    // The lab-book and Gaussian entries are hidden, and their slots do nothing.
    labbookAction->setVisible(false);
    gaussianFitAction->setVisible(false);
    addChannels(channels);

    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    newDataCombo = new QComboBox;
    // Index 0 is Replace and index 1 is Append; the index goes to planSeriesOpening unchanged.
    newDataCombo->addItems({QStringLiteral("Replace"), QStringLiteral("Append")});
    currentValueCombo = new QComboBox;
    currentValueCombo->addItems({QStringLiteral("Average value"), QStringLiteral("Maximum value"),
                                 QStringLiteral("Minimum value"), QStringLiteral("Peak value")});
    row->addWidget(new QLabel(QStringLiteral("New data:")));
    row->addWidget(newDataCombo);
    row->addWidget(new QLabel(QStringLiteral("Current value:")));
    row->addWidget(currentValueCombo);
    row->addWidget(makeHelpIcon());
    row->addStretch(1);
    mainLayout->addLayout(row);

    plot = new AnalysisPlot(nullptr, QString(), QString());
    mainLayout->addWidget(plot);

    // The legend is drawn inside the plot on a grey background with alpha 200 of 255, one entry
    // per line.
    legend = new QwtPlotLegendItem;
    legend->setTextPen(QPen(Qt::white));
    legend->setBorderPen(QPen(Qt::white));
    QColor background(Qt::gray);
    background.setAlpha(200);
    legend->setBackgroundBrush(QBrush(background, Qt::SolidPattern));
    legend->setMaxColumns(1);
    legend->setBorderRadius(8);
    legend->setMargin(4);
    legend->setSpacing(2);
    legend->setItemMargin(0);
    legend->attach(plot);

    // Single-shot, and started only when it is idle, so at most one update happens per interval
    // and it always pulls the newest points at the timeout.
    replotTimer = new QTimer(this);
    replotTimer->setSingleShot(true);
    replotTimer->setInterval(updateIntervalMs);
    connect(replotTimer, &QTimer::timeout, this, &IvGraphWidget::onUpdatePlot);

    linearFitter = new LinearDataFitter;
    boltzmannFitter = new BoltzmannSigmoidDataFitter;
    // Both handoffs deliver to the overloads of onFitted on this widget's thread.
    linearHandoff = std::make_unique<FitHandoff<LinearFitModel>>(linearFitter, this,
                                                                 [this](LinearFitModel model) { onFitted(model); });
    boltzmannHandoff = std::make_unique<FitHandoff<BoltzmannSigmoidFitModel>>(
        boltzmannFitter, this, [this](BoltzmannSigmoidFitModel model) { onFitted(model); });
}

IvGraphWidget::~IvGraphWidget() {
    // Both runs must have ended before their fitters are deleted and the curves whose data they
    // read go.
    linearHandoff->settle();
    boltzmannHandoff->settle();
    delete linearFitter;
    delete boltzmannFitter;
    clearCurves();
    clearFormulae();
}

void IvGraphWidget::setResultSource(ResultSource source) {
    resultSource = std::move(source);
}

QComboBox* IvGraphWidget::currentValueBox() const {
    return currentValueCombo;
}

void IvGraphWidget::clearCurves() {
    for (Curve* curve : curves) {
        curve->detach();
        delete curve;
    }
    curves.clear();
    // dataSeries is cleared together with curves so the two stay index for index.
    dataSeries.clear();
}

int IvGraphWidget::lastDataCurve() const {
    // With curves [data, linear fit, data, sigmoid fit] the flags are [true, false, true, false]
    // and this gives 2. With no data series it gives 0, so callers check that curves is not empty
    // first.
    const int last = dataSeries.lastIndexOf(true);
    return last < 0 ? 0 : last;
}

QString IvGraphWidget::lastSeriesTitle() const {
    return curves.isEmpty() ? QString() : curves.at(lastDataCurve())->title().text();
}

void IvGraphWidget::onAnalyzing(bool flag) {
    AnalysisWidget::onAnalyzing(flag);
    if (flag) {
        // Only the start of a run sets the flag; the next timer update opens the series.
        newSeries = true;
    }
}

void IvGraphWidget::onResult() {
    showOnFirstResult();
    if (!replotTimer->isActive()) {
        replotTimer->start();
    }
}

void IvGraphWidget::onUpdatePlot() {
    if (!resultSource) {
        return;
    }
    IvGraphResult_t result = resultSource();
    resultChannel = channelCombo->currentIndex() < 0 ? 0 : channelCombo->currentIndex();
    // Points that arrive before any series is open (no run start seen) open one themselves.
    if (newSeries || !dataSeries.contains(true)) {
        openSeries(result);
    }
    // Points come in the result's current scale. When currentRescaleFactor gives anything other
    // than 1, the currents are multiplied by it so all series share the reference units taken at
    // opening. Voltages are left as they are.
    const double factor = currentRescaleFactor(result.currentScale, currentScale);
    if (factor != 1.0) {
        for (QPointF& p : result.points) {
            p.ry() *= factor;
        }
    }
    Curve* series = curves.at(lastDataCurve());
    // The whole series is replaced by the points of this result; points are not added to the
    // earlier ones.
    series->setData(new IvPointSeries(std::move(result.points)));
    plot->replot();
    writeTableRows(series);
}

void IvGraphWidget::openSeries(const IvGraphResult_t& result) {
    // A new series makes both fits available again, since showFit disables each one after its
    // answer.
    linearFitAction->setEnabled(true);
    boltzmannFitAction->setEnabled(true);
    const QString& voltageUnit = result.voltageUnit;
    const QString& currentUnit = result.currentUnit;
    const IvSeriesOpening plan = planSeriesOpening(newDataCombo->currentIndex(), curves.size(), recording, seriesName);
    // Only a series that takes the reference sets the scales and axis units; later series are
    // rescaled to them.
    if (plan.takeReference) {
        voltageScale = result.voltageScale;
        currentScale = result.currentScale;
        plot->setXUnit(voltageUnit);
        plot->setYUnit(currentUnit);
    }
    if (plan.clearTable) {
        // Every cell goes, also those of earlier series longer than the last one.
        dataRows = dataTable->rowCount();
        dataColumns = dataTable->columnCount();
        clearDataTable();
    }
    if (plan.clearCurves) {
        clearCurves();
        clearFormulae();
    }
    // A kept curve is reused, and the header cells below then take that last curve's title.
    if (!plan.keepLoneCurve) {
        auto* curve = new Curve(seriesCurveType, 1.0);
        curves.append(curve);
        dataSeries.append(true);
        curve->attach(plot);
        if (!plan.colorName.isEmpty()) {
            curve->setColor(QColor(plan.colorName));
        }
        curve->setTitle(plan.title);
        // Thousands of points are drawn as one cached symbol image each, not painted anew.
        const_cast<QwtSymbol*>(curve->symbol())->setCachePolicy(QwtSymbol::Cache);
    }
    // Each series takes the two columns after the previous dataColumns, voltage first and then
    // current; row 0 holds their headers.
    dataColumns += 2;
    if (dataTable->columnCount() < dataColumns) {
        dataTable->setColumnCount(dataColumns);
    }
    const QString title = curves.last()->title().text();
    dataTable->setItem(0, dataColumns - 2, tableText(title + " [" + voltageUnit + "]"));
    dataTable->setItem(0, dataColumns - 1, tableText(title + " [" + currentUnit + "]"));
    // The next writeTableRows starts at row 1, the first point of this series.
    dataRows = 1;
    newSeries = false;
}

// Row r holds sample r - 1, below the header in row 0. Starting with dataRows 1, an update with 3
// points writes rows 1 to 3 and leaves dataRows at 4; a later update with 5 points writes only
// rows 4 and 5.
void IvGraphWidget::writeTableRows(const Curve* series) {
    const int points = static_cast<int>(series->dataSize());
    if (dataTable->rowCount() <= points) {
        dataTable->setRowCount(points + 1);
    }
    // Rows written by earlier updates stay as they are.
    for (int row = dataRows; row <= points; ++row) {
        const QPointF p = series->sample(static_cast<size_t>(row - 1));
        dataTable->setItem(row, dataColumns - 2, tableText(QStringLiteral("%1").arg(p.x(), 0, 'g', 6)));
        dataTable->setItem(row, dataColumns - 1, tableText(QStringLiteral("%1").arg(p.y(), 0, 'g', 6)));
    }
    dataRows = std::max(dataRows, points + 1);
}

void IvGraphWidget::onLinearFit() {
    startFit(linearFitter, *linearHandoff, linearFitRunning);
}

void IvGraphWidget::onBoltzmannSigmoidFit() {
    startFit(boltzmannFitter, *boltzmannHandoff, boltzmannFitRunning);
}

template <typename Model>
void IvGraphWidget::startFit(DataFitter* fitter, FitHandoff<Model>& handoff, bool& fitRunning) {
    // A fitter reads its data unlocked while it runs: a click before its answer is ignored.
    if (fitRunning || curves.isEmpty()) {
        return;
    }
    Curve* series = curves.at(lastDataCurve());
    if (series->dataSize() == 0) {
        return;
    }
    handoff.settle();
    fitter->setData(series->data());
    fitRunning = true;
    fitter->fit();
}

// The fit curve is flagged false in dataSeries, so lastDataCurve skips it. It takes the colour of
// the last data series and keeps its own when there is none.
void IvGraphWidget::addFitCurve(const QString& title, const QVector<double>& x, const QVector<double>& y) {
    const QColor seriesColor = curves.isEmpty() ? QColor() : curves.at(lastDataCurve())->getColor();
    auto* curve = new Curve(ivFitCurveType, 1.0);
    curves.append(curve);
    dataSeries.append(false);
    curve->attach(plot);
    curve->setTitle(title);
    if (seriesColor.isValid()) {
        curve->setColor(seriesColor);
    }
    curve->setSamples(x, y);
}

void IvGraphWidget::onFitted(LinearFitModel model) {
    // The flag is cleared and the handoff settled before the fitter evaluates the model. The
    // values are written with the reference scales taken when the series opened.
    linearFitRunning = false;
    linearHandoff->settle();
    const QString series = lastSeriesTitle();
    showFit(model, {linearFitter, linearFitAction, QStringLiteral(", lin"), linearFitPoints},
            linearFitText(series, model, {voltageScale, currentScale}),
            {QStringLiteral("slope"), QStringLiteral("offset")}, {model.slope, model.offset});
}

void IvGraphWidget::onFitted(BoltzmannSigmoidFitModel model) {
    boltzmannFitRunning = false;
    boltzmannHandoff->settle();
    const QString series = lastSeriesTitle();
    showFit(model, {boltzmannFitter, boltzmannFitAction, QStringLiteral(", sig"), boltzmannFitPoints},
            boltzmannFitText(series, model, {voltageScale, currentScale}),
            {QStringLiteral("min activation"), QStringLiteral("max activation"),
             QStringLiteral("half activation voltage"), QStringLiteral("inverse slope")},
            {model.minActivation, model.maxActivation, model.halfActivationVoltage, model.inverseSlope});
}

void IvGraphWidget::showFit(const IFitModel& model, const FitKind& kind, const QString& text,
                            const QStringList& parameterNames, const QVector<double>& values) {
    // The fit is named after the last data series' title plus ", lin" or ", sig"; the curve, the
    // formula and the table rows all use that name.
    const QString name = lastSeriesTitle() + kind.suffix;
    QVector<double> x;
    QVector<double> y;
    kind.fitter->evaluateLinearly(model, kind.points, x, y);
    addFitCurve(name, x, y);
    kind.action->setEnabled(false);
    emit fitPerformed(text);
    plot->replot();
    insertFormula(formulaLayout, formulaSpacer, model.toFormula(name));
    addFitValueRows(fitTable, fitRows, name, parameterNames, values);
}

// First comes a row of curve titles, each spanning two columns, then a row of axis units per
// curve, then rows up to the longest curve, with empty cells below shorter ones. Fit curves are
// written like data series.
QString IvGraphWidget::getCsvData() {
    const QString& s = csvSeparator;
    QString text;
    QTextStream stream(&text);
    stream.setLocale(csvStreamLocale());
    stream << "Channel:" << s << resultChannel + 1 << "\n";
    size_t rows = 0;
    for (const Curve* curve : curves) {
        stream << curve->title().text() << s << s;
        rows = std::max(rows, curve->dataSize());
    }
    stream << "\n";
    for (int i = 0; i < curves.size(); ++i) {
        stream << "Voltage " << plot->getXUnit() << s << "Current " << plot->getYUnit() << s;
    }
    stream << "\n";
    for (size_t row = 0; row < rows; ++row) {
        for (const Curve* curve : curves) {
            if (row < curve->dataSize()) {
                const QPointF p = curve->sample(row);
                stream << p.x() << s << p.y() << s;
            } else {
                stream << s << s;
            }
        }
        stream << "\n";
    }
    stream.flush();
    return text;
}

// Both slots stay empty because their actions are hidden in the constructor.
void IvGraphWidget::onStoreEstimationToLabbook() {}

void IvGraphWidget::onGaussianFit() {}
