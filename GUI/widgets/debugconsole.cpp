/*
 * A read-only text dialog that puts each log line in front of at most KeptCharacters of older
 * text. It re-centres on its parent each time it is shown.
 */
#include "debugconsole.h"

#include <QTextEdit>
#include <QVBoxLayout>

#include "dialogcentering.h"

DebugConsole::DebugConsole(QWidget* parent) :
    QDialog(parent),
    textArea(new QTextEdit),
    parentWidget(parent) {
    setWindowTitle("Debug console");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(6);
    textArea->setReadOnly(true);
    layout->addWidget(textArea);
}

void DebugConsole::setVisible(bool visible) {
    if (visible) {
        // Centres before showing, so the dialog appears already in place.
        centerDialogOn(this, parentWidget);
    }
    QDialog::setVisible(visible);
}

// No separator is added between lines, so a line must carry its own newline. The new line itself
// is never trimmed.
void DebugConsole::addLine(QString line) {
    // Plain text: log lines carry tags and angle brackets that must show as written.
    textArea->setPlainText(line + textArea->toPlainText().left(KeptCharacters));
}
