#ifndef IMPEXPPROTOCOLSACTIONSELECTOR_H
#define IMPEXPPROTOCOLSACTIONSELECTOR_H

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

// One protocol of an import or export dialog: whether to take it and, when the other side
// already holds its name, what to do about it. The widgets are made without a parent for the
// dialog's grid to take; the row deletes those still alive when it goes.
class ImpExpProtocolsActionSelector : public QObject {
    Q_OBJECT

public:
    enum Action { SelectAction = 0, DontSave = 1, Overwrite = 2, RenameTo = 3 };

    ImpExpProtocolsActionSelector(const QString& conflictText, const QString& dontSaveText);
    ~ImpExpProtocolsActionSelector() override;

    ImpExpProtocolsActionSelector(const ImpExpProtocolsActionSelector&) = delete;
    ImpExpProtocolsActionSelector& operator=(const ImpExpProtocolsActionSelector&) = delete;

    void setText(QString text);
    bool isChecked() const;
    void setChecked(bool checked);

    // Ticked and not "Don't save".
    bool toBeSaved() const;
    bool overwrite() const;
    // The name it is written under: the new name for "Rename to", else its own.
    QString getNameSet() const;
    // Names a new name must avoid: the other side's and those other ticked rows are written under.
    void setTakenNames(const QStringList& names);
    // Why the row cannot be accepted as it stands; empty when it can.
    QString refusal() const;
    bool acceptable() const;
    // A conflict that clears also clears the row's choice, which would otherwise apply
    // unseen to a side where nothing clashes.
    void setNameConflict(bool conflict);
    bool hasNameConflict() const;

    QCheckBox* getChBox() const;
    QLabel* getErrorLbl() const;
    QComboBox* getCbBox() const;
    QLineEdit* getLnEdit() const;

signals:
    void checkAcceptability();
    void checkSelectAllCbox();

public slots:
    void onComboBoxChanged(int idx);

private:
    int action() const;

    QPointer<QCheckBox> checkBox;
    QPointer<QLabel> conflictLabel;
    QPointer<QComboBox> actionBox;
    QPointer<QLineEdit> newNameEdit;
    bool conflict = false;
    QStringList takenNames;
};

class ExportProtocolsActionSelector : public ImpExpProtocolsActionSelector {
    Q_OBJECT

public:
    ExportProtocolsActionSelector();
};

class ImportProtocolsActionSelector : public ImpExpProtocolsActionSelector {
    Q_OBJECT

public:
    ImportProtocolsActionSelector();
};

#endif
