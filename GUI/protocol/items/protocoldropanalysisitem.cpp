/*
 * Implements the analysis row: a set of time points, each a combo box that chooses one of the
 * protocol's cursors and sits in the property grid under the description. defineKind sets the
 * kind's look, count, check shape and summary format, then builds the time-point rows. addCursors
 * and removeCursors keep those boxes in step with the protocol's cursor list, which the item only
 * points to. Every refresh follows one path: onAcceptPropertyDialog calls onSetString, which runs
 * the common check and then the shape's ordering tests, shows the summary or the failure text, and
 * emits analysisChanged. Kryl export writes the count and each box's index, and import reads them
 * back in that order.
 */
#include "protocoldropanalysisitem.h"

#include <QBrush>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QStringList>

#include "krylmanager.h"
#include "protocolcursor.h"
#include "protocoldropanalysisitemparam.h"
#include "protocolitemkinds.h"
#include "sharedicon.h"

namespace {

// Every check returns this string on success, and onSetString and onCheckCursorsValidity compare
// against it, so validText and all check methods must hand back this same value.
const QString okText = QStringLiteral("OK");
// Kryl keys: exportKryl writes the count under this key, then one entry per time point under the
// next key, and importKryl reads them in that order.
const QString countKey = QStringLiteral("timepointsnum");
const QString timePointKey = QStringLiteral("timepoint");
// Grid columns, each given stretch 2: a time point's label spans columns 0 to 1 and its box spans
// columns 2 to 4.
constexpr int ColumnsNum = 5;

} // namespace

ProtocolDropAnalysisItem::ProtocolDropAnalysisItem(dvkCommLib::CommLib* lib, ProtocolItemCtrlManager* ctrlManager,
                                                   double holding, int clamp, int type)
    : ProtocolDropItem(lib, ctrlManager, holding, clamp, type),
      enabled(true),
      timePointsNum(0),
      protocolCursors(nullptr),
      shape(CheckShape_t::TwoPoint) {
    disableReceiveData();
    setBackground(QBrush(protocolGroupColour(ProtocolItemGroup_t::Analysis)));
    // No cursor list is held yet, so the row starts with the missing-cursor text until the first
    // refresh replaces it.
    setText(QStringLiteral("Cursors not set"));
    for (int column = 0; column < ColumnsNum; ++column) {
        propertyGrid->setColumnStretch(column, 2);
    }
}

// The panel, deleted by the base afterwards, takes the time points' widgets with it.
ProtocolDropAnalysisItem::~ProtocolDropAnalysisItem() {
    // Deletes the params only; each param's destructor frees just the widgets that no parent took.
    qDeleteAll(timePoints);
    timePoints.clear();
}

QString ProtocolDropAnalysisItem::validText() {
    return okText;
}

void ProtocolDropAnalysisItem::defineKind(const AnalysisKindLook_t& look) {
    const ProtocolItemKind_t* kind = protocolItemKind(look.paletteId);
    // A palette id with no kind entry leaves the item with an empty icon instead of failing.
    setIcon(kind != nullptr ? sharedIcon(QString::fromLatin1(kind->icon)) : QIcon());
    propertyDialog->setWindowTitle(QString::fromUtf8(look.title));
    descriptionLabel->setText(QString::fromUtf8(look.description));
    descriptionLabel->show();
    // initializeWidgets must run after these assignments, because it reads timePointsNum to know
    // how many rows to build.
    timePointsNum = look.timePoints;
    consumerType = look.consumer;
    summaryFormat = QString::fromUtf8(look.summary);
    shape = look.shape;
    initializeWidgets();
}

void ProtocolDropAnalysisItem::initializeWidgets() {
    for (int number = 1; number <= timePointsNum; ++number) {
        appendTimePoint(number);
    }
    // One slot per time point, all null until checkTimePoints succeeds; qMax keeps a negative
    // count from giving a negative size.
    chosenCursors = QVector<ProtocolCursor*>(qMax(timePointsNum, 0), nullptr);
}

void ProtocolDropAnalysisItem::updateTimePointsNum(int count) {
    Q_UNUSED(count)
}

