#ifndef DEBUGCONSOLE_H
#define DEBUGCONSOLE_H

#include <QDialog>

class QTextEdit;

// The hidden sink of the log: newest lines first, older text trimmed.
class DebugConsole : public QDialog {
    Q_OBJECT

public:
    explicit DebugConsole(QWidget* parent = nullptr);

    // Older text kept behind each new line, in characters.
    static constexpr int KeptCharacters = 2500;

public slots:
    void setVisible(bool visible) override;
    void addLine(QString line);

private:
    QTextEdit* textArea;
    QWidget* parentWidget;
};

#endif
