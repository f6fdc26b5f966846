#ifndef PROTOCOLDROPITEMPARAM_H
#define PROTOCOLDROPITEMPARAM_H

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVector>

#include "protocolitemtypes.h"

class ProtocolDropControlItem;
class ProtocolItemCtrlManager;
class QAbstractSpinBox;
class QComboBox;
class QLabel;

// One value row of an item's property panel: name, edit, unit and the list of control items
// the value can follow, unchanged or negated (entry 2i + 1 and 2i + 2 for the control at
// position i). The accepted value stays apart from the edit until the panel is accepted.
// The kind creates and ranges the edit and lays the widgets into its panel, which owns them.
class ProtocolDropItemParam : public QObject {
    Q_OBJECT

public:
    ProtocolDropItemParam(ProtocolItemCtrlManager* manager, ProtocolItemCtrlTypes_t kind, QString name,
                          QString unit);
    // Deletes only the widgets no panel took.
    ~ProtocolDropItemParam() override;

    // Shows or hides the row; a hidden row is not enabled and is not written to files.
    virtual void setVisible(bool visible);
    // Rebuilds the link list from the manager's controls of this kind.
    virtual void updateCtrlWidget();
    // The linked control went: the edit's value becomes the accepted one.
    virtual void setValueToEditWidget();
    virtual void acceptEditWidget();
    virtual void rejectEditWidget();

    void setName(QString name);
    void setUnit(QString unit);
    QLabel* getNameWidget() const;
    QLabel* getUnitWidget() const;
    QComboBox* getCtrlWidget() const;
    bool isEnabled() const;
    // The control linked at the last accept, or null.
    ProtocolDropControlItem* getLinkedCtrl() const;
    // What a protocol file holds for the link: the control's name, "- " and the name when
    // negated, "0" when unlinked.
    QString getLinkText() const;

signals:
    // The accepted value changed without the panel: the item rebuilds its row text.
    void setWidgetString();

public slots:
    virtual void onCtrlWidgetActivated(int cbxIdx);

protected:
    // What differs between integer and real values.
    virtual QAbstractSpinBox* editBox() const = 0;
    virtual double editMinimum() const = 0;
    virtual bool linksKind() const = 0;
    virtual bool ctrlSignPositive() const = 0;
    virtual void takeEditValue() = 0;
    virtual void showAcceptedValue() = 0;
    // The edit shows the value of link entry `cbxIdx`, as the manager answers it.
    virtual void showCtrlValue(int cbxIdx) = 0;
    // The manager links (or, for entry 0, unlinks) the parameter and answers the control.
    virtual ProtocolDropControlItem* linkCtrl(int cbxIdx) = 0;

    // Appends the two entries of each control name after "<No controls>"; negated entries
    // cannot be chosen when the edit takes no negative values. The entry of the control at
    // `linkedPosition` (-1: none) is selected by the sign.
    void fillCtrlEntries(const QStringList& names, int linkedPosition);

    ProtocolItemCtrlManager* ctrlManager;
    ProtocolItemCtrlTypes_t kind;
    QPointer<QLabel> nameLabel;
    QPointer<QLabel> unitLabel;
    QPointer<QComboBox> ctrlBox;
    bool enabled;
    ProtocolDropControlItem* linkedCtrl;
    QVector<ProtocolDropControlItem*>* ctrlItems;

private:
    // Names of the manager's controls of this kind and the linked control's position; false
    // when there is no manager to ask.
    bool fetchCtrlNames(QStringList& names, int& linkedPosition);
};

#endif
