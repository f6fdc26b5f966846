#ifndef MESSAGEDIALOG_H
#define MESSAGEDIALOG_H

#include <QDialog>

class QLabel;
class QVBoxLayout;

// A titled dialog of fixed text lines, with an optional logo and a centred OK button.
class MessageDialog : public QDialog {
public:
    MessageDialog(QString title, bool withLogo, QWidget* parent = nullptr);

    QLabel* addMainText(QString text);
    void addDefaultButtonBox();
    void centerOnParent(QWidget* parent);

    virtual void onAccepted();
    virtual void onRejected();

protected:
    QVBoxLayout* mainLayout;
};

#endif
