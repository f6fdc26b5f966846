#ifndef PROTOCOLPREVIEW_H
#define PROTOCOLPREVIEW_H

#include <QPixmap>
#include <QString>
#include <QVector>
#include <QWidget>

#include <memory>

#include "allowedwindow.h"
#include "itemsprocstatus.h"
#include "kryltypes.h"
#include "measurement.h"
#include "previewwalk.h"
#include "protocolitem.h"

class AnalysisProtocolItemDropList;
class Curve;
class CursorsManager;
class KrylManager;
class ProtocolPlot;
class ProtocolSections;
class ProtocolWidget;
class QFrame;
class QLabel;
class QPushButton;
class QwtPlotTextLabel;

namespace dvkCommLib {
class CommLib;
}

// The editor's "Protocol Preview": on every update it interprets the protocol, draws every
// sweep as the device runs it, checks levels and durations against the device's limits,
// builds the protocol time line and pushes items, status, time line and applied range into
// the protocol. Hosts the cursor plot, its bar and the cursors manager.
class ProtocolPreview : public QWidget {
    Q_OBJECT

public:
    // timeRange in ms; stimulusRange in the prefix the protocol's levels are given in.
    ProtocolPreview(dvkCommLib::CommLib* lib, dvkCommLib::RangedMeasurement_t timeRange,
                    dvkCommLib::RangedMeasurement_t stimulusRange, QString title);
    ~ProtocolPreview() override;

    ProtocolPreview(const ProtocolPreview&) = delete;
    ProtocolPreview& operator=(const ProtocolPreview&) = delete;

    void setProtocol(ProtocolWidget* protocol);
    void updateView();
    void setStimulusRange(dvkCommLib::RangedMeasurement_t& range);
    void setHoldingDelta(dvkCommLib::Measurement& delta);
    void setAnalysisPidl(AnalysisProtocolItemDropList* list);
    void setTooManyTriggersWarning(bool on);
    bool importKryl(KrylManager* kryl, QString parent, KrylStatus_t& status);
    bool exportKryl(KrylManager* kryl, QString parent, KrylStatus_t& status);
    // Fills the runtime items and sets the message for statuses 0 to 4.
    ItemsProcStatus_t interpretProtocolItems(ProtocolWidget* protocol);

    ProtocolPlot* getPlot() const;
    CursorsManager* getCursorsManager() const;
    const ProtocolItems& getRuntimeItems() const;
    AllowedWindow getAllowedWindow() const;
    QString getMessageText() const;
    bool isMessageShown() const;
    bool isMinimal() const;

protected:
    // Detaches the curves and lets the runtime items go; the protocol keeps those it was
    // given until the next push.
    void clearView();

    bool minimal = false;
    QFrame* cursorBar = nullptr;

private:
    void buildCursorBar();
    void onManageCursorsClicked(bool checked, QLabel* hint);
    void switchCursorManagementOff();
    void recomputeWindow();
    void showMessage(ItemsProcStatus_t status);
    void drawCurves(QVector<PreviewCurve>& drawn);

    dvkCommLib::CommLib* lib;
    ProtocolItems runtimeItems;
    QPushButton* manageButton = nullptr;
    QLabel* binLabel = nullptr;
    QLabel* warningLabel = nullptr;
    unsigned int maxOutputTriggers = 0;
    QLabel* placeholderLabel = nullptr;
    QPixmap binClosed;
    QPixmap binOpen;
    unsigned int maxProtocolItems = 0;
    dvkCommLib::RangedMeasurement_t stimulusRange;
    AllowedWindow window;
    dvkCommLib::Measurement holdingDelta{0.0, dvkCommLib::UnitPfxNone, ""};
    QString stimulusUnit;
    dvkCommLib::RangedMeasurement_t timeRange;
    QString timeUnit;
    ProtocolWidget* protocol = nullptr;
    ProtocolPlot* plot = nullptr;
    QwtPlotTextLabel* messageLabel = nullptr;
    // Each curve shows its own x and y buffers without a copy; both go with the curve.
    struct DrawnCurve {
        Curve* curve;
        PreviewCurve points;
    };
    std::vector<std::unique_ptr<DrawnCurve>> curves;
    // Replaced by each update that draws; the protocol shares it until the next one.
    std::unique_ptr<ProtocolSections> sections;
    CursorsManager* cursorsManager = nullptr;
};

// The small preview of the shared property panel: the same drawing and checks, without the
// cursor bar, the time line and any push into the protocol.
class MinimalProtocolPreview : public ProtocolPreview {
    Q_OBJECT

public:
    MinimalProtocolPreview(dvkCommLib::CommLib* lib, dvkCommLib::RangedMeasurement_t timeRange,
                           dvkCommLib::RangedMeasurement_t stimulusRange, QString title);
};

#endif
