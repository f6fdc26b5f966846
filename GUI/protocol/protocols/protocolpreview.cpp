/*
 * Draws a protocol's stimulus preview and hosts its cursor bar. updateView is the main path: it
 * clears the drawn curves, interprets the editor items into runtime items, then walks them into
 * curves and time-line sections. Unless the preview is minimal, it then pushes the items, the
 * status, the sections and the applied range back to the protocol and rebinds the cursors. The
 * allowed stimulus window is recomputed whenever the stimulus range or the holding delta changes,
 * and it feeds both the walk and the error message. MinimalProtocolPreview hides the cursor bar
 * and skips every write back to the protocol and every cursor update.
 */
#include "protocolpreview.h"

#include <qwt_plot.h>
#include <qwt_plot_textlabel.h>
#include <qwt_text.h>

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <limits>

#include "commlib.h"
#include "cursorsmanager.h"
#include "curve.h"
#include "editoritemviews.h"
#include "headroomscaleengine.h"
#include "previewmessage.h"
#include "protocolinterpretation.h"
#include "protocolplot.h"
#include "protocolsections.h"
#include "protocolwidget.h"

namespace {

constexpr int PlotMinimumHeight = 220;

QString unitText(int prefix, const std::string& unit) {
    // A prefix out of range falls back to no prefix, so the lookup stays inside unitPrefixes.
    const int index = prefix < 0 || prefix >= dvkCommLib::UnitPfxNum ? dvkCommLib::UnitPfxNone : prefix;
    return QString::fromStdString(dvkCommLib::unitPrefixes[index] + unit);
}

} // namespace

// timeUnit is built in the initializer list. The stimulus unit and the window come from
// setStimulusRange, which calls setYUnit and so needs the plot created first.
ProtocolPreview::ProtocolPreview(dvkCommLib::CommLib* lib, dvkCommLib::RangedMeasurement_t timeRange,
                                 dvkCommLib::RangedMeasurement_t stimulusRange, QString title)
    : lib(lib), timeRange(timeRange),
      timeUnit(unitText(timeRange.prefix, timeRange.unit)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(2);

    plot = new ProtocolPlot(lib, this, QString(), QString());
    // Tall enough for overlaid sweeps and the cursor numbers to read apart.
    plot->setMinimumHeight(PlotMinimumHeight);
    plot->setTitle(title);
    plot->setXUnit(timeUnit);
    plot->setAxisAutoScale(QwtPlot::yLeft, true);
    plot->setAxisAutoScale(QwtPlot::xBottom, true);
    plot->setAxisScaleEngine(QwtPlot::yLeft, new HeadroomScaleEngine);
    setStimulusRange(stimulusRange);

    // A single hidden label overlays the plot. showMessage only replaces its text, keeping the
    // bold, red, centred style set here.
    QwtText message(QStringLiteral("ERROR"));
    message.setRenderFlags(Qt::AlignHCenter | Qt::AlignVCenter);
    QFont bold = message.font();
    bold.setWeight(QFont::Bold);
    message.setFont(bold);
    message.setColor(Qt::red);
    messageLabel = new QwtPlotTextLabel;
    messageLabel->setText(message);
    messageLabel->attach(plot);
    messageLabel->hide();

    // Zero triggers are assumed without a library or when the query fails. The cursors manager and
    // the warning tooltip both read this count, so it must be set before buildCursorBar.
    if (lib == nullptr || lib->getMaxOutputTriggers(maxOutputTriggers) != dvkCommLib::Success) {
        maxOutputTriggers = 0;
    }
    cursorsManager = new CursorsManager(plot, maxOutputTriggers);
    cursorsManager->setParent(this);

    buildCursorBar();
    layout->addWidget(plot);
    layout->addWidget(cursorBar);
    // Falls back to 0 when there is no library or the query fails.
    if (lib == nullptr || lib->getMaxProtocolItems(maxProtocolItems) != dvkCommLib::Success) {
        maxProtocolItems = 0;
    }
}

ProtocolPreview::~ProtocolPreview() {
    clearView();
    // The cursors go before the time line they are bound to.
    delete plot;
    plot = nullptr;
}

