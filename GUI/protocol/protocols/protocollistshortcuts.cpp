// The shortcuts dialog: which protocol each digit 0 to 9 runs. It stays open without
// blocking the list; when the list changes meanwhile, its rows follow the protocols.
#include "protocollist.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include "protocolwidget.h"

namespace {

// This works only when the combo's model is a QStandardItemModel, the default for QComboBox; with
// any other model it does nothing.
void setItemEnabled(QComboBox* box, int index, bool enabled) {
    if (auto* model = qobject_cast<QStandardItemModel*>(box->model())) {
        if (QStandardItem* item = model->item(index)) {
            item->setEnabled(enabled);
        }
    }
}

} // namespace

// The dialog has no parent, and its grid stays empty until fillShortCutsDialog adds a row per
// protocol.
void ProtocolList::createShortCutsDialog() {
    shortCutsDialog = new QDialog(nullptr, Qt::WindowTitleHint);
    shortCutsDialog->setWindowTitle(QStringLiteral("Protocols shortcuts"));
    auto* layout = new QVBoxLayout(shortCutsDialog);
    layout->addWidget(new QLabel(QStringLiteral("Set shortcuts to run or record protocols.\n\n"
                                                "Each protocol can be assigned a digit d from 0 to 9.\n"
                                                "CTRL+d will run the protocol.\n"
                                                "CTRL+SHIFT+d will run and record the protocol.")));
    shortCutsGrid = new QGridLayout;
    layout->addLayout(shortCutsGrid);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &ProtocolList::onAcceptShortCutsDialog);
    connect(buttons, &QDialogButtonBox::rejected, this, &ProtocolList::onRejectShortCutsDialog);
    // Escape closes it without the Cancel button: its rows go all the same.
    connect(shortCutsDialog, &QDialog::rejected, this, &ProtocolList::clearShortCutRows);
}

QDialog* ProtocolList::getShortCutsDialog() const {
    return shortCutsDialog;
}

QVector<QComboBox*> ProtocolList::getShortCutCombos() const {
    return shortCutCombos;
}

// Starts from the digits currently assigned. open() shows the dialog window-modal and returns
// without waiting.
void ProtocolList::onSetProtocolsShortCuts() {
    QVector<int> digits;
    for (ProtocolWidget* protocol : protocols) {
        digits.append(getShortCutByProtocol(protocol));
    }
    fillShortCutsDialog(digits);
    shortCutsDialog->setWindowModality(Qt::WindowModal);
    shortCutsDialog->open();
}

// Row i shows protocols[i], and pendingDigits[i] holds its digit. Combo index 0 is "None" and
// index d+1 is digit d: a digit of 3 selects index 4 in its row and disables index 4 in every
// other row. Signals are connected only after the indices are set, so the setup does not call
// onShortCutRowChanged.
void ProtocolList::fillShortCutsDialog(const QVector<int>& digits) {
    clearShortCutRows();
    pendingDigits = digits;
    for (int i = 0; i < protocols.size(); ++i) {
        shortCutsGrid->addWidget(new QLabel(names.at(i)), i, 0);
        auto* box = new QComboBox;
        box->addItem(QStringLiteral("None"));
        for (int digit = 0; digit < ShortcutSlots; ++digit) {
            box->addItem(QString::number(digit));
        }
        shortCutsGrid->addWidget(box, i, 1);
        shortCutCombos.append(box);
        shortCutRowProtocols.append(protocols.at(i));
    }
    for (int i = 0; i < shortCutCombos.size(); ++i) {
        const int digit = pendingDigits.at(i);
        if (digit < 0) {
            continue;
        }
        shortCutCombos.at(i)->setCurrentIndex(digit + 1);
        for (int other = 0; other < shortCutCombos.size(); ++other) {
            if (other != i) {
                setItemEnabled(shortCutCombos.at(other), digit + 1, false);
            }
        }
    }
    for (int i = 0; i < shortCutCombos.size(); ++i) {
        connect(shortCutCombos.at(i), QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                [this, i](int index) { onShortCutRowChanged(i, index); });
    }
}

