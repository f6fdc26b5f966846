/*
 * SoakRun is a step machine run by a 50 ms timer. Each poll first closes any modal dialog, then
 * checks the current step's deadline, then calls that step's handler. The handlers find widgets by
 * object name or tooltip and click them as a user would. A handler that finds its widgets not
 * ready returns false, so the same step is tried again on the next tick until its deadline.
 * Recording has no deadline: it ends once `seconds` have passed on recordClock, after a screenshot
 * and a log of the views two seconds before the end. Failures are counted and the run goes on,
 * except a missed deadline, which closes the window; exitCode is 0 only when Done was reached with
 * no failure.
 */
#include "soakrun.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDockWidget>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTableWidget>

#include <chrono>

#include "latencyprobe.h"
#include "mainwindow.h"
#include "protocoldockwidget.h"
#include "protocollist.h"
#include "protocolwidget.h"
#include "soakprotocol.h"

namespace {

// How often poll runs.
constexpr int TickMs = 50;
// Each step gets 20 s from the moment next() enters it.
constexpr int StepDeadlineMs = 20000;
// The wait after stop before disconnecting.
constexpr int SettleMs = 1500;

// The system's monotonic clock, which the memory sampler reads too.
long long monotonicMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The label texts of a view, in widget order, for the log.
QString labelTexts(const QWidget* view) {
    QStringList texts;
    for (const QLabel* label : view->findChildren<QLabel*>()) {
        if (!label->text().isEmpty()) {
            texts << label->text().simplified();
        }
    }
    return texts.join(QStringLiteral(" | "));
}

// One entry per table row, its cells joined by spaces, with an empty cell where an item is
// missing; rows are joined by " | ".
QString tableTexts(const QWidget* view) {
    QStringList texts;
    for (const QTableWidget* table : view->findChildren<QTableWidget*>()) {
        for (int r = 0; r < table->rowCount(); r++) {
            QStringList row;
            for (int c = 0; c < table->columnCount(); c++) {
                row << (table->item(r, c) != nullptr ? table->item(r, c)->text() : QString());
            }
            texts << row.join(QLatin1Char(' '));
        }
    }
    return texts.join(QStringLiteral(" | "));
}

} // namespace

SoakRun::SoakRun(MainWindow& window, int seconds, QString outDir, SoakTarget target)
    : window(window), seconds(seconds), outDir(std::move(outDir)), target(std::move(target)) {
    ticker.setInterval(TickMs);
    connect(&ticker, &QTimer::timeout, this, &SoakRun::poll);
}

void SoakRun::start() {
    // The first poll comes one tick after start, with stepClock already running for ChooseDevice.
    next(ChooseDevice, StepDeadlineMs);
    ticker.start();
}

// Restarting stepClock makes every deadline count from the moment its step was entered.
void SoakRun::next(Step s, int deadline) {
    step = s;
    deadlineMs = deadline;
    stepClock.start();
}

void SoakRun::fail(const QString& why) {
    failures++;
    qWarning("soak: FAILED: %s", qPrintable(why));
}

void SoakRun::poll() {
    closeDialogs();
    // Recording is exempt because next() gives it deadline 0 and it ends by `seconds` instead;
    // Done is never polled, since the ticker stops when it is entered.
    if (step != Recording && stepClock.elapsed() > deadlineMs) {
        static const char* const names[] = {"choose the device", "choose the rate", "start recording", "record",
                                            "stop", "disconnect", "done"};
        // The names follow the order of the Step enum, which indexes them.
        fail(QStringLiteral("'%1' did not finish in %2 ms").arg(QLatin1String(names[step])).arg(deadlineMs));
        // Whatever was reached, the window still closes, so the process ends.
        ticker.stop();
        window.close();
        return;
    }
    switch (step) {
    case ChooseDevice:
        if (chooseDevice()) {
            next(ChooseRate, StepDeadlineMs);
        }
        break;
    case ChooseRate:
        if (chooseRate()) {
            next(StartRecording, StepDeadlineMs);
        }
        break;
    case StartRecording:
        if (startRecording()) {
            next(Recording, 0);
        }
        break;
    case Recording:
        watchRecording();
        break;
    case Stopping:
        // The recorder closes its file at the end marker of the stopped run.
        if (stepClock.elapsed() >= SettleMs) {
            qInfo("soak: disconnecting");
            // The first push button of the device dock, the one chooseDevice clicked to connect,
            // is clicked again.
            window.findChild<QDockWidget*>(QStringLiteral("deviceDetectorDw"))->findChild<QPushButton*>()->click();
            next(Disconnecting, StepDeadlineMs);
        }
        break;
    case Disconnecting:
        // The protocol dock's disappearance is taken as the sign that the disconnect finished.
        if (window.findChild<QDockWidget*>(QStringLiteral("protocolDw")) == nullptr) {
            qInfo("soak: disconnected; quitting");
            next(Done, 0);
            ticker.stop();
            window.close();
        }
        break;
    case Done:
        break;
    }
}