void ProtocolDropAnalysisItem::appendTimePoint(int number) {
    auto* timePoint = new ProtocolDropAnalysisItemParam(QStringLiteral("Time point %1").arg(number));
    // Time point 1 goes in grid row 2, time point 2 in row 3, and so on.
    propertyGrid->addWidget(timePoint->getNameWidget(), number + 1, 0, 1, 2, Qt::AlignRight);
    propertyGrid->addWidget(timePoint->getTimePointWidget(), number + 1, 2, 1, 3);
    timePoints.append(timePoint);
}

void ProtocolDropAnalysisItem::removeTimePointsFrom(int count) {
    // Removes from the end, and a negative count removes all. The widgets are deleted before their
    // param; the param's QPointers then read null, so its destructor deletes nothing twice.
    while (timePoints.size() > qMax(count, 0)) {
        ProtocolDropAnalysisItemParam* timePoint = timePoints.takeLast();
        for (QWidget* widget : {static_cast<QWidget*>(timePoint->getNameWidget()),
                                static_cast<QWidget*>(timePoint->getTimePointWidget())}) {
            propertyGrid->removeWidget(widget);
            delete widget;
        }
        delete timePoint;
    }
}

void ProtocolDropAnalysisItem::listCursors() {
    // Without a list there is nothing to add, so each box keeps only its none entry.
    if (protocolCursors == nullptr) {
        return;
    }
    for (ProtocolDropAnalysisItemParam* timePoint : timePoints) {
        // With 3 cursors listed, each box grows to none, "Cursor 1", "Cursor 2" and "Cursor 3".
        // Entries already present are not touched, so the current choices stay.
        timePoint->addCursors(protocolCursors->size());
    }
}

void ProtocolDropAnalysisItem::addCursors(QVector<ProtocolCursor*>* cursors) {
    protocolCursors = cursors;
    listCursors();
}

void ProtocolDropAnalysisItem::removeCursors(QVector<ProtocolCursor*>* cursors, QVector<int> map) {
    protocolCursors = cursors;
    // Each box renames or drops its entries through the map. A choice may have fallen back to
    // none, so the row is refreshed afterwards.
    for (ProtocolDropAnalysisItemParam* timePoint : timePoints) {
        timePoint->removeCursors(map);
    }
    onAcceptPropertyDialog();
}

QVector<int> ProtocolDropAnalysisItem::getCursorMapping() const {
    QVector<int> mapping;
    mapping.reserve(timePoints.size());
    for (const ProtocolDropAnalysisItemParam* timePoint : timePoints) {
        // Box entry k is cursor k, so k − 1 gives the list position, and the none entry (0) gives
        // −1.
        mapping.append(timePoint->getCursorIdx() - 1);
    }
    return mapping;
}

int ProtocolDropAnalysisItem::getTimePointsNum() const {
    return timePointsNum;
}

ProtocolDropAnalysisItemParam* ProtocolDropAnalysisItem::getTimePoint(int index) const {
    // Out-of-range indexes give nullptr rather than an assert.
    return index >= 0 && index < timePoints.size() ? timePoints[index] : nullptr;
}

int ProtocolDropAnalysisItem::cursorNumber(int timePoint) const {
    // Callers pass 1 to timePointsNum. The result is the box index, which is the number the user
    // sees as "Cursor k".
    return timePoints[timePoint - 1]->getCursorIdx();
}

// A list not handed over yet counts as empty. A choice beyond the list's end (a stale entry)
// counts as not set, so no check reads past the list.
bool ProtocolDropAnalysisItem::allTimePointsSet() const {
    // If fewer cursors are listed than there are time points, the check fails before any box is
    // read.
    const int listed = protocolCursors != nullptr ? protocolCursors->size() : 0;
    if (listed < timePointsNum) {
        return false;
    }
    for (const ProtocolDropAnalysisItemParam* timePoint : timePoints) {
        const int index = timePoint->getCursorIdx();
        // Index 0 is the none entry.
        if (index <= 0 || index > listed) {
            return false;
        }
    }
    return true;
}

QString ProtocolDropAnalysisItem::checkTimePoints() {
    // A disabled protocol is reported before any cursor problem.
    if (!enabled) {
        setInvalidProtocolToolTip();
        return QStringLiteral("Invalid protocol");
    }
    if (!allTimePointsSet()) {
        setMissingCursorsToolTip();
        return QStringLiteral("Cursors not set");
    }
    // Box index minus 1 gives the list position; for example, a box on "Cursor 3" takes
    // protocolCursors[2].
    for (int i = 0; i < timePoints.size() && i < chosenCursors.size(); ++i) {
        chosenCursors[i] = protocolCursors->at(timePoints[i]->getCursorIdx() - 1);
    }
    return okText;
}

