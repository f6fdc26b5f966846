#include "impexpprotocoldialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QSettings>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

#include "impexpprotocolsactionselector.h"
#include "impexprowsview.h"
#include "programfiles.h"

namespace {

const char FolderKey[] = "Protocol/folder";

} // namespace

ImpExpProtocolDialog::ImpExpProtocolDialog(int modality, QWidget* parent)
    : QDialog(parent), selectAllBox(new QCheckBox(QStringLiteral("Select all"))),
      buttonBox(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel)), pathLabel(new QLabel),
      pathEdit(new QLineEdit), topLabel(new QLabel), rowsView(new ImpExpRowsView),
      browseButton(new QPushButton(QStringLiteral("Browse ..."))), modality(modality),
      modalityWord(modality == 0 ? QStringLiteral("Voltage") : QStringLiteral("Current")) {
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    resize(450, 300);
    if (parent != nullptr) {
        move(parent->geometry().center() - rect().center());
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(6);
    layout->addWidget(topLabel);
    layout->addWidget(selectAllBox);
    // The rows take the free height.
    layout->addWidget(rowsView, 1);
    auto* pathRow = new QHBoxLayout;
    pathRow->setContentsMargins(0, 0, 0, 0);
    pathRow->setSpacing(6);
    pathRow->addWidget(pathLabel);
    // Only shows the chosen file: the file used is always the one picked through "Browse ...".
    pathEdit->setReadOnly(true);
    pathRow->addWidget(pathEdit);
    pathRow->addWidget(browseButton);
    layout->addLayout(pathRow);
    layout->addWidget(buttonBox);

    connect(selectAllBox, &QCheckBox::clicked, this, &ImpExpProtocolDialog::onSelectAllCbox);
    connect(browseButton, &QPushButton::clicked, this, &ImpExpProtocolDialog::onBrowse);
    connect(buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    getOkButton()->setEnabled(false);
}

ImpExpProtocolDialog::~ImpExpProtocolDialog() {
    deleteRows();
}

void ImpExpProtocolDialog::setTexts(const QString& flow, const QString& topText, const QString& pathText) {
    setWindowTitle(flow + QLatin1Char(' ') + modalityWord.toLower() + QStringLiteral(" protocols"));
    topLabel->setText(topText);
    pathLabel->setText(pathText);
}

QString ImpExpProtocolDialog::listSection() const {
    return modalityWord.toLower() + QStringLiteral("protocols");
}

void ImpExpProtocolDialog::addRow(ImpExpProtocolsActionSelector* row) {
    rows.append(row);
    connect(row, &ImpExpProtocolsActionSelector::checkAcceptability, this, &ImpExpProtocolDialog::onCheckAcceptability);
    connect(row, &ImpExpProtocolsActionSelector::checkSelectAllCbox, this, &ImpExpProtocolDialog::onCheckSelectAllCbox);
}

void ImpExpProtocolDialog::showRows() {
    rowsView->setRows(rows);
    fitRows();
}

void ImpExpProtocolDialog::fitRows() {
    rowsView->updateColumns();
    layout()->activate();
    QScreen* screen = parentWidget() != nullptr ? parentWidget()->screen()
                      : isVisible()             ? this->screen()
                                                : QGuiApplication::primaryScreen();
    const QRect area = screen != nullptr ? screen->availableGeometry() : QRect();
    // Grows past its first size when the rows need it, never shrinks under the user, and
    // stays with its frame within its screen's free area; the rows scroll beyond that.
    // Before it shows, the window's frame is not known: the style's title bar and borders stand
    // in for it, and showing fits the dialog again.
    const int border = style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, this);
    const QSize frame =
        isVisible() ? frameGeometry().size() - geometry().size()
                    : QSize(2 * border, style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this) + 2 * border);
    QSize wanted = size().expandedTo(sizeHint());
    if (area.isValid()) {
        wanted = wanted.boundedTo(area.size() - frame);
    }
    resize(wanted);
    if (!area.isValid() || (parentWidget() == nullptr && !isVisible())) {
        // Placed by the window system when it shows.
        return;
    }
    // The frame's place, from the size just asked for as the dialog's least size allows it: a
    // shown window may resize later.
    QRect place(frameGeometry().topLeft(), wanted.expandedTo(minimumSize()) + frame);
    if (parentWidget() != nullptr) {
        place.moveCenter(parentWidget()->geometry().center());
    }
    place.moveLeft(std::max(area.left(), std::min(place.left(), area.right() - place.width() + 1)));
    place.moveTop(std::max(area.top(), std::min(place.top(), area.bottom() - place.height() + 1)));
    move(place.topLeft());
}

void ImpExpProtocolDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    fitRows();
}

void ImpExpProtocolDialog::deleteRows() {
    rowsView->setRows({});
    qDeleteAll(rows);
    rows.clear();
}

QString ImpExpProtocolDialog::getWriteInfo(QVector<bool>& toBeWritten, QVector<bool>& overwrite, QStringList& names,
                                           QStringList& newNames) const {
    toBeWritten.clear();
    overwrite.clear();
    names.clear();
    newNames.clear();
    for (const ImpExpProtocolsActionSelector* row : rows) {
        toBeWritten.append(row->toBeSaved());
        overwrite.append(row->overwrite());
        names.append(row->getText());
        newNames.append(row->getNameSet());
    }
    return chosenPath;
}

void ImpExpProtocolDialog::onBrowse() {
    QSettings settings;
    const QString folder = settings.value(QString::fromLatin1(FolderKey), programfiles::folder()).toString();
    takeFile(askForFile(folder));
}

void ImpExpProtocolDialog::takeFile(const QString& path) {
    if (path.isEmpty()) {
        return;
    }
    chosenPath = path;
    chosenFolder = QFileInfo(path).absolutePath();
    QSettings().setValue(QString::fromLatin1(FolderKey), chosenFolder);
    checkFileContent();
}

void ImpExpProtocolDialog::onCheckAcceptability() {
    // A new name must avoid the other side's names and the names other ticked rows take.
    // Counted once for all rows: a file may hold tens of thousands.
    QHash<QString, int> written;
    for (const ImpExpProtocolsActionSelector* row : qAsConst(rows)) {
        if (row->toBeSaved()) {
            ++written[row->getNameSet()];
        }
    }
    const QSet<QString> other(otherNames.begin(), otherNames.end());
    bool acceptable = !pathEdit->text().isEmpty();
    for (ImpExpProtocolsActionSelector* row : qAsConst(rows)) {
        // Only the row's own new name is looked up in what is taken.
        const QString name = row->getNameSet();
        const int byOthers = written.value(name) - (row->toBeSaved() ? 1 : 0);
        const bool taken = row->hasNameConflict() && (other.contains(name) || byOthers > 0);
        row->setTakenNames(taken ? QStringList{name} : QStringList{});
        acceptable = row->acceptable() && acceptable;
    }
    getOkButton()->setEnabled(acceptable);
}

void ImpExpProtocolDialog::onSelectAllCbox(bool selected) {
    for (ImpExpProtocolsActionSelector* row : rows) {
        row->setChecked(selected);
    }
    onCheckAcceptability();
}

void ImpExpProtocolDialog::onCheckSelectAllCbox() {
    bool all = true;
    for (const ImpExpProtocolsActionSelector* row : rows) {
        all = all && row->isChecked();
    }
    selectAllBox->setChecked(all);
}

QString ImpExpProtocolDialog::getChosenPath() const {
    return chosenPath;
}

QVector<ImpExpProtocolsActionSelector*> ImpExpProtocolDialog::getRows() const {
    return rows;
}

QCheckBox* ImpExpProtocolDialog::getSelectAllBox() const {
    return selectAllBox;
}

QPushButton* ImpExpProtocolDialog::getOkButton() const {
    return buttonBox->button(QDialogButtonBox::Ok);
}

QLineEdit* ImpExpProtocolDialog::getPathEdit() const {
    return pathEdit;
}

ImpExpRowsView* ImpExpProtocolDialog::getRowsView() const {
    return rowsView;
}