// A dialog that opens by itself would wait for a person for ever: it is logged and closed.
void SoakRun::closeDialogs() {
    QWidget* modal = QApplication::activeModalWidget();
    auto* dialog = qobject_cast<QDialog*>(modal);
    if (dialog == nullptr) {
        return;
    }
    auto* box = qobject_cast<QMessageBox*>(dialog);
    // Only QDialog modals are handled; a message box also logs its text. Each dialog counts as one
    // failure.
    fail(QStringLiteral("a dialog opened: '%1' %2").arg(dialog->windowTitle(), box != nullptr ? box->text() : QString()));
    dialog->reject();
}

bool SoakRun::chooseDevice() {
    auto* dock = window.findChild<QDockWidget*>(QStringLiteral("deviceDetectorDw"));
    auto* combo = dock != nullptr ? dock->findChild<QComboBox*>() : nullptr;
    auto* button = dock != nullptr ? dock->findChild<QPushButton*>() : nullptr;
    // The step waits while the device is not listed or the button is disabled.
    const int index = combo != nullptr ? combo->findText(target.device) : -1;
    if (index < 0 || button == nullptr || !button->isEnabled()) {
        return false;
    }
    combo->setCurrentIndex(index);
    qInfo("soak: connecting %s", qPrintable(combo->currentText()));
    button->click();
    return true;
}

bool SoakRun::chooseRate() {
    auto* section = window.findChild<QWidget*>(QStringLiteral("samplingRateSection"));
    if (section == nullptr) {
        return false;
    }
    for (QRadioButton* rate : section->findChildren<QRadioButton*>()) {
        // Spaces are removed before comparing, so a button labelled "200 kHz" matches the target
        // "200kHz".
        if (rate->text().remove(QLatin1Char(' ')) == target.rate) {
            rate->click();
            // A refused click is counted as a failure, but the run goes on with whatever rate is
            // checked.
            if (!rate->isChecked()) {
                fail(QStringLiteral("the controls dock refused %1").arg(rate->text()));
            }
            qInfo("soak: sampling rate %s", qPrintable(rate->text()));
            return true;
        }
    }
    fail(QStringLiteral("the controls dock offers no %1 rate").arg(target.rate));
    // Returning true moves on to StartRecording even without the rate, after counting the failure.
    return true;
}

// Buttons are told apart by tooltip; the first match wins, and nullptr means the dock or the
// button is missing.
QAbstractButton* SoakRun::protocolDockButton(const QString& tooltip) const {
    auto* dock = window.findChild<ProtocolDockWidget*>(QStringLiteral("protocolDw"));
    if (dock == nullptr) {
        return nullptr;
    }
    for (QPushButton* button : dock->findChildren<QPushButton*>()) {
        if (button->toolTip() == tooltip) {
            return button;
        }
    }
    return nullptr;
}

