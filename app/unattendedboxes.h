#ifndef UNATTENDEDBOXES_H
#define UNATTENDEDBOXES_H

#include <QObject>
#include <QString>

class QDialog;

// While the program ends with nobody to answer (a signal, the desktop session's end, the display
// gone), no box waits for a person: every dialog, open or shown later, is answered as by Escape,
// one shown later never reaches the screen, the program's own boxes are not even made
// (boxgate), and their text goes to standard output and to the labbook instead. Lasts as long
// as the object; installed on the application.
class UnattendedBoxes : public QObject {
    Q_OBJECT

public:
    // `why` names what ends the program ("SIGTERM").
    explicit UnattendedBoxes(const QString& why, QObject* parent = nullptr);
    ~UnattendedBoxes() override;

    // The dialogs and menus open now: told and closed at once, so the loops they run end.
    void answerOpenBoxes();

    bool eventFilter(QObject* watched, QEvent* event) override;

    // The lines said for a box titled `title` with `text`: the first for standard output, with
    // the text's line breaks kept; the second for the labbook.
    static QString outputText(const QString& why, const QString& title, const QString& text);
    static QString labbookText(const QString& why, const QString& title, const QString& text);

private:
    void tell(QDialog& box) const;
    void tell(const QString& title, const QString& text) const;

    QString why;
};

#endif
