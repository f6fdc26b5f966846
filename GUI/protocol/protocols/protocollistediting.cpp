// Adding, editing, copying, removing and renaming the list's protocols, the property panel,
// the list's actions, its context menu and the Delete key.
#include "protocollist.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>

#include "errormanager.h"
#include "newprotocoldialog.h"
#include "protocolnames.h"
#include "protocolpropertydialog.h"
#include "protocolwidget.h"

namespace {

// One counter for both lists, for the whole run.
int defaultNameCounter = 0;

} // namespace

int ProtocolList::getDefaultNameCounter() {
    return defaultNameCounter;
}

QString ProtocolList::availableProtocolName(QString candidate) const {
    // Delegates to the free function, checking against this list's names only.
    return ::availableProtocolName(candidate, names);
}

void ProtocolList::createActions() {
    struct ActionText {
        const char* text;
        const char* icon;
    };
    // The entries follow the order of ListAction: actions[i] is indexed by the enum, so
    // StartAction takes the first entry. The loop count of six matches the enum's six values and
    // the size of actions.
    const ActionText texts[] = {{"Start protocol", ":/imgs/start protocol.png"},
                                {"Record protocol", ":/imgs/record protocol.png"},
                                {"Copy protocol", ":/imgs/copy protocol.png"},
                                {"Edit protocol", ":/imgs/edit protocol.png"},
                                {"Edit parameters", ":/imgs/edit parameters.png"},
                                {"Remove protocol", ":/imgs/remove protocol.png"}};
    for (int i = 0; i < 6; ++i) {
        actions[i] = new QAction(QIcon(QString::fromLatin1(texts[i].icon)), QString::fromLatin1(texts[i].text), this);
    }
    // The lambda fixes record to false instead of passing on triggered's checked argument.
    connect(actions[StartAction], &QAction::triggered, this, [this] { onStartProtocol(false); });
    connect(actions[RecordAction], &QAction::triggered, this, &ProtocolList::onRecordProtocol);
    connect(actions[CopyAction], &QAction::triggered, this, &ProtocolList::onCopyProtocol);
    connect(actions[EditAction], &QAction::triggered, this, &ProtocolList::onEditProtocol);
    connect(actions[EditParametersAction], &QAction::triggered, this, &ProtocolList::onEditParameters);
    connect(actions[RemoveAction], &QAction::triggered, this, &ProtocolList::onRemoveProtocol);
}

QAction* ProtocolList::getAction(ListAction which) const {
    return actions[which];
}

ProtocolWidget* ProtocolList::currentProtocol() const {
    return dynamic_cast<ProtocolWidget*>(currentItem());
}

// True when nothing needs closing or the shown protocol belongs to the other list. Otherwise the
// owner asks its question, and only the answer 2 counts as the cancel that returns false.
bool ProtocolList::closePropertyPanel() {
    QString name;
    if (panel == nullptr || !panel->isOpened(name)) {
        return true;
    }
    // The other list may hold a protocol of the same name: only the owner is asked.
    ProtocolWidget* protocol = findProtocolByName(name);
    if (protocol == nullptr || !protocol->ownsPropertyDialog()) {
        return true;
    }
    return protocol->askForPropertyDialogClosure() != 2;
}

void ProtocolList::onItemDoubleClicked(QListWidgetItem* item) {
    auto* protocol = dynamic_cast<ProtocolWidget*>(item);
    if (protocol == nullptr || !closePropertyPanel()) {
        return;
    }
    // The panel gets every other name so that a rename can be checked against them; only one entry
    // of the protocol's own name is dropped.
    QStringList others = names;
    others.removeOne(protocol->getName());
    protocol->openPropertyDialog(others);
}

void ProtocolList::onEditParameters() {
    if (currentItem() != nullptr) {
        onItemDoubleClicked(currentItem());
    }
}

void ProtocolList::onProtocolNameChanged(QString oldName, QString newName) {
    // names is updated before unindexName, so that any other holder of the old name is found and
    // takes over its index entry. Unknown old names are ignored.
    const int index = names.indexOf(oldName);
    if (index >= 0) {
        names[index] = newName;
        unindexName(oldName, protocols.at(index));
        indexName(newName, protocols.at(index));
        followShortCutsDialog();
        exportLastProtocols();
    }
}

