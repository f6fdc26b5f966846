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
class QWidget;

// One protocol of an import or export dialog: whether to take it and, when the other side
// already holds its name, what to do about it. A file may hold tens of thousands of
// protocols, so a row keeps its choice as plain values and makes its four widgets only when
// they are asked for (the dialog asks for the rows in view); they may be released again and
// are made anew from the values. The widgets are made under the row's widget parent, none by
// default; the row deletes those still alive when it goes.
class ImpExpProtocolsActionSelector : public QObject {
    Q_OBJECT

public:
    enum Action { SelectAction = 0, DontSave = 1, Overwrite = 2, RenameTo = 3 };

    ImpExpProtocolsActionSelector(const QString& conflictText, const QString& dontSaveText);
    ~ImpExpProtocolsActionSelector() override;

    ImpExpProtocolsActionSelector(const ImpExpProtocolsActionSelector&) = delete;
    ImpExpProtocolsActionSelector& operator=(const ImpExpProtocolsActionSelector&) = delete;

    void setText(QString text);
    // The protocol's name, the check box's text.
    QString getText() const;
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

    // The four widgets, made on first request.
    QCheckBox* getChBox();
    QLabel* getErrorLbl();
    QComboBox* getCbBox();
    QLineEdit* getLnEdit();
    bool hasWidgets() const;
    // Where the widgets are made; widgets already made stay where they are.
    void setWidgetParent(QWidget* parent);
    // Deletes the widgets (once control is back in the event loop); the choice stays.
    void releaseWidgets();
    // Whether one of the widgets has the keyboard focus.
    bool holdsFocus() const;

signals:
    void checkAcceptability();
    void checkSelectAllCbox();
    // The widgets were just made: they need their place.
    void widgetsMade();

public slots:
    void onComboBoxChanged(int idx);

private:
    void makeWidgets();
    void showChoice();

    QString conflictText;
    QString dontSaveText;
    QString name;
    bool checked = false;
    int action = SelectAction;
    QString newName;
    bool newNameEnabled = false;
    bool conflict = false;
    QStringList takenNames;
    QPointer<QWidget> widgetParent;

    QPointer<QCheckBox> checkBox;
    QPointer<QLabel> conflictLabel;
    QPointer<QComboBox> actionBox;
    QPointer<QLineEdit> newNameEdit;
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
