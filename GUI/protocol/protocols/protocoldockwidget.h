#ifndef PROTOCOLDOCKWIDGET_H
#define PROTOCOLDOCKWIDGET_H

#include <QDockWidget>
#include <QString>

#include "measurement.h"
#include "protocoltype.h"

class AddTagDialog;
class CurrentProtocolList;
class ProtocolList;
class ProtocolPropertyDialog;
class QComboBox;
class QGridLayout;
class QLabel;
class QPushButton;
class TimerDisplay;
class VoltageProtocolList;

namespace dvkCommLib {
class CommLib;
}

// The panel protocols are managed and run from: both protocol lists, only the one of the
// clamping modality in force shown, buttons acting on that list, where recordings go, the
// sweep and level being applied, a run timer, recording tags and, for models that can be
// started by their digital input, the main or secondary device choice. GUI thread only.
class ProtocolDockWidget : public QDockWidget {
    Q_OBJECT

public:
    // The widget goes to both lists as the parent of their dialogs; the dock has no parent.
    ProtocolDockWidget(dvkCommLib::CommLib* lib, int clampingModality, QWidget* widget);
    ~ProtocolDockWidget() override;

    VoltageProtocolList* getVoltageProtocolList() const;
    CurrentProtocolList* getCurrentProtocolList() const;
    // The list of the modality in force: the current list for any modality but 0.
    ProtocolList* getProtocolList() const;
    void setRecordFile(QString folder, QString fileName);
    void setProtocolListVisibility();
    bool eventFilter(QObject* watched, QEvent* event) override;

    // For the tests and the main window's layout checks.
    QPushButton* getRecordFileButton() const;
    QPushButton* getRecordButton() const;
    QPushButton* getSaveLastButton() const;
    QPushButton* getAddTagButton() const;
    QLabel* getSweepLabel() const;
    QLabel* getLevelLabel() const;
    TimerDisplay* getRunTimer() const;
    AddTagDialog* getTagDialog() const;
    // Null for models without a secondary-device mode.
    QComboBox* getDeviceSelector() const;

public slots:
    void onSetClampingModality(int modality);
    void onNewRecordFile(QString fileName);
    // The recording is written to `path` (opened there, or moved there since).
    void onRecordFilePath(QString path);
    // A new recording file could not be opened: the dock names none.
    void onRecordFileFailed();
    void onPlotting(bool plotting, ProtocolType_t type);
    void onNullProtocol();
    void onRecording(bool recording);
    void onProtocolEnded();

signals:
    void sweep(int sweep, int total);
    void stimulusApplied(double value, dvkCommLib::RangedMeasurement_t range);
    void holdApplied(double value, dvkCommLib::RangedMeasurement_t range);
    void enableTags(bool enable);
    void markTagTime();
    void saveTagString(QString tag);

private:
    QPushButton* addButton(QGridLayout* grid, int row, int column, const char* icon, const char* tooltip);
    // The protocols folder at the connection: said once a spell when it cannot take files.
    static void sayProtocolsFolder();
    void buildButtons(QGridLayout* grid);
    void buildDeviceSelector(QGridLayout* grid);
    void refreshRecordFile(ProtocolList* from, ProtocolList* other);

    dvkCommLib::CommLib* lib;
    // Shared by both lists, below them in the splitter.
    ProtocolPropertyDialog* panel;
    VoltageProtocolList* voltageList;
    CurrentProtocolList* currentList;
    int clampingModality;
    QString recordFolder;
    QPushButton* recordFileButton;
    QPushButton* recordButton = nullptr;
    QPushButton* saveLastButton = nullptr;
    QPushButton* addTagButton = nullptr;
    QLabel* sweepLabel;
    QLabel* levelLabel;
    AddTagDialog* tagDialog;
    TimerDisplay* runTimer;
    QComboBox* deviceSelector = nullptr;
};

#endif
