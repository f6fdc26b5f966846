#ifndef NEWPROTOCOLDIALOG_H
#define NEWPROTOCOLDIALOG_H

#include <QDialog>
#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "New Protocol": the name and the kind (gap-free or episodic) of a protocol to add. OK
// stays disabled while the name could not be stored as it is typed.
class NewProtocolDialog : public QDialog {
    Q_OBJECT

public:
    explicit NewProtocolDialog(const QString& suggestedName);

    QString getName() const;
    // 0 gap-free, 1 episodic.
    int getTypeIndex() const;
    QLineEdit* getNameEdit() const;
    QComboBox* getTypeBox() const;
    QPushButton* getOkButton() const;

private:
    void onNameEdited(const QString& name);

    QLineEdit* nameEdit;
    QComboBox* typeBox;
    QLabel* refusedLabel;
    QPushButton* okButton;
};

#endif