// In the other rows, the row's previous digit is enabled again and the new one disabled. For
// example, moving from 3 to 5 enables index 4 and disables index 6, and pendingDigits becomes 5.
// Choosing "None" (index 0) stores -1 and disables nothing.
void ProtocolList::onShortCutRowChanged(int row, int index) {
    for (int other = 0; other < shortCutCombos.size(); ++other) {
        if (other == row) {
            continue;
        }
        if (pendingDigits.at(row) >= 0) {
            setItemEnabled(shortCutCombos.at(other), pendingDigits.at(row) + 1, true);
        }
        if (index != 0) {
            setItemEnabled(shortCutCombos.at(other), index, false);
        }
    }
    pendingDigits[row] = index - 1;
}

// All slots are cleared, then refilled row by row, so a digit dropped in the dialog frees its
// slot. Rows match protocols by position. The new assignment is then kept through
// exportLastProtocols.
void ProtocolList::onAcceptShortCutsDialog() {
    shortcuts.fill(nullptr);
    for (int i = 0; i < protocols.size() && i < shortCutCombos.size(); ++i) {
        const int digit = shortCutCombos.at(i)->currentIndex() != 0 ? pendingDigits.at(i) : -1;
        if (digit >= 0) {
            shortcuts[digit] = protocols.at(i);
        }
        protocols.at(i)->setShortCutIdx(digit);
    }
    clearShortCutRows();
    shortCutsDialog->accept();
    exportLastProtocols();
}

void ProtocolList::onRejectShortCutsDialog() {
    clearShortCutRows();
    shortCutsDialog->reject();
}

// Deletes the label and combo of each row; deleting a combo also drops its connection.
void ProtocolList::clearShortCutRows() {
    for (int row = 0; row < shortCutCombos.size(); ++row) {
        for (int column = 0; column < 2; ++column) {
            if (QLayoutItem* item = shortCutsGrid->itemAtPosition(row, column)) {
                QWidget* widget = item->widget();
                shortCutsGrid->removeWidget(widget);
                delete widget;
            }
        }
    }
    shortCutCombos.clear();
    shortCutRowProtocols.clear();
    pendingDigits.clear();
}

// Rebuilds the rows only while the dialog is shown. A row's pending digit follows its protocol
// even if the protocol moved. A protocol without a row keeps its own digit only if no surviving
// row chose it: a row on 4 makes a newly read protocol with shortcut 4 show "None".
void ProtocolList::followShortCutsDialog() {
    if (shortCutsDialog == nullptr || !shortCutsDialog->isVisible()) {
        return;
    }
    // Each protocol keeps the digit chosen in its row; a new one keeps its own digit unless
    // a row already chose it.
    QVector<int> digits;
    QVector<bool> chosen(ShortcutSlots, false);
    for (int i = 0; i < shortCutRowProtocols.size(); ++i) {
        // A deleted protocol leaves a null QPointer, and a removed one is missing from protocols;
        // neither reserves its digit.
        if (!shortCutRowProtocols.at(i).isNull() && protocols.contains(shortCutRowProtocols.at(i).data())
            && pendingDigits.at(i) >= 0) {
            chosen[pendingDigits.at(i)] = true;
        }
    }
    for (ProtocolWidget* protocol : protocols) {
        int digit = -1;
        const int row = shortCutRowProtocols.indexOf(QPointer<ProtocolWidget>(protocol));
        if (row >= 0) {
            digit = pendingDigits.at(row);
        } else {
            const int own = getShortCutByProtocol(protocol);
            digit = own >= 0 && !chosen[own] ? own : -1;
            if (digit >= 0) {
                chosen[digit] = true;
            }
        }
        digits.append(digit);
    }
    fillShortCutsDialog(digits);
}