bool SoakRun::startRecording() {
    auto* dock = window.findChild<ProtocolDockWidget*>(QStringLiteral("protocolDw"));
    QAbstractButton* record = protocolDockButton(QStringLiteral("Start and record the selected protocol"));
    if (dock == nullptr || !dock->isEnabled() || record == nullptr) {
        return false;
    }
    ProtocolList* list = dock->getProtocolList();
    ProtocolWidget* protocol = list->findProtocolByName(QString::fromLatin1(soakprotocol::Name));
    if (protocol == nullptr) {
        fail(QStringLiteral("the voltage list has no protocol '%1'").arg(QLatin1String(soakprotocol::Name)));
        // Jumps straight to Stopping; returning false keeps poll from overwriting that with
        // next(Recording).
        next(Stopping, StepDeadlineMs);
        return false;
    }
    // Selecting first makes start-and-record act on the soak protocol.
    list->setCurrentItem(protocol);
    reportAnalyses(protocol);
    record->click();
    // Every timing in the Recording step counts from here.
    recordClock.start();
    qInfo("soak: recording started at monotonic %lld ms", monotonicMs());
    return true;
}

// Which analyses the protocol asks for, read back from its file, and their cursors.
void SoakRun::reportAnalyses(const ProtocolWidget* protocol) const {
    using Analysis = std::pair<ProtocolConsumerType_t, const char*>;
    for (const auto& [type, name] : {Analysis{ProtocolConsumerNoiseReport, "noise report"},
                                    Analysis{ProtocolConsumerMembraneTest, "membrane test"}}) {
        QStringList mapping;
        for (int index : protocol->getAnalysisCursorsMapping(type)) {
            mapping << QString::number(index);
        }
        qInfo("soak: %s requested %d, cursors [%s]", name, int(protocol->consumerRequested(type)),
              qPrintable(mapping.join(QLatin1Char(' '))));
    }
}

void SoakRun::watchRecording() {
    const qint64 elapsed = recordClock.elapsed();
    // attach is called on every tick of the recording, because it returns false until the plots
    // are shown.
    if (target.latency != nullptr) {
        target.latency->attach(&window);
    }
    if (!viewsShown) {
        auto* membrane = window.findChild<QWidget*>(QStringLiteral("membraneTestWidget"));
        auto* noise = window.findChild<QWidget*>(QStringLiteral("noiseReportWidget"));
        if (membrane != nullptr && membrane->isVisible() && noise != nullptr && noise->isVisible()) {
            viewsShown = true;
            qInfo("soak: membrane test and noise report views shown after %lld ms", elapsed);
        } else if (elapsed > StepDeadlineMs || elapsed >= qint64(seconds) * 1000) {
            viewsShown = true;
            fail(QStringLiteral("the membrane test and noise report views did not show"));
        }
    }
    // For seconds = 60 this fires at 58000 ms; with seconds of 2 or less the threshold is 0 or
    // below, so it fires on the first tick.
    if (!screenshotTaken && elapsed >= qint64(seconds) * 1000 - 2000) {
        screenshotTaken = true;
        saveScreenshot();
        reportViews();
    }
    if (elapsed >= qint64(seconds) * 1000) {
        // stopRecording leaves the Recording step, so this runs once.
        stopRecording();
    }
}

void SoakRun::stopRecording() {
    QAbstractButton* stop = protocolDockButton(QStringLiteral("Stop the protocol currently running"));
    if (stop == nullptr) {
        fail(QStringLiteral("no stop button"));
    } else {
        stop->click();
    }
    // Logged even when no stop button was found, so the run still moves on to Stopping.
    qInfo("soak: recording stopped at monotonic %lld ms after %.3f s", monotonicMs(), recordClock.elapsed() / 1000.0);
    if (target.latency != nullptr) {
        // The latency figures are reported before the Stopping step begins.
        target.latency->report();
    }
    next(Stopping, StepDeadlineMs);
}

void SoakRun::reportViews() {
    for (const char* name : {"membraneTestWidget", "noiseReportWidget"}) {
        if (auto* view = window.findChild<QWidget*>(QString::fromLatin1(name))) {
            qInfo("soak: %s: %s %s", name, qPrintable(labelTexts(view)), qPrintable(tableTexts(view)));
        }
    }
}

void SoakRun::saveScreenshot() {
    const QString path = outDir + QStringLiteral("/soak.png");
    QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen the widget renders itself instead of being captured from the
    // screen. A failed save only skips the log line.
    const QPixmap picture = screen != nullptr ? screen->grabWindow(window.winId()) : window.grab();
    if (picture.save(path)) {
        qInfo("soak: screenshot %s", qPrintable(path));
    }
}
