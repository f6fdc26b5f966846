#ifndef PROTOCOLSUBPLOT_H
#define PROTOCOLSUBPLOT_H

#include <QWidget>

class ProtocolDataPlot;
class QHBoxLayout;
class QPushButton;
class QVBoxLayout;

// The frame of one live plot: the plot on the left, a column of y-zoom buttons on the right,
// one of which zooms to the range an analysis estimated for the channel.
class ProtocolSubPlot : public QWidget {
    Q_OBJECT

public:
    ProtocolSubPlot();
    ~ProtocolSubPlot() override;

    // Takes the plot and builds the buttons; a frame keeps its first plot.
    void setPlot(ProtocolDataPlot* plot);
    ProtocolDataPlot* getPlot() const { return plot; }

    void setEstimatedRange(double lower, double upper);
    void getEstimatedRange(double& lower, double& upper) const;
    void enableEstimatedRangeBtn(bool enabled);
    QPushButton* getEstimatedRangeBtn() const { return relevantTraceButton; }

    static void niceRange(double& lower, double& upper);
    void zoomTo(double lower, double upper);

public slots:
    void onZoomIn();
    void onZoomOut();
    void onZoomAuto();

private:
    void onZoomEstimated();
    QPushButton* addButton(const QString& icon, const QString& toolTip);

    QHBoxLayout* rowLayout;
    QVBoxLayout* buttonColumn;
    ProtocolDataPlot* plot = nullptr;
    QPushButton* relevantTraceButton = nullptr;
    double estimatedLower = 0.0;
    double estimatedUpper = 0.0;
};

#endif
