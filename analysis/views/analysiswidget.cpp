/*
 * Builds the frame shared by the analysis docks: one content widget holds a tool bar over four
 * frames. Only the main frame shows at start; the data, formula and fit frames wait for their view
 * buttons. The constructor makes the frames and their layouts before buildToolBar and buildFrames
 * fill them. The fit and lab-book buttons call virtual slots, and the export button opens the
 * dialog, so each view supplies its own behaviour. The shown flag, set by onAnalyzing and
 * showOnFirstResult, decides when a run may open the dock.
 */
#include "analysiswidget.h"

#include "analysisexportdialog.h"
#include "copyabletable.h"
#include "csvlocale.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QIcon>
#include <QLayoutItem>
#include <QPixmap>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const int tableColumns = 5;
const int tableRows = 6;

// Hands the frame's zero-margin layout back through the reference, which is how the constructor
// fills mainLayout, dataLayout, formulaLayout and fitLayout with one call each.
QFrame* makeFrame(QVBoxLayout*& layout) {
    auto* frame = new QFrame;
    layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    return frame;
}

// Deletes the items in the top-left block of rows by columns only, skipping cells without an item;
// the view's counters, not the table size, give the block.
void removeTableItems(CopyableTable* table, int rows, int columns) {
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            if (table->item(row, column) != nullptr) {
                table->removeCellWidget(row, column);
                delete table->takeItem(row, column);
            }
        }
    }
}

} // namespace

AnalysisWidget::AnalysisWidget(QWidget* parent) :
    QDockWidget(parent),
    seriesName(QStringLiteral("Series")),
    csvSeparator(QStringLiteral(",")),
    systemLocale(QLocale::system()) {
    auto* content = new QWidget;
    auto* contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    toolBar = new QToolBar;
    mainFrame = makeFrame(mainLayout);
    dataFrame = makeFrame(dataLayout);
    formulaFrame = makeFrame(formulaLayout);
    fitFrame = makeFrame(fitLayout);
    for (QWidget* widget : {static_cast<QWidget*>(toolBar), static_cast<QWidget*>(mainFrame),
                            static_cast<QWidget*>(dataFrame), static_cast<QWidget*>(formulaFrame),
                            static_cast<QWidget*>(fitFrame)}) {
        // The tool bar keeps its own height (stretch 0) while the frames share the rest (stretch
        // 1).
        contentLayout->addWidget(widget, widget == toolBar ? 0 : 1);
    }
    // Areas that cannot grow (tables, read-outs) stay at the top; areas that can take the space.
    contentLayout->addStretch(0);
    setWidget(content);

    buildToolBar();
    buildFrames();
}

AnalysisWidget::~AnalysisWidget() {
    // The dialog is created without a parent argument and is deleted here with the dock.
    delete exportDialog;
}

void AnalysisWidget::buildToolBar() {
    toolBar->setStyleSheet(QStringLiteral("QToolBar{border:1px solid rgb(192,192,192);}"));
    toolBar->setContentsMargins(0, 0, 0, 0);

    channelCombo = new QComboBox;
    // A view hides the selector through this action, as the AP statistics view does with one
    // channel.
    channelAction = toolBar->addWidget(channelCombo);
    connect(channelCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &AnalysisWidget::channelSelected);

    // Each call stores the button's tool-bar action in the member passed by reference, so views
    // can later hide or disable the button through that action.
    viewDataButton = addToolButton(viewDataAction, "View analysis data", ":/imgs/view table.png", true);
    labbookButton = addToolButton(labbookAction, "Copy analysis results to lab-book", ":/imgs/edit parameters.png", false);
    exportButton = addToolButton(exportAction, "Export analysis data to .csv", ":/imgs/analysis export.png", false);
    // Built with the dock's locale so its default separator matches; accepting it runs the write
    // in onExportAccepted.
    exportDialog = new AnalysisExportDialog(systemLocale);
    connect(exportDialog, &QDialog::accepted, this, &AnalysisWidget::onExportAccepted);
    exportSeparator = toolBar->addSeparator();
    linearFitButton = addToolButton(linearFitAction, "Linear fit", ":/imgs/analysis linear fit.png", false);
    boltzmannFitButton = addToolButton(boltzmannFitAction, "Boltzmann sigmoid fit",
                                       ":/imgs/analysis boltzmann sigmoid fit.png", false);
    gaussianFitButton = addToolButton(gaussianFitAction, "Gaussian fit", ":/imgs/analysis gaussian fit.png", false);
    viewFormulaeButton = addToolButton(viewFormulaeAction, "View fit formulae", ":/imgs/view formula.png", true);
    viewFitValuesButton = addToolButton(viewFitValuesAction, "View fit values", ":/imgs/view table.png", true);
    fitSeparator = toolBar->addSeparator();

    // Slots are virtual: calls through the base reach the view's overrides.
    connect(labbookButton, &QToolButton::clicked, this, [this] { onStoreEstimationToLabbook(); });
    // The button only shows the dialog; nothing is written until it is accepted.
    connect(exportButton, &QToolButton::clicked, exportDialog, &QDialog::show);
    connect(linearFitButton, &QToolButton::clicked, this, [this] { onLinearFit(); });
    connect(boltzmannFitButton, &QToolButton::clicked, this, [this] { onBoltzmannSigmoidFit(); });
    connect(gaussianFitButton, &QToolButton::clicked, this, [this] { onGaussianFit(); });
    for (QToolButton* button : {viewDataButton, viewFormulaeButton, viewFitValuesButton}) {
        connect(button, &QToolButton::clicked, this, [this, button](bool checked) { onViewButtonClicked(button, checked); });
    }

    for (QAction* action : {linearFitAction, boltzmannFitAction, gaussianFitAction}) {
        action->setEnabled(false);
    }
    toolBar->hide();
}

