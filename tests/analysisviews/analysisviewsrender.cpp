// Draws the analysis views with results, and the export dialog, to PNG files for a person to
// look at: analysisviews_render [folder] (default /tmp).
#include "analysisexportdialog.h"
#include "controlsstatus.h"
#include "membranetestwidget.h"
#include "noisereportwidget.h"
#include "resistanceestimationwidget.h"
#include "spectrumwidget.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>

#include <cmath>
#include <cstdio>

namespace {

// The window is shown and events are processed five times so that layout and painting finish
// before grab; a failed save is only reported on stderr.
void save(QWidget& widget, const QSize& size, const QString& path) {
    widget.resize(size);
    widget.show();
    for (int i = 0; i < 5; ++i) {
        QApplication::processEvents();
    }
    if (!widget.grab().save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    }
}

// Builds a made-up spectrum of 2049 points from 0 to 10000 Hz (20000 * 2048 / 4096), with a ripple
// on two falling curves and zeros at 0 Hz.
SpectrumResult_t spectrum() {
    const int n = 4096;
    SpectrumResult_t r;
    for (int i = 0; i <= n / 2; ++i) {
        const double f = 20000.0 * i / n;
        const double wiggle = 1.0 + 0.3 * std::sin(i * 0.7) * std::sin(i * 0.13);
        r.frequencies.push_back(f);
        r.currentSpectrum.push_back(i == 0 ? 0.0 : wiggle * 0.04 / (1.0 + f / 200.0) + 0.002);
        r.voltageSpectrum.push_back(i == 0 ? 0.0 : wiggle * 3e-4 / (1.0 + f / 800.0));
    }
    r.currentUnitText = "pA";
    r.voltageUnitText = "mV";
    return r;
}

} // namespace

// The only argument is the output folder, which is created when missing.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp");
    QDir().mkpath(folder);

    NoiseReportWidget noise;
    noise.init(4, 4);
    NoiseReportResult_t noiseResult;
    for (int k = 0; k < 4; ++k) {
        noiseResult.voltageMeans.push_back({12.3 + k, 4, "V"});
        noiseResult.voltageStds.push_back({0.21 * (k + 1), 4, "V"});
        // Channel 2 gets a NaN mean so the picture shows how a missing value is drawn.
        noiseResult.currentMeans.push_back({k == 2 ? std::nan("") : -35.5 * (k + 1), 1, "A"});
        noiseResult.currentStds.push_back({1.8 + k, 1, "A"});
    }
    noise.onResult(noiseResult);
    save(noise, QSize(320, 360), folder + "/noise_report.png");

    SpectrumWidget spectrumView(4);
    spectrumView.showResult(spectrum());
    save(spectrumView, QSize(640, 520), folder + "/spectrum.png");

    ResistanceEstimationWidget resistance(2);
    resistance.onResult(2.5e9);
    save(resistance, QSize(300, 160), folder + "/resistance_estimation.png");

    ControlsStatus status;
    status.vcCurrentRange = {-2, 2, 0.001, 2, "A"};
    status.nominalSamplingRate = {20, 6, "Hz"};
    MembraneTestWidget membrane(2);
    membrane.setControlsStatus(&status);
    // Every channel gets the same fixed set of compensation answers.
    membrane.setCompensationQuery([](int) { return CompensationAnswers{false, false, false, true, false}; });
    membrane.onResult({1e8, 5e6, 9.5e7, 3.2e-12});
    save(membrane, QSize(340, 330), folder + "/membrane_test_cell_attached.png");
    // The second membrane picture is taken after the last combo box is set to index 1 and a new
    // result is given.
    membrane.findChildren<QComboBox*>().last()->setCurrentIndex(1);
    membrane.onResult({350e6, 12.4e6, 337e6, 1.1e-12});
    save(membrane, QSize(340, 330), folder + "/membrane_test_whole_cell.png");

    AnalysisExportDialog dialog;
    save(dialog, dialog.sizeHint(), folder + "/export_dialog.png");
    return 0;
}
