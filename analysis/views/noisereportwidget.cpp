/*
 * A dock widget that reports the average and RMS of each voltage and current channel in a
 * two-column table. Voltage channels fill the first rows and current channels follow. The table is
 * built by init, which must run before results are shown; until then onResult does nothing. Each
 * result overwrites the stored measurements that it covers and refreshes their cells. The CSV
 * export writes only the first channel of each kind.
 */
#include "noisereportwidget.h"

#include "copyabletable.h"
#include "csvlocale.h"
#include "measurementtext.h"

#include <QAction>
#include <QFrame>
#include <QHeaderView>
#include <QTextStream>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace {

const double notANumber = std::numeric_limits<double>::quiet_NaN();
// Rows kept visible without scrolling: four voltage plus four current channels.
constexpr int RowsAlwaysInSight = 8;

// The first entry, or a NaN in the base unit when the device has no channel of that kind.
dvkCommLib::Measurement firstOr(const QVector<dvkCommLib::Measurement>& values, const char* unit) {
    return values.isEmpty() ? dvkCommLib::Measurement{notANumber, dvkCommLib::UnitPfxNone, unit} : values.first();
}

} // namespace

NoiseReportWidget::NoiseReportWidget(QWidget* parent) :
    AnalysisWidget(parent) {
    analysisTitle = QStringLiteral("Noise Report");
    setWindowTitle(analysisTitle);
    toolBar->show();
    // Only export stays: this view has no channel choice, no data view, no fits and no labbook
    // entry.
    for (QAction* action : {channelAction, viewDataAction, labbookAction, linearFitAction, boltzmannFitAction,
                            gaussianFitAction, viewFormulaeAction, viewFitValuesAction, fitSeparator}) {
        action->setVisible(false);
    }
    exportAction->setVisible(true);
    exportSeparator->setVisible(true);
    // Keeps the frame from growing taller than its contents.
    mainFrame->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Maximum);
}

void NoiseReportWidget::init(int nV, int nI) {
    // Negative counts become zero channels.
    voltageChannels = std::max(nV, 0);
    currentChannels = std::max(nI, 0);
    resultTable = new CopyableTable;
    // Events of this widget pass through the table first.
    installEventFilter(resultTable);
    // For example, nV = 2 and nI = 3 give 5 rows: "V Ch. 1", "V Ch. 2", then "C Ch. 1" to "C Ch.
    // 3".
    resultTable->setRowCount(voltageChannels + currentChannels);
    resultTable->setColumnCount(2);
    // Asks for the height of all its rows, so the dock shows every channel when it has room.
    resultTable->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    mainLayout->addWidget(resultTable);

    // NaN marks a channel with no result yet; it shows as "-" once formatted, and an export before
    // any result writes these.
    voltageAverages.fill({notANumber, dvkCommLib::UnitPfxNone, "V"}, voltageChannels);
    voltageRmsValues = voltageAverages;
    currentAverages.fill({notANumber, dvkCommLib::UnitPfxNone, "A"}, currentChannels);
    currentRmsValues = currentAverages;

    resultTable->setHorizontalHeaderLabels({QStringLiteral("Average"), QStringLiteral("RMS")});
    QStringList rowNames;
    for (int channel = 1; channel <= voltageChannels; ++channel) {
        rowNames << QStringLiteral("V Ch. %1").arg(channel);
    }
    for (int channel = 1; channel <= currentChannels; ++channel) {
        rowNames << QStringLiteral("C Ch. %1").arg(channel);
    }
    resultTable->setVerticalHeaderLabels(rowNames);
    for (int row = 0; row < resultTable->rowCount(); ++row) {
        for (int column = 0; column < 2; ++column) {
            // Every cell gets an item now, so showRow can set text through item() without a null
            // check.
            resultTable->setItem(row, column, new QTableWidgetItem(QString()));
        }
    }
    // The view shares a narrow column with other docks: up to four channels of each kind keep
    // their rows in sight there; more scroll, so the window still fits a screen. Each column
    // is as wide as its values, not wider.
    resultTable->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    const QHeaderView* rows = resultTable->verticalHeader();
    // For example, 5 rows keep all 5 in sight, while 10 rows keep the first 8 and the rest scroll.
    const int keptRows = std::min(resultTable->rowCount(), RowsAlwaysInSight);
    // The distance from the top of row 0 to the bottom of the last kept row. With no rows there is
    // no row -1 to read, so the height is 0.
    const int keptHeight = keptRows == 0 ? 0 : rows->sectionViewportPosition(keptRows - 1) +
                                                    rows->sectionSize(keptRows - 1) - rows->sectionViewportPosition(0);
    // The header and the frame on both sides are added, so the kept rows are not clipped.
    resultTable->setMinimumHeight(resultTable->horizontalHeader()->sizeHint().height() + keptHeight +
                                  2 * resultTable->frameWidth());
}

void NoiseReportWidget::onResult(NoiseReportResult_t res) {
    if (resultTable == nullptr) {
        return;
    }
    // A result shorter than the table (another channel count) fills what it has.
    const int voltages = std::min({voltageChannels, static_cast<int>(res.voltageMeans.size()),
                                   static_cast<int>(res.voltageStds.size())});
    for (int k = 0; k < voltages; ++k) {
        voltageAverages[k] = res.voltageMeans[k];
        voltageRmsValues[k] = res.voltageStds[k];
        showRow(k, voltageAverages[k], voltageRmsValues[k]);
    }
    const int currents = std::min({currentChannels, static_cast<int>(res.currentMeans.size()),
                                   static_cast<int>(res.currentStds.size())});
    for (int k = 0; k < currents; ++k) {
        currentAverages[k] = res.currentMeans[k];
        currentRmsValues[k] = res.currentStds[k];
        // Current rows sit after all the voltage rows.
        showRow(voltageChannels + k, currentAverages[k], currentRmsValues[k]);
    }
    showOnFirstResult();
}

void NoiseReportWidget::showRow(int row, const dvkCommLib::Measurement& average, const dvkCommLib::Measurement& rms) {
    resultTable->item(row, 0)->setText(measurementText(average));
    resultTable->item(row, 1)->setText(measurementText(rms));
}

QString NoiseReportWidget::getCsvData() {
    // Each column pair uses the first channel of its kind; a device without that kind exports NaN
    // in the base unit.
    const dvkCommLib::Measurement va = firstOr(voltageAverages, "V");
    const dvkCommLib::Measurement vr = firstOr(voltageRmsValues, "V");
    const dvkCommLib::Measurement ia = firstOr(currentAverages, "A");
    const dvkCommLib::Measurement ir = firstOr(currentRmsValues, "A");
    const QString& s = csvSeparator;
    QString text;
    QTextStream stream(&text);
    // The locale decides how the numbers are written in the CSV.
    stream.setLocale(csvStreamLocale());
    // The channel is always 1, matching the first-entry choice above.
    stream << "Channel:" << s << 1 << "\n";
    stream << "Vmean [" << unitText(va) << "]" << s << "Vrms [" << unitText(vr) << "]" << s << "Imean ["
           << unitText(ia) << "]" << s << "Irms [" << unitText(ir) << "]\n";
    stream << CsvNumber{va.value} << s << CsvNumber{vr.value} << s << CsvNumber{ia.value} << s << CsvNumber{ir.value}
           << "\n";
    stream.flush();
    return text;
}

// The labbook action is hidden in this view.
void NoiseReportWidget::onStoreEstimationToLabbook() {}

void NoiseReportWidget::onLinearFit() {}

void NoiseReportWidget::onBoltzmannSigmoidFit() {}

void NoiseReportWidget::onGaussianFit() {}
