#ifndef EPISODICCURVEGUARD_H
#define EPISODICCURVEGUARD_H

#include <QObject>

class EpisodicPlotConsumer;
class QWidget;

// Keeps the GUI thread off the episodic consumer's curves while its thread changes them:
// the consumer deletes and recreates its curve lists at a run start and appends to the
// present sweep's curves. Whatever walks the lists or paints the curves holds the list lock,
// and the present sweep's data locks while reading points; the guarded canvases take both
// for every paint of their own.
class EpisodicCurveGuard : public QObject {
public:
    EpisodicCurveGuard(EpisodicPlotConsumer* consumer, QObject* parent);

    void guardCanvas(QWidget* canvas);

    // The list lock, for a scope; may nest.
    class Lists {
    public:
        explicit Lists(EpisodicCurveGuard& guard);
        ~Lists();
        Lists(const Lists&) = delete;
        Lists& operator=(const Lists&) = delete;

    private:
        EpisodicCurveGuard& guard;
    };

    // The list lock and the present sweep's data locks, for a scope; may nest. Not while a
    // single curve's data lock is held.
    class Points {
    public:
        explicit Points(EpisodicCurveGuard& guard);
        ~Points();
        Points(const Points&) = delete;
        Points& operator=(const Points&) = delete;

    private:
        Lists lists;
        EpisodicCurveGuard& guard;
        bool took;
    };

    // While a single curve's data lock is held on the GUI thread, a paint must not lock the
    // present sweep's data again.
    void setCurveDataHeld(bool held) { curveDataHeld = held; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    EpisodicPlotConsumer* consumer;
    bool pointsHeld = false;
    bool curveDataHeld = false;
};

#endif
