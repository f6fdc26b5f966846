#ifndef ANALYSISWIDGET_H
#define ANALYSISWIDGET_H

#include <QDockWidget>
#include <QLocale>
#include <QString>

class AnalysisExportDialog;
class CopyableTable;
class QAction;
class QComboBox;
class QFrame;
class QTextStream;
class QToolBar;
class QToolButton;
class QVBoxLayout;

// Dock base of every analysis view: a tool bar, the view's main area and three alternative
// areas (data table, fit formulas, fit values), record-file tracking and the CSV export; each
// view supplies its content and the body of its export.
class AnalysisWidget : public QDockWidget {
    Q_OBJECT

public:
    explicit AnalysisWidget(QWidget* parent);
    ~AnalysisWidget() override;

    virtual QString getCsvData() = 0;

    void clearDataTable();
    void clearFormulae();
    void saveCsv(QTextStream& stream);

    // The locale CSV numbers start from; the system locale unless a test sets another.
    void setSystemLocale(const QLocale& system);

signals:
    void channelSelected(int idx);
    void fitPerformed(QString fitString);
    void estimationPerformed(QString estimationString);

public slots:
    void onNewRecordFile(QString name);
    void onRecording(bool flag);
    void onExportAccepted();
    virtual void onStoreEstimationToLabbook() = 0;
    virtual void onLinearFit() = 0;
    virtual void onBoltzmannSigmoidFit() = 0;
    virtual void onGaussianFit() = 0;
    // The consumer's notice: a run starts (true) or ended (false).
    void onAnalyzing(bool flag);

protected:
    // Fills channelCombo with "Ch 1" ... "Ch n" and selects the first.
    void addChannels(unsigned int channels);
    // The stream locale of the views' CSV bodies.
    QLocale csvStreamLocale() const;
    // Shows the dock at the first result of a run, so a dock the user closes stays closed.
    void showOnFirstResult();

    QFrame* mainFrame;
    QFrame* dataFrame;
    QFrame* formulaFrame;
    QFrame* fitFrame;
    QVBoxLayout* mainLayout;
    QVBoxLayout* dataLayout;
    QVBoxLayout* formulaLayout;
    QVBoxLayout* fitLayout;
    QComboBox* channelCombo;
    CopyableTable* dataTable;
    CopyableTable* fitTable;
    QWidget* formulaSpacer;
    QToolBar* toolBar;
    QToolButton* labbookButton;
    QToolButton* exportButton;
    QToolButton* linearFitButton;
    QToolButton* boltzmannFitButton;
    QToolButton* gaussianFitButton;
    QToolButton* viewDataButton;
    QToolButton* viewFormulaeButton;
    QToolButton* viewFitValuesButton;
    QAction* channelAction;
    QAction* viewDataAction;
    QAction* labbookAction;
    QAction* exportAction;
    QAction* exportSeparator;
    QAction* linearFitAction;
    QAction* boltzmannFitAction;
    QAction* gaussianFitAction;
    QAction* viewFormulaeAction;
    QAction* viewFitValuesAction;
    QAction* fitSeparator;
    AnalysisExportDialog* exportDialog;
    int dataRows = 0;
    int dataColumns = 0;
    int fitRows = 0;
    bool recording = false;
    QString seriesName;
    QString analysisTitle;
    QString csvSeparator;
    bool shown = false;

private:
    void buildToolBar();
    QToolButton* addToolButton(QAction*& action, const char* tooltip, const char* icon, bool checkable);
    void buildFrames();
    void onViewButtonClicked(QToolButton* button, bool checked);
    // Writes `kept` and then the export as the whole new contents of `path`; a box when that fails.
    void writeCsvFile(const QString& path, const QByteArray& kept);

    QLocale systemLocale;
};

#endif