void ProtocolList::onAddProtocol() {
    NewProtocolDialog dialog(defaultProtocolName(defaultNameCounter));
    if (dialog.exec() != QDialog::Accepted || dialog.getName().isEmpty()) {
        return;
    }
    const QString name = dialog.getName();
    // Only names in this list are refused; the other list may hold the same name.
    if (byName.contains(name)) {
        ErrorManager box(ProtocolStatus::ProtocolListNameTaken);
        return;
    }
    ProtocolWidget* protocol = dialog.getTypeIndex() == 0 ? newGapfreeProtocol(name) : newEpisodicProtocol(name);
    // The protocol becomes a row before its editor opens. An editor result of 0 removes it again,
    // and "last" is written only when the protocol is kept.
    placeProtocol(protocol, -1);
    // The shared counter advances only when the suggested name was kept: with counter 3, keeping
    // the name built from 3 makes the next suggestion use 4.
    if (name == defaultProtocolName(defaultNameCounter)) {
        ++defaultNameCounter;
    }
    if (protocol->openProtocolEditor(
            [name] { return QStringLiteral("The new protocol \"%1\" was not kept.").arg(name); }) == 0) {
        removeProtocol(protocol, name);
        return;
    }
    exportLastProtocols();
}

void ProtocolList::onEditProtocol() {
    ProtocolWidget* protocol = currentProtocol();
    if (protocol == nullptr) {
        ErrorManager box(ProtocolStatus::ProtocolListNoSelection);
        return;
    }
    // A protocol whose property panel is open cannot be edited.
    if (protocol->ownsPropertyDialog()) {
        QMessageBox box;
        box.setText(QStringLiteral("Before editing a protocol you\nneed to close its property panel"));
        box.addButton(QStringLiteral("OK"), QMessageBox::NoRole);
        box.setModal(true);
        box.exec();
        return;
    }
    const QString name = protocol->getName();
    const int row = protocols.indexOf(protocol);
    const int shortcut = protocol->getShortCutIdx();
    copyTempProtocol(protocol, name, shortcut);
    // The protocol's text is captured before editing so that the drop message can tell an
    // unchanged protocol from lost changes.
    QByteArray before;
    const bool written = protocolText(protocol, name, shortcut, before);
    const auto dropped = [this, protocol, name, shortcut, before, written] {
        QByteArray now;
        if (written && protocolText(protocol, name, shortcut, now) && now == before) {
            return QStringLiteral("The protocol \"%1\" stays as it was.").arg(name);
        }
        return QStringLiteral("The changes to the protocol \"%1\" were not kept.").arg(name);
    };
    // A non-zero result keeps the edit and drops the saved copy; zero restores the copy into the
    // same row.
    if (protocol->openProtocolEditor(dropped) != 0) {
        deleteTempProtocol();
    } else {
        // The protocol as it was comes back in its own row, still selected, so that Return
        // starts it and no other; the edited one goes only once that copy is read whole.
        pasteTempProtocol(row);
        setCurrentItem(findProtocolByName(name));
    }
    // "last" is written whether the edit was kept or restored.
    exportLastProtocols();
}

void ProtocolList::onCopyProtocol() {
    ProtocolWidget* protocol = currentProtocol();
    if (protocol == nullptr) {
        ErrorManager box(ProtocolStatus::ProtocolListNoSelection);
        return;
    }
    // The copy takes a free "Copy of" name, no shortcut digit and the last row.
    copyTempProtocol(protocol, availableProtocolName(QStringLiteral("Copy of ") + protocol->getName()), -1);
    pasteTempProtocol();
    exportLastProtocols();
}

void ProtocolList::onRemoveProtocol() {
    ProtocolWidget* protocol = currentProtocol();
    if (protocol == nullptr) {
        ErrorManager box(ProtocolStatus::ProtocolListNoSelection);
        return;
    }
    // An open property panel of this protocol is rejected first, before its widget is deleted.
    if (protocol->ownsPropertyDialog()) {
        protocol->onRejectPropertyDialog();
    }
    removeProtocol(protocol, protocol->getName());
    exportLastProtocols();
}

// Delete removes the current protocol, and the key event is still passed on to the base filter.
bool ProtocolList::eventFilter(QObject* watched, QEvent* event) {
    if (watched == this && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        onRemoveProtocol();
    }
    return QListWidget::eventFilter(watched, event);
}

void ProtocolList::contextMenuEvent(QContextMenuEvent* event) {
    // Shows the list's own action objects at the cursor and blocks until the menu closes.
    QMenu menu(this);
    menu.addAction(actions[StartAction]);
    menu.addAction(actions[RecordAction]);
    menu.addSeparator();
    menu.addAction(actions[CopyAction]);
    menu.addAction(actions[EditAction]);
    menu.addAction(actions[EditParametersAction]);
    menu.addAction(actions[RemoveAction]);
    menu.exec(event->globalPos());
}
