#ifndef SOAKLATENCYPROBE_H
#define SOAKLATENCYPROBE_H

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVector>

class FastModel;
class QwtPlot;
class QWidget;

// Sample-to-screen latency of the live plot at the fastest model: at every paint of the
// plot of the model's staircase it reads which time point the newest drawn value shows
// (scaled by the model's constant channel) and notes how long ago that time point was
// due. Only paints that show a newer time point than the one before count, so a repaint of
// unchanged data adds nothing. The time is taken when the paint event arrives.
class LatencyProbe : public QObject {
    Q_OBJECT

public:
    LatencyProbe(const FastModel& model, QString outDir);

    // Finds the two plots in `window`; false while they are not shown yet.
    bool attach(QWidget* window);
    // Logs "soak: latency ..." with p50, p99 and max, and writes every figure to latency.tsv,
    // one line per frame: the monotonic time of the paint (ms) and the latency (ms).
    void report() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void frameShown();

    const FastModel& model;
    const QString outDir;
    QPointer<QwtPlot> staircase;
    QPointer<QwtPlot> calibration;
    uint64_t newestShown = 0;
    QVector<double> latenciesMs;
    QVector<qint64> paintedAtMs;
};

#endif
