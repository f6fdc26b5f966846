// The episodic sweep display of the plot window: new sweeps attached and older ones aged,
// only the new points painted, persistence, visibility and the sweep shot.
//
// The consumer's curves are the GUI thread's own: they change only when the window takes
// what the consumer's thread handed over, so nothing here needs a lock.
#include "plottab.h"

#include "curve.h"
#include "episodicplotconsumer.h"
#include "startedprotocol.h"
#include "sweeprules.h"

#include <qwt_plot_directpainter.h>
#include <qwt_scale_map.h>

#include <QComboBox>
#include <QPushButton>
#include <QSpinBox>

#include <algorithm>
#include <functional>

namespace {

// Runs `f(curve, index)` for every present curve of a list.
void forEachCurve(const QVector<Curve*>& curves, const std::function<void(Curve*, int)>& f) {
    // Skips null entries. The index passed on is the position in the list, nulls included, so
    // sweep and channel can be worked out from it.
    for (int i = 0; i < curves.size(); i++) {
        if (curves[i]) {
            f(curves[i], i);
        }
    }
}

} // namespace

// Curve lists hold channelsOfKind curves per sweep, one sweep after another. The current list is
// used first; for example, 3 current channels and 12 curves give 4 sweeps. With no channels of
// either kind the result is 0.
int PlotTab::sweepsLaidOut() const {
    if (currentChannels > 0) {
        return episodicCurrentCurves->size() / currentChannels;
    }
    return voltageChannels > 0 ? episodicVoltageCurves->size() / voltageChannels : 0;
}

// The curve for sweep s, channel i sits at s * channelsOfKind + i. With persistence above 0, the
// previous sweep is recoloured as older and the sweep persistence back is hidden. For example,
// persistence 3 at sweep 5 ages sweep 4 and hides sweep 2, leaving 3, 4 and 5. With persistence 0
// nothing is aged or replotted.
void PlotTab::attachSweep(int sweep) {
    const auto attach = [this, sweep](const QVector<Curve*>& curves, int channelsOfKind,
                                      const QVector<ProtocolDataPlot*>& plots) {
        if (!SweepRules::sweepFits(sweep, curves.size(), channelsOfKind)) {
            return;
        }
        for (int i = 0; i < channelsOfKind; i++) {
            curves[sweep * channelsOfKind + i]->attach(plots[i]);
            if (persistence > 0) {
                if (sweep > 0 && curves[(sweep - 1) * channelsOfKind + i]) {
                    curves[(sweep - 1) * channelsOfKind + i]->setColor(SweepRules::OlderSweep);
                }
                if (sweep >= persistence && curves[(sweep - persistence) * channelsOfKind + i]) {
                    curves[(sweep - persistence) * channelsOfKind + i]->setVisible(false);
                }
                // repaint draws at once, so the recolouring is on screen before drawNewPoints
                // paints directly over the canvas.
                plots[i]->replot();
                plots[i]->repaint();
            }
        }
    };
    attach(*episodicCurrentCurves, currentChannels, episodicCurrent.plots);
    attach(*episodicVoltageCurves, voltageChannels, episodicVoltage.plots);
}

// Paints only the new stretch with the direct painter instead of replotting. For example, from 10
// and to 15 gives first 9 and draws points 9 to 14. When from is 0 and to is 1, a single point has
// no segment, so nothing is drawn.
void PlotTab::drawNewPoints(int sweep, int from, int to) {
    // One point before the new ones, so the new segment joins the old.
    const int first = std::max(from - 1, 0);
    if (to - 1 <= first) {
        return;
    }
    const auto draw = [this, sweep, first, to](const QVector<Curve*>& curves, int channelsOfKind,
                                               const QVector<ProtocolDataPlot*>& plots) {
        if (!SweepRules::sweepFits(sweep, curves.size(), channelsOfKind)) {
            return;
        }
        for (int i = 0; i < channelsOfKind; i++) {
            Curve* curve = curves[sweep * channelsOfKind + i];
            ProtocolDataPlot* plot = plots[i];
            const QwtScaleMap xMap = plot->canvasMap(curve->xAxis());
            const QwtScaleMap yMap = plot->canvasMap(curve->yAxis());
            // The bounding box of the points in plot coordinates, mapped to canvas pixels.
            const QRectF r = QwtScaleMap::transform(xMap, yMap, qwtBoundingRect(*curve->data(), first, to - 1));
            // Rounded like QRectF::toRect, widened by the pen so the ends are not cut.
            const QRect clip = QRect(QPoint(qRound(r.left()), qRound(r.top())),
                                     QPoint(qRound(r.left() + r.width()) - 1, qRound(r.top() + r.height()) - 1))
                                   .normalized()
                                   .adjusted(-1, -1, 1, 1);
            directPainter->setClipRegion(clip);
            directPainter->drawSeries(curve, first, to - 1);
        }
    };
    draw(*episodicCurrentCurves, currentChannels, episodicCurrent.plots);
    draw(*episodicVoltageCurves, voltageChannels, episodicVoltage.plots);
}

