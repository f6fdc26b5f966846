#ifndef ADDTAGDIALOG_H
#define ADDTAGDIALOG_H

#include <QDialog>

class QLineEdit;

// "Add tag": the text of a recording tag. The owner learns how it closed from accepted() and
// rejected().
class AddTagDialog : public QDialog {
    Q_OBJECT

public:
    AddTagDialog();

    QString getTag() const;

public slots:
    // Starts empty, whatever was typed last time; window-modal, returns at once.
    void open() override;

private:
    QLineEdit* tagEdit;
};

#endif
