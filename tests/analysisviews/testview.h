/*
 * Gives the analysis view tests shared tools. `TestView` is a bare `AnalysisWidget`: its CSV is
 * whatever the test puts in `body`, each fit and labbook slot only counts its calls, and the
 * using-declarations make the base's protected members public. `AnalysisViewsEnvironment` sets the
 * application names that `QSettings` uses and clears those settings on construction and
 * destruction. It also routes every message box to a handler that records the request and returns
 * `answer`. `setExportSettings` writes the folder, name and separator that an export reads, and
 * `readFile` reads the result back.
 */
#ifndef TESTVIEW_H
#define TESTVIEW_H

#include "analysisboxes.h"
#include "analysisexportdialog.h"
#include "analysiswidget.h"
#include "copyabletable.h"
#include "qstringprinter.h"

#include <QCoreApplication>
#include <QFile>
#include <QSettings>

// A view whose body is a fixed text, with the base's members in reach of the tests.
class TestView : public AnalysisWidget {
public:
    TestView() : AnalysisWidget(nullptr) {
        analysisTitle = QStringLiteral("Test View");
    }

    // The body is returned unchanged, so a test decides exactly what an export writes.
    QString getCsvData() override {
        return body;
    }
    // Each slot only increments its counter, so a test can check which action triggered which
    // slot.
    void onStoreEstimationToLabbook() override {
        ++labbookCalls;
    }
    void onLinearFit() override {
        ++linearCalls;
    }
    void onBoltzmannSigmoidFit() override {
        ++boltzmannCalls;
    }
    void onGaussianFit() override {
        ++gaussianCalls;
    }

    using AnalysisWidget::boltzmannFitAction;
    using AnalysisWidget::boltzmannFitButton;
    using AnalysisWidget::channelAction;
    using AnalysisWidget::channelCombo;
    using AnalysisWidget::csvSeparator;
    using AnalysisWidget::csvStreamLocale;
    using AnalysisWidget::dataColumns;
    using AnalysisWidget::dataFrame;
    using AnalysisWidget::dataRows;
    using AnalysisWidget::dataTable;
    using AnalysisWidget::exportAction;
    using AnalysisWidget::exportButton;
    using AnalysisWidget::exportDialog;
    using AnalysisWidget::exportSeparator;
    using AnalysisWidget::fitFrame;
    using AnalysisWidget::fitRows;
    using AnalysisWidget::fitSeparator;
    using AnalysisWidget::fitTable;
    using AnalysisWidget::formulaFrame;
    using AnalysisWidget::formulaLayout;
    using AnalysisWidget::formulaSpacer;
    using AnalysisWidget::gaussianFitAction;
    using AnalysisWidget::gaussianFitButton;
    using AnalysisWidget::labbookAction;
    using AnalysisWidget::labbookButton;
    using AnalysisWidget::linearFitAction;
    using AnalysisWidget::linearFitButton;
    using AnalysisWidget::mainFrame;
    using AnalysisWidget::recording;
    using AnalysisWidget::seriesName;
    using AnalysisWidget::toolBar;
    using AnalysisWidget::viewDataAction;
    using AnalysisWidget::viewDataButton;
    using AnalysisWidget::viewFitValuesAction;
    using AnalysisWidget::viewFitValuesButton;
    using AnalysisWidget::viewFormulaeAction;
    using AnalysisWidget::viewFormulaeButton;

    QString body;
    int labbookCalls = 0;
    int linearCalls = 0;
    int boltzmannCalls = 0;
    int gaussianCalls = 0;
};

// Settings of the program's own names, emptied; boxes answered by a script and recorded.
class AnalysisViewsEnvironment {
public:
    AnalysisViewsEnvironment() {
        QCoreApplication::setOrganizationName(QStringLiteral("Quarnell S.R.L."));
        QCoreApplication::setApplicationName(QStringLiteral("Morvane"));
        // The names are set first, so this default-constructed `QSettings` opens their store, and
        // every test starts with it empty.
        QSettings().clear();
        // The handler captures `this`, so the destructor removes it before the environment goes
        // away. Otherwise a later box would call into a destroyed object.
        setAnalysisBoxHandler([this](const AnalysisBoxRequest& request) {
            boxes.append(request);
            return answer;
        });
    }
    ~AnalysisViewsEnvironment() {
        setAnalysisBoxHandler(nullptr);
        QSettings().clear();
    }

    QList<AnalysisBoxRequest> boxes;
    // Every recorded box returns this answer, -1 unless a test changes it.
    int answer = -1;
};

inline QString readFile(const QString& name) {
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) {
        // A missing file yields a marker text instead of an empty string, so content checks fail
        // visibly.
        return QStringLiteral("<missing>");
    }
    return QString::fromUtf8(file.readAll());
}

// The tests use a separator index of 0 for a comma, 1 for a semicolon and 2 for a tab.
inline void setExportSettings(const QString& folder, const QString& name, int separator) {
    QSettings settings;
    settings.setValue("Analysis/Online/Settings/exportPath", folder);
    settings.setValue("Analysis/Online/Settings/exportName", name);
    settings.setValue("Analysis/Online/Settings/exportSeparator", separator);
}

#endif