void PlotTab::onUpdateEpisodicData(bool /*newSweepFlag*/, bool /*newProtocol*/, bool /*protocolFinished*/) {
    // What changed is taken from the consumer, however many notices it took to say so.
    if (!protocolStarted) {
        return;
    }
    // Created sweeps are attached before their points are drawn, since the direct painter paints
    // onto the canvas of the plot they are attached to.
    const EpisodicCurves::Changes changes = episodicConsumer->takeCurveChanges();
    for (const EpisodicCurves::Changes::Sweep& sweep : changes.sweeps) {
        if (sweep.created) {
            attachSweep(sweep.sweep);
        }
        drawNewPoints(sweep.sweep, sweep.from, sweep.to);
    }
    // The sweep controls are enabled only once the consumer reports the protocol finished.
    if (changes.finished) {
        persistenceBox->setEnabled(true);
        visibilityCombo->setEnabled(true);
        sweepShotButton->setEnabled(true);
    }
}

void PlotTab::replotEpisodicPlots() {
    for (ProtocolDataPlot* plot : episodicPlots) {
        plot->replot();
    }
}

// Recomputes visibility and colour for every curve, frozen copies included, from its sweep number
// against the count laid out, so the current persistence applies to both.
void PlotTab::onSweepPersistenceChanged(int persistentSweepsNum) {
    persistence = persistentSweepsNum;
    const int sweeps = sweepsLaidOut();
    const auto age = [this, sweeps](int channelsOfKind) {
        return [this, sweeps, channelsOfKind](Curve* curve, int index) {
            const int sweep = SweepRules::sweepOf(index, channelsOfKind);
            curve->setVisible(SweepRules::shownUnderPersistence(sweep, sweeps, persistence));
            curve->setColor(SweepRules::typeUnderPersistence(sweep, sweeps, persistence));
        };
    };
    forEachCurve(*episodicCurrentCurves, age(currentChannels));
    forEachCurve(frozenCurrentCurves, age(currentChannels));
    forEachCurve(*episodicVoltageCurves, age(voltageChannels));
    forEachCurve(frozenVoltageCurves, age(voltageChannels));
    replotEpisodicPlots();
}

// Every curve goes back to the newest-sweep colour. Visibility then follows the combo index, where
// index 0 is "All sweeps".
void PlotTab::onSweepSelected(int sweepIdxSelected) {
    const auto select = [sweepIdxSelected](int channelsOfKind) {
        return [sweepIdxSelected, channelsOfKind](Curve* curve, int index) {
            curve->setColor(SweepRules::NewestSweep);
            curve->setVisible(SweepRules::shownUnderSelection(SweepRules::sweepOf(index, channelsOfKind), sweepIdxSelected));
        };
    };
    forEachCurve(*episodicCurrentCurves, select(currentChannels));
    forEachCurve(frozenCurrentCurves, select(currentChannels));
    forEachCurve(*episodicVoltageCurves, select(voltageChannels));
    forEachCurve(frozenVoltageCurves, select(voltageChannels));
    replotEpisodicPlots();
}

// Protocols with no positive total duration leave the list as it is. Otherwise item k is "Sweep k"
// after "All sweeps" at 0. Clearing and refilling changes the current index, which runs
// onSweepSelected through the connection made in createControlBar.
void PlotTab::rebuildVisibilityList(const StartedProtocol* protocol) {
    if (protocol->getTotalDuration() <= 0.0) {
        return;
    }
    visibilityCombo->clear();
    visibilityCombo->addItem("All sweeps");
    for (int k = 1; k <= protocol->getSweepsNum(); k++) {
        visibilityCombo->addItem(QString("Sweep %1").arg(k));
    }
}

// Any earlier freeze is removed first. Switched on, it copies each present curve in red onto the
// plot of its channel (index modulo the channel count). Switched off, it only removes the copies.
void PlotTab::onSweepShot(bool on) {
    clearFrozenCurves();
    if (on) {
        const auto freeze = [](const QVector<Curve*>& curves, int channelsOfKind,
                               const QVector<ProtocolDataPlot*>& plots, QVector<Curve*>& frozen) {
            forEachCurve(curves, [&](Curve* curve, int index) {
                auto* copy = new Curve(*curve);
                copy->setColor(QColor(Qt::red));
                copy->attach(plots[index % channelsOfKind]);
                frozen.append(copy);
            });
        };
        freeze(*episodicCurrentCurves, currentChannels, episodicCurrent.plots, frozenCurrentCurves);
        freeze(*episodicVoltageCurves, voltageChannels, episodicVoltage.plots, frozenVoltageCurves);
    }
    replotEpisodicPlots();
}

// The window owns the copies, so each is detached from its plot before it is deleted.
void PlotTab::clearFrozenCurves() {
    for (QVector<Curve*>* frozen : {&frozenCurrentCurves, &frozenVoltageCurves}) {
        for (Curve* curve : *frozen) {
            curve->detach();
            delete curve;
        }
        frozen->clear();
    }
}
