/*
 * Declares the channel plot's trigger interface. Pickers and markers are exposed for inspection,
 * slots drive mode switches and axis updates, and signals report picks and moved coordinates back
 * to the owning tab. Trigger state lives in two fields shared by the marker methods: a level in
 * the current range's prefix, and an x position kept as a fraction of the axis width.
 */
#ifndef PROTOCOLDATAPLOT_H
#define PROTOCOLDATAPLOT_H

#include "plot.h"

#include "measurement.h"

#include <QMetaType>

#include <memory>

class QwtPlotMarker;

// Live plot of one channel: the y axis follows the channel's range, the time axis reads in
// the SI prefix that suits its width, and a click can pick a software trigger (left rising,
// right falling) shown by two dashed green lines.
class ProtocolDataPlot : public Plot {
    Q_OBJECT

public:
    // These values travel in triggerEnabled; Q_ENUM lets the meta-object system name them.
    enum TriggerType_t {
        TriggerRise = 1,
        TriggerFall = 2
    };
    Q_ENUM(TriggerType_t)

    ProtocolDataPlot(int channelIdx, QWidget* parent, QString title, QString unit);
    ~ProtocolDataPlot() override;

    void initializeRange(dvkCommLib::RangedMeasurement_t range);

    QwtPlotPicker* getRisePicker() const;
    QwtPlotPicker* getFallPicker() const;
    const QwtPlotMarker* getHorizontalTriggerMarker() const;
    const QwtPlotMarker* getVerticalTriggerMarker() const;
    dvkCommLib::Measurement getTimeWidth() const;

public slots:
    void onEnableTriggerPicker();
    void onDisableTriggerPicker();
    void onEnableTriggerMarker(double x, double y);
    void onDisableTriggerMarker();
    void onRangeUpdated(dvkCommLib::RangedMeasurement_t newRange);
    void onDurationUpdated(double duration);
    void onRiseTriggerRequest(QPointF p, bool notifyPlotTab);
    void onFallTriggerRequest(QPointF p, bool notifyPlotTab);

signals:
    // notifyPlotTab is true for clicks made on this plot.
    void triggerEnabled(ProtocolDataPlot::TriggerType_t type, double x, double y, int channelIdx,
                        bool notifyPlotTab);
    void disableTriggerPicker();
    void updateTriggerX(double x);
    void updateTriggerY(double y);

protected:
    void recomputeXAxisFactor(double xWidth) override;

private:
    void pickTrigger(TriggerType_t type, const QPointF& p, bool notifyPlotTab);
    void showTriggerMarkers(double x, double y);
    void setTriggerPickersEnabled(bool enabled);
    double fractionOfXWidth(double x) const;

    int channelIdx;
    QwtPlotPicker* risePicker;
    QwtPlotPicker* fallPicker;
    QwtPlotMarker* horizontalMarker;
    QwtPlotMarker* verticalMarker;
    // The trigger's x divided by the x axis width at pick time, or 0 when that width was 0.
    double triggerXFraction = 0.0;
    // In the prefix of currentRange.
    double triggerLevel = 0.0;
    std::unique_ptr<QCursor> triggerCursor;
    dvkCommLib::RangedMeasurement_t initialRange;
    dvkCommLib::RangedMeasurement_t currentRange;
    // Until the first duration update, it reads as one second with no prefix.
    dvkCommLib::Measurement timeWidth{1.0, dvkCommLib::UnitPfxNone, "s"};
    // The prefix whose label factor was last set on the x scale draw.
    int appliedTimePrefix = dvkCommLib::UnitPfxNone;
};

#endif