void ProtocolPreview::buildCursorBar() {
    cursorBar = new QFrame;
    cursorBar->setFrameStyle(QFrame::Box | QFrame::Sunken);
    cursorBar->setLineWidth(1);
    cursorBar->setMidLineWidth(0);
    auto* row = new QHBoxLayout(cursorBar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);

    // Makes square labels with the icon scaled a little smaller than the label, 24 inside 26
    // pixels here.
    const auto iconLabel = [](const QString& icon, int side, int iconSide) {
        auto* label = new QLabel;
        label->setFixedSize(side, side);
        label->setPixmap(QPixmap(icon).scaled(iconSide, iconSide, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        return label;
    };

    manageButton = new QPushButton(QStringLiteral("Manage cursors"));
    manageButton->setCheckable(true);
    manageButton->setChecked(false);

    QLabel* help = iconLabel(QStringLiteral(":/imgs/help icon.png"), 26, 24);
    help->setToolTip(QStringLiteral("Click Manage Cursors to interact with the protocol cursors:\n"
                                    "- double click on the plot to create a new cursor\n"
                                    "- right click on a cursor to open its properties panel\n"
                                    "- left click and drag to move a cursor\n"
                                    "- drag a cursor below the plot to delete it (WARNING: this can't be undone)"));

    warningLabel = iconLabel(QStringLiteral(":/imgs/warning icon.png"), 26, 24);
    warningLabel->hide();
    // With fewer than two triggers the tooltip says triggers are unavailable. Otherwise it says
    // only maxOutputTriggers - 1 apply, so 3 with a limit of 4.
    warningLabel->setToolTip(maxOutputTriggers < 2
                                 ? QStringLiteral("Output digital trigger events are not available for this device.")
                                 : QStringLiteral("Too many output digital trigger events set.\nOnly the first ") +
                                       QString::number(maxOutputTriggers - 1) +
                                       QStringLiteral(" triggers will be applied."));

    const QString hintText = QStringLiteral(" Double-click to add cursors ");
    auto* hint = new QLabel(hintText);
    hint->setStyleSheet(QStringLiteral("color:red"));
    // The width is fixed to the full text before the text is cleared, so showing or hiding the
    // hint never shifts the bar.
    hint->setFixedWidth(hint->fontMetrics().horizontalAdvance(hintText));
    hint->setText(QString());
    connect(manageButton, &QPushButton::clicked, this, [this, hint](bool checked) {
        onManageCursorsClicked(checked, hint);
    });

    placeholderLabel = new QLabel;
    // Takes the warning icon's place while the warning is hidden, so the bar's layout stays the
    // same.
    placeholderLabel->setFixedSize(26, 26);

    binClosed = QPixmap(QStringLiteral(":/imgs/trash bin closed.png"))
                    .scaled(30, 30, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    binOpen = QPixmap(QStringLiteral(":/imgs/trash bin open.png"))
                  .scaled(30, 30, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    binLabel = new QLabel;
    binLabel->setFixedSize(32, 32);
    binLabel->setPixmap(binClosed);
    binLabel->setToolTip(QStringLiteral("Cursors bin: drag cursors here to delete them"));
    // The plot opens and closes the bin as a dragged cursor crosses the deletion depth.
    connect(plot, &ProtocolPlot::openCursorBin, this,
            [this](bool open) { binLabel->setPixmap(open ? binOpen : binClosed); });

    const auto expanding = [] {
        auto* spacer = new QWidget;
        spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        return spacer;
    };
    row->addWidget(manageButton);
    row->addWidget(help);
    row->addWidget(warningLabel);
    row->addWidget(hint);
    row->addWidget(placeholderLabel);
    row->addWidget(expanding());
    row->addWidget(binLabel);
    row->addWidget(expanding());
    // As wide as everything left of the bin, so that the bin sits in the middle of the bar.
    auto* balance = new QWidget;
    balance->setFixedWidth(manageButton->sizeHint().width() + help->width() + warningLabel->width() + hint->width());
    row->addWidget(balance);
}

void ProtocolPreview::onManageCursorsClicked(bool checked, QLabel* hint) {
    plot->onEnableCursorManagement(checked);
    hint->setText(checked ? QStringLiteral(" Double-click to add cursors ") : QString());
}

void ProtocolPreview::switchCursorManagementOff() {
    if (manageButton->isChecked()) {
        // click() is used instead of setChecked because it emits `clicked`, so the handler also
        // turns off the plot's pickers and the hint.
        manageButton->click();
    }
}

void ProtocolPreview::setProtocol(ProtocolWidget* p) {
    protocol = p;
    // A minimal preview never hands the protocol to the cursors manager.
    if (!minimal) {
        cursorsManager->setProtocol(p);
    }
}

void ProtocolPreview::setStimulusRange(dvkCommLib::RangedMeasurement_t& range) {
    stimulusRange = range;
    stimulusUnit = unitText(range.prefix, range.unit);
    // The holding delta is rescaled to the new prefix before the window is recomputed, so both use
    // the same units.
    holdingDelta.convertValue(range.prefix);
    recomputeWindow();
    plot->setYUnit(stimulusUnit);
}

void ProtocolPreview::setHoldingDelta(dvkCommLib::Measurement& delta) {
    holdingDelta = delta;
    // Brought to the stimulus prefix so the window arithmetic mixes no scales.
    holdingDelta.convertValue(stimulusRange.prefix);
    recomputeWindow();
}

void ProtocolPreview::recomputeWindow() {
    window = allowedWindow(stimulusRange, holdingDelta.value);
}

void ProtocolPreview::setAnalysisPidl(AnalysisProtocolItemDropList* list) {
    cursorsManager->setAnalysisPidl(list);
}

void ProtocolPreview::setTooManyTriggersWarning(bool on) {
    // The warning and its placeholder swap visibility, so exactly one of them fills the slot.
    warningLabel->setVisible(on);
    placeholderLabel->setVisible(!on);
}

bool ProtocolPreview::importKryl(KrylManager* kryl, QString parent, KrylStatus_t& status) {
    return plot->importKryl(kryl, parent, status);
}

bool ProtocolPreview::exportKryl(KrylManager* kryl, QString parent, KrylStatus_t& status) {
    return plot->exportKryl(kryl, parent, status);
}

ItemsProcStatus_t ProtocolPreview::interpretProtocolItems(ProtocolWidget* p) {
    QVector<ProtocolDropItem*>* dropItems = p->getProtocolDropItems();
    // Without drop items, an empty list is interpreted.
    const QVector<EditorItemView> views = dropItems != nullptr ? editorItemViews(*dropItems) : QVector<EditorItemView>();
    ProtocolInterpretation interpretation = interpretEditorItems(views, p->getHold().value, p->getHoldRef(),
                                                                 maxProtocolItems);
    runtimeItems = std::move(interpretation.items);
    // Only statuses from ItemsProcOk to ItemsProcTooManyItems update the message here. Any other
    // leaves the label as it was.
    if (interpretation.status >= ItemsProcOk && interpretation.status <= ItemsProcTooManyItems) {
        showMessage(interpretation.status);
    }
    return interpretation.status;
}

void ProtocolPreview::showMessage(ItemsProcStatus_t status) {
    // previewMessage chooses whether to keep, hide or replace the text, using the window bounds,
    // the units and the minimum duration.
    const PreviewMessage message =
        previewMessage(status, PreviewLimits{window.min, window.max, stimulusUnit, timeRange.min, timeUnit});
    if (message.action == PreviewMessage::Keep) {
        return;
    }
    if (message.action == PreviewMessage::Hide) {
        messageLabel->hide();
    } else {
        QwtText text = messageLabel->text();
        // The old QwtText is reused so that its font, colour and alignment survive the new text.
        text.setText(message.text);
        messageLabel->setText(text);
        messageLabel->show();
    }
    plot->replot();
}

void ProtocolPreview::clearView() {
    // Each curve is detached from the plot before it is deleted. Its samples live in the same
    // DrawnCurve and go with the entry on clear.
    for (const auto& drawn : curves) {
        drawn->curve->detach();
        delete drawn->curve;
    }
    curves.clear();
    runtimeItems.clear();
}

void ProtocolPreview::drawCurves(QVector<PreviewCurve>& drawn) {
    curves.reserve(drawn.size());
    for (PreviewCurve& points : drawn) {
        auto entry = std::make_unique<DrawnCurve>();
        entry->points = std::move(points);
        entry->curve = new Curve(entry->points.pen, entry->points.width);
        // setRawSamples keeps pointers into the entry's vectors without copying them. The points
        // must therefore stay in the same entry as the curve, unchanged, until clearView.
        entry->curve->setRawSamples(entry->points.x.constData(), entry->points.y.constData(), entry->points.x.size());
        entry->curve->attach(plot);
        curves.push_back(std::move(entry));
    }
}

void ProtocolPreview::updateView() {
    // Every update starts from an empty plot and an empty list of runtime items.
    clearView();
    if (protocol == nullptr) {
        return;
    }
    const ItemsProcStatus_t interpreted = interpretProtocolItems(protocol);
    PreviewWalkInput input;
    input.hold = protocol->getHold().value;
    input.sweeps = protocol->getSweepsNum();
    input.windowMin = window.min;
    input.windowMax = window.max;
    input.minDuration = timeRange.min;
    input.minimal = minimal;

    // A failed interpretation draws nothing. The protocol still receives the items and the status;
    // the cursors are hidden, management and analysis are turned off, and the protocol is marked
    // invalid. The previous time line is left in place.
    if (interpreted != ItemsProcOk) {
        if (!minimal) {
            protocol->pushProtocolItems(runtimeItems);
            protocol->pushProcessingStatus(interpreted);
            plot->setCursorsVisibility(false);
            switchCursorManagementOff();
            cursorsManager->enableAnalysis(false);
            protocol->setProtocolValid(false);
        }
        plot->replot();
        return;
    }

    // The walk has its own status, which can differ from ItemsProcOk even after a good
    // interpretation.
    PreviewWalk walk = walkPreview(runtimeItems, input);
    drawCurves(walk.curves);
    const bool valid = walk.status == ItemsProcOk;
    if (!minimal) {
        protocol->pushProtocolItems(runtimeItems);
        protocol->pushProcessingStatus(walk.status);
        // Cursors show only after a valid walk.
        plot->setCursorsVisibility(valid);
        if (!valid) {
            switchCursorManagementOff();
        }
        // The old time line goes only once the cursors are bound to the new one.
        std::unique_ptr<ProtocolSections> previous = std::move(sections);
        sections = std::move(walk.sections);
        protocol->setProtocolSections(sections.get());
        plot->setProtocol(protocol);
        previous.reset();
        cursorsManager->enableAnalysis(valid);
        protocol->setProtocolValid(valid);
        // The applied range is the walk's lowest and highest level, in the stimulus range's prefix
        // and unit.
        dvkCommLib::RangedMeasurement_t applied;
        applied.min = walk.minLevel;
        applied.max = walk.maxLevel;
        applied.prefix = stimulusRange.prefix;
        applied.unit = stimulusRange.unit;
        protocol->setAppliedRange(applied);
    }
    // The message and the replot run for minimal previews too.
    showMessage(walk.status);
    plot->replot();
}

ProtocolPlot* ProtocolPreview::getPlot() const {
    return plot;
}

CursorsManager* ProtocolPreview::getCursorsManager() const {
    return cursorsManager;
}

const ProtocolItems& ProtocolPreview::getRuntimeItems() const {
    return runtimeItems;
}

AllowedWindow ProtocolPreview::getAllowedWindow() const {
    return window;
}

// Hiding the label keeps its text, so this still returns the last text set after a hide.
QString ProtocolPreview::getMessageText() const {
    return messageLabel->text().text();
}

bool ProtocolPreview::isMessageShown() const {
    return messageLabel->isVisible();
}

bool ProtocolPreview::isMinimal() const {
    return minimal;
}

MinimalProtocolPreview::MinimalProtocolPreview(dvkCommLib::CommLib* lib, dvkCommLib::RangedMeasurement_t timeRange,
                                               dvkCommLib::RangedMeasurement_t stimulusRange, QString title)
    : ProtocolPreview(lib, timeRange, stimulusRange, title) {
    // minimal is set after the base constructor has run with it false. Nothing in that constructor
    // reads it.
    cursorBar->hide();
    minimal = true;
}