QToolButton* AnalysisWidget::addToolButton(QAction*& action, const char* tooltip, const char* icon, bool checkable) {
    auto* button = new QToolButton;
    button->setToolTip(QString::fromUtf8(tooltip));
    button->setIcon(QIcon(QPixmap(QString::fromUtf8(icon))));
    button->setCheckable(checkable);
    action = toolBar->addWidget(button);
    return button;
}

void AnalysisWidget::buildFrames() {
    dataTable = new CopyableTable;
    fitTable = new CopyableTable;
    for (CopyableTable* table : {dataTable, fitTable}) {
        table->setColumnCount(tableColumns);
        table->setRowCount(tableRows);
        table->horizontalHeader()->hide();
        table->verticalHeader()->hide();
        // Installed on the dock, so each table's filter sees the events sent to the dock itself.
        installEventFilter(table);
    }
    dataLayout->addWidget(dataTable);
    // The spacer stays the last item of the formula layout, and clearFormulae deletes only what
    // sits before it.
    formulaSpacer = new QWidget;
    formulaSpacer->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    formulaLayout->addWidget(formulaSpacer);
    fitLayout->addWidget(fitTable);
    dataFrame->hide();
    formulaFrame->hide();
    fitFrame->hide();
}

// Acts as exclusive tabs over the main frame. With data open, clicking formulae hides data,
// unchecks its button and shows formulae; unchecking a button shows the main frame again.
// setChecked does not emit clicked, so the unchecking does not recurse into this handler.
void AnalysisWidget::onViewButtonClicked(QToolButton* button, bool checked) {
    const struct {
        QToolButton* button;
        QFrame* frame;
    } areas[] = {{viewDataButton, dataFrame}, {viewFormulaeButton, formulaFrame}, {viewFitValuesButton, fitFrame}};
    mainFrame->setVisible(!checked);
    for (const auto& area : areas) {
        if (area.button == button) {
            area.frame->setVisible(checked);
        } else if (checked) {
            area.frame->hide();
            area.button->setChecked(false);
        }
    }
}

void AnalysisWidget::clearDataTable() {
    // dataRows and dataColumns bound the block the view filled; afterwards the table returns to
    // its default 5 columns by 6 rows.
    removeTableItems(dataTable, dataRows, dataColumns);
    dataRows = 0;
    dataColumns = 0;
    dataTable->setColumnCount(tableColumns);
    dataTable->setRowCount(tableRows);
}

void AnalysisWidget::clearFormulae() {
    // Walks backward from just before the spacer, so taking an item never shifts those still to
    // visit; without the spacer, indexOf gives -1 and nothing is removed.
    for (int index = formulaLayout->indexOf(formulaSpacer) - 1; index >= 0; --index) {
        QLayoutItem* item = formulaLayout->takeAt(index);
        delete item->widget();
        delete item;
    }
    // Only fitRows rows are cleared, but across every column; the column count is left as it is.
    removeTableItems(fitTable, fitRows, fitTable->columnCount());
    fitRows = 0;
    fitTable->setRowCount(tableRows);
}

void AnalysisWidget::setSystemLocale(const QLocale& system) {
    systemLocale = system;
    exportDialog->setSystemLocale(system);
}

void AnalysisWidget::onNewRecordFile(QString name) {
    seriesName = name;
}

void AnalysisWidget::onRecording(bool flag) {
    recording = flag;
}

void AnalysisWidget::onAnalyzing(bool flag) {
    // A run's start clears shown, so its first result opens the dock; the run's end sets it, so
    // later results do not reopen a dock the user closed.
    shown = !flag;
}

void AnalysisWidget::addChannels(unsigned int channels) {
    // Numbered from 1: with 3 the items are "Ch 1" to "Ch 3"; with 0 the combo stays empty.
    for (unsigned int channel = 1; channel <= channels; ++channel) {
        channelCombo->addItem(QStringLiteral("Ch %1").arg(channel));
    }
    channelCombo->setCurrentIndex(0);
}

QLocale AnalysisWidget::csvStreamLocale() const {
    // Built from the system locale and the separator last accepted in the export dialog, which
    // onExportAccepted stores in csvSeparator.
    return csvLocale(systemLocale, csvSeparator);
}

void AnalysisWidget::showOnFirstResult() {
    if (!shown) {
        shown = true;
        show();
        // Among tabbed views, the one that opens by itself comes to the front.
        raise();
    }
}
