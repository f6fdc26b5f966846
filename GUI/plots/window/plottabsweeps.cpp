// The episodic sweep display of the plot window: new sweeps attached and older ones aged,
// only the new points painted, persistence, visibility and the sweep shot.
//
// Every walk over the consumer's curve lists holds its list lock, since the consumer thread
// deletes and recreates the curves at a run start; whatever reads points also holds the data
// locks of the sweep being recorded, to which the consumer thread appends.
#include "plottab.h"

#include "curve.h"
#include "curvedata.h"
#include "episodiccurveguard.h"
#include "episodicplotconsumer.h"
#include "startedprotocol.h"
#include "sweeprules.h"

#include <qwt_plot_directpainter.h>
#include <qwt_scale_map.h>

#include <QComboBox>
#include <QPushButton>
#include <QSpinBox>

#include <functional>

namespace {

// Runs `f(curve, index)` for every present curve of a list.
void forEachCurve(const QVector<Curve*>& curves, const std::function<void(Curve*, int)>& f) {
    for (int i = 0; i < curves.size(); i++) {
        if (curves[i]) {
            f(curves[i], i);
        }
    }
}

} // namespace

int PlotTab::sweepsLaidOut() const {
    if (currentChannels > 0) {
        return episodicCurrentCurves->size() / currentChannels;
    }
    return voltageChannels > 0 ? episodicVoltageCurves->size() / voltageChannels : 0;
}

bool PlotTab::sweepCurvesPresent(int sweep) const {
    const auto present = [sweep](const QVector<Curve*>& curves, int channelsOfKind) {
        if (channelsOfKind == 0) {
            return true;
        }
        return SweepRules::sweepFits(sweep, curves.size(), channelsOfKind) &&
               curves[(sweep + 1) * channelsOfKind - 1] != nullptr;
    };
    return sweep >= 0 && present(*episodicCurrentCurves, currentChannels) &&
           present(*episodicVoltageCurves, voltageChannels);
}

void PlotTab::attachSweep(int sweep) {
    const auto attach = [this, sweep](const QVector<Curve*>& curves, int channelsOfKind,
                                      const QVector<ProtocolDataPlot*>& plots) {
        for (int i = 0; i < channelsOfKind; i++) {
            curves[sweep * channelsOfKind + i]->attach(plots[i]);
            if (persistence > 0) {
                if (sweep > 0 && curves[(sweep - 1) * channelsOfKind + i]) {
                    curves[(sweep - 1) * channelsOfKind + i]->setColor(SweepRules::OlderSweep);
                }
                if (sweep >= persistence && curves[(sweep - persistence) * channelsOfKind + i]) {
                    curves[(sweep - persistence) * channelsOfKind + i]->setVisible(false);
                }
                plots[i]->replot();
                plots[i]->repaint();
            }
        }
    };
    // The new sweep's first points may already be in: painting reads them.
    EpisodicCurveGuard::Points points(*curveGuard);
    attach(*episodicCurrentCurves, currentChannels, episodicCurrent.plots);
    attach(*episodicVoltageCurves, voltageChannels, episodicVoltage.plots);
}

void PlotTab::drawNewPoints(int sweep) {
    int drawn = drawnPoints;
    const auto draw = [this, sweep, &drawn](const QVector<Curve*>& curves, int channelsOfKind,
                                            const QVector<ProtocolDataPlot*>& plots) {
        for (int i = 0; i < channelsOfKind; i++) {
            Curve* curve = curves[sweep * channelsOfKind + i];
            ProtocolDataPlot* plot = plots[i];
            auto* data = static_cast<CurveData*>(curve->data());
            data->lock();
            curveGuard->setCurveDataHeld(true);
            const int n = static_cast<int>(data->size());
            const int from = drawnPoints - 1;
            if (n > from + 1) {
                const QwtScaleMap xMap = plot->canvasMap(curve->xAxis());
                const QwtScaleMap yMap = plot->canvasMap(curve->yAxis());
                const QRectF r = QwtScaleMap::transform(xMap, yMap, qwtBoundingRect(*data, from, n - 1));
                // Rounded like QRectF::toRect, widened by the pen so the ends are not cut.
                const QRect clip = QRect(QPoint(qRound(r.left()), qRound(r.top())),
                                         QPoint(qRound(r.left() + r.width()) - 1, qRound(r.top() + r.height()) - 1))
                                       .normalized()
                                       .adjusted(-1, -1, 1, 1);
                directPainter->setClipRegion(clip);
                directPainter->drawSeries(curve, from, n - 1);
            }
            curveGuard->setCurveDataHeld(false);
            data->unlock();
            drawn = n;
        }
    };
    draw(*episodicCurrentCurves, currentChannels, episodicCurrent.plots);
    draw(*episodicVoltageCurves, voltageChannels, episodicVoltage.plots);
    drawnPoints = drawn;
}

void PlotTab::onUpdateEpisodicData(bool newSweepFlag, bool newProtocol, bool protocolFinished) {
    if (!protocolStarted) {
        return;
    }
    EpisodicCurveGuard::Lists lists(*curveGuard);
    if (newSweepFlag) {
        if (newProtocol) {
            sweepIdx = -1;
            drawnPoints = 1;
        }
        sweepIdx++;
        if (!sweepCurvesPresent(sweepIdx)) {
            return;
        }
        attachSweep(sweepIdx);
        drawnPoints = 1;
    } else if (!sweepCurvesPresent(sweepIdx)) {
        return;
    }
    drawNewPoints(sweepIdx);
    if (protocolFinished) {
        persistenceBox->setEnabled(true);
        visibilityCombo->setEnabled(true);
        sweepShotButton->setEnabled(true);
    }
}

void PlotTab::replotEpisodicPlots() {
    EpisodicCurveGuard::Points points(*curveGuard);
    for (ProtocolDataPlot* plot : episodicPlots) {
        plot->replot();
    }
}

void PlotTab::onSweepPersistenceChanged(int persistentSweepsNum) {
    persistence = persistentSweepsNum;
    EpisodicCurveGuard::Lists lists(*curveGuard);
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

void PlotTab::onSweepSelected(int sweepIdxSelected) {
    EpisodicCurveGuard::Lists lists(*curveGuard);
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

void PlotTab::rebuildVisibilityList(const StartedProtocol* protocol) {
    if (protocol->getTotalDuration() <= 0.0) {
        return;
    }
    EpisodicCurveGuard::Lists lists(*curveGuard);
    visibilityCombo->clear();
    visibilityCombo->addItem("All sweeps");
    for (int k = 1; k <= protocol->getSweepsNum(); k++) {
        visibilityCombo->addItem(QString("Sweep %1").arg(k));
    }
}

void PlotTab::onSweepShot(bool on) {
    clearFrozenCurves();
    if (on) {
        // Copying reads the points of the sweep being recorded too.
        EpisodicCurveGuard::Points points(*curveGuard);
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

void PlotTab::clearFrozenCurves() {
    for (QVector<Curve*>* frozen : {&frozenCurrentCurves, &frozenVoltageCurves}) {
        for (Curve* curve : *frozen) {
            curve->detach();
            delete curve;
        }
        frozen->clear();
    }
}