QString ProtocolDropAnalysisItem::onCheckCursorsValidity() {
    // The ordering tests run only after the common check succeeded, because they dereference
    // chosenCursors, which only that success fills.
    const QString answer = checkTimePoints();
    if (answer != okText) {
        return answer;
    }
    return runCursorTests();
}

QVector<ProtocolDropAnalysisItem::CursorTest> ProtocolDropAnalysisItem::cursorTests() const {
    // The fixed shapes give all precedence tests first, then the loop tests; the pairwise shape
    // interleaves the two per pair.
    switch (shape) {
    case CheckShape_t::TwoPoint:
        return {{true, 1, 2}, {false, 1, 2}};
    case CheckShape_t::FourPoint:
        return {{true, 1, 2}, {true, 2, 3}, {true, 3, 4}, {false, 1, 2}, {false, 2, 3}, {false, 3, 4}};
    case CheckShape_t::Pairwise:
        break;
    }
    // The intervals must follow one another: every neighbouring pair of their time points is
    // tested, inside an interval and between two. An odd last time point takes no part.
    QVector<CursorTest> tests;
    // With 5 time points, used is 4, k runs from 1 to 3 and gives six tests; 3 time points give
    // two tests; 1 gives none.
    const int used = (timePointsNum / 2) * 2;
    for (int k = 1; k < used; ++k) {
        tests.append({true, k, k + 1});
        tests.append({false, k, k + 1});
    }
    return tests;
}

QString ProtocolDropAnalysisItem::runCursorTests() {
    for (const CursorTest& test : cursorTests()) {
        // Test positions count from 1, while chosenCursors is 0-based.
        ProtocolCursor* first = chosenCursors[test.first - 1];
        ProtocolCursor* second = chosenCursors[test.second - 1];
        // Messages name cursors as the user sees them: time points set on Cursor 4 then Cursor 2
        // give "Cursor 4 must\nprecede cursor 2".
        const QString a = QString::number(cursorNumber(test.first));
        const QString b = QString::number(cursorNumber(test.second));
        if (test.precedence && !first->precedes(second)) {
            setInvalidPrecedenceToolTip();
            return QStringLiteral("Cursor %1 must\nprecede cursor %2").arg(a, b);
        }
        if (!test.precedence && !first->sameRepetitions(second)) {
            setInvalidLoopsToolTip();
            return QStringLiteral("Cursors %1 and %2\nmust execute the same loops").arg(a, b);
        }
    }
    // Reached only when every test passed, so the tool tip is cleared.
    setValidToolTip();
    return okText;
}

QString ProtocolDropAnalysisItem::summary() const {
    // Each arg replaces the lowest-numbered remaining marker. With "V0: cursors %1-%2\nV1: cursors
    // %3-%4" and cursors 2, 3, 5, 6 the result is "V0: cursors 2-3\nV1: cursors 5-6".
    if (shape != CheckShape_t::Pairwise) {
        QString text = summaryFormat;
        for (int number = 1; number <= timePointsNum; ++number) {
            text = text.arg(cursorNumber(number));
        }
        return text;
    }
    QStringList lines;
    // With four time points on cursors 1 to 4 this gives "I0: cursors 1-2" and "I1: cursors 3-4";
    // an odd last time point is left out.
    for (int interval = 0; interval < timePointsNum / 2; ++interval) {
        lines << QStringLiteral("I%1: cursors %2-%3")
                     .arg(QString::number(interval), QString::number(cursorNumber(2 * interval + 1)),
                          QString::number(cursorNumber(2 * interval + 2)));
    }
    return lines.join(QLatin1Char('\n'));
}

void ProtocolDropAnalysisItem::setInvalidProtocolToolTip() {
    setToolTip(QStringLiteral("A valid protocol is mandatory to use analysis"));
}

void ProtocolDropAnalysisItem::setMissingCursorsToolTip() {
    setToolTip(QStringLiteral("One or more of the required cursors\nhaven't been set for this analysis"));
}

void ProtocolDropAnalysisItem::setInvalidPrecedenceToolTip() {
    setToolTip(QStringLiteral("This analysis can execute correctly\nonly if cursors are in a given order.\nNote that "
                              "wrong cursors order may be due\nto cursors repetition or sweep properties"));
}

void ProtocolDropAnalysisItem::setInvalidLoopsToolTip() {
    setToolTip(QStringLiteral("This analysis can execute correctly\nonly if some cursors are activated\nwithin the "
                              "same loops. This means, for\nexample, the if one cursor is active\non all "
                              "repetitions, a coupled cursor\ncan't be active only on 1 repetition."));
}

void ProtocolDropAnalysisItem::setValidToolTip() {
    setToolTip(QString());
}

void ProtocolDropAnalysisItem::onSetString() {
    const QString answer = onCheckCursorsValidity();
    // The row shows the summary only on success; otherwise it shows the failure text itself.
    setText(answer == okText ? summary() : answer);
}

void ProtocolDropAnalysisItem::onAcceptPropertyDialog() {
    onSetString();
    // Accepts only when the panel is shown, because removeCursors, setEnabled and importKryl call
    // this slot while it is closed.
    if (propertyDialog->isVisible()) {
        propertyDialog->accept();
    }
    // Emitted on every refresh, whether or not the check passed.
    emit analysisChanged();
}

void ProtocolDropAnalysisItem::onRejectPropertyDialog() {
    ProtocolDropItem::onRejectPropertyDialog();
}

void ProtocolDropAnalysisItem::onUpdateHold(double value) {
    holding = value;
}

void ProtocolDropAnalysisItem::setEnabled(bool isEnabled) {
    enabled = isEnabled;
    onAcceptPropertyDialog();
}

void ProtocolDropAnalysisItem::openPropertyDialog() {
    propertyDialog->exec();
}

QString ProtocolDropAnalysisItem::getName() {
    // Analysis items carry no name and return an empty string.
    return QString();
}

void ProtocolDropAnalysisItem::setStimulusRange(dvkCommLib::RangedMeasurement_t& range) {
    // Analyses do not use the stimulus range.
    Q_UNUSED(range)
}

bool ProtocolDropAnalysisItem::exportKryl(KrylManager* manager, KrylStatus_t& status) {
    // The count comes first, then one box index per time point in order, where 0 means none.
    manager->addIntValue(countKey, KrylItemKeyDepth, timePointsNum);
    for (const ProtocolDropAnalysisItemParam* timePoint : timePoints) {
        manager->addIntValue(timePointKey, KrylItemKeyDepth, timePoint->getCursorIdx());
    }
    status = KrylValuesWritten;
    return true;
}

// A missing or unreadable entry fails the item: a damaged file never loads as success.
bool ProtocolDropAnalysisItem::importKryl(KrylManager* manager, QString tag, KrylStatus_t& status) {
    // Both the key lookup and the integer read must succeed before the count is used.
    if (!manager->getNext(countKey, KrylItemKeyDepth, tag, status)) {
        return krylFormatFailed(status);
    }
    const int count = manager->getInt(countKey, KrylItemKeyDepth, status);
    if (status != KrylOk) {
        return krylFormatFailed(status);
    }
    // In the base this does nothing with the count, so readTimePoints fills exactly the rows that
    // defineKind built.
    updateTimePointsNum(count);
    // readTimePoints has already set the failure status.
    if (!readTimePoints(manager, tag, status)) {
        return false;
    }
    // The row text and tool tip are rebuilt from the loaded choices, and analysisChanged is
    // emitted.
    onAcceptPropertyDialog();
    return true;
}

// A choice past the cursors listed takes the last one; one below 0 takes none, so it never
// counts as set.
bool ProtocolDropAnalysisItem::readTimePoints(KrylManager* manager, const QString& tag, KrylStatus_t& status) {
    // Reads one stored entry for each time point the item has, in row order.
    for (ProtocolDropAnalysisItemParam* timePoint : timePoints) {
        if (!manager->getNext(timePointKey, KrylItemKeyDepth, tag, status)) {
            return krylFormatFailed(status);
        }
        const int stored = manager->getInt(timePointKey, KrylItemKeyDepth, status);
        if (status != KrylOk) {
            return krylFormatFailed(status);
        }
        QComboBox* box = timePoint->getTimePointWidget();
        box->setCurrentIndex(qBound(0, stored, box->count() - 1));
    }
    return true;
}
