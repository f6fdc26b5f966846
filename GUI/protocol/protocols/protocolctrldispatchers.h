#ifndef PROTOCOLCTRLDISPATCHERS_H
#define PROTOCOLCTRLDISPATCHERS_H

#include <QObject>

class ProtocolDropControlItem;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QSpinBox;

// Ties a copy in the property panel to the editor widget it copies: every change of the copy
// is written into the editor widget at once, and the value recorded when the panel was filled
// can be written back. For a control item the item then applies the value.
class ProtocolCtrlDispatcher : public QObject {
    Q_OBJECT

public:
    ProtocolCtrlDispatcher() = default;

    virtual void setOrigValueBack() = 0;
    void setCtrl(ProtocolDropControlItem* item);

protected:
    // The control item applies the value its edit now holds.
    void applyToCtrl();

    ProtocolDropControlItem* ctrl = nullptr;
};

class ProtocolBoolCtrlDispatcher : public ProtocolCtrlDispatcher {
    Q_OBJECT

public:
    void setOrigValue(bool value);

protected:
    bool origValue = false;
};

class ProtocolCheckBoxCtrlDispatcher : public ProtocolBoolCtrlDispatcher {
    Q_OBJECT

public:
    void setEdit(QCheckBox* edit);
    void setOrigValueBack() override;

public slots:
    void onCtrlChanged(bool value);

private:
    QCheckBox* edit = nullptr;
};

class ProtocolIntCtrlDispatcher : public ProtocolCtrlDispatcher {
    Q_OBJECT

public:
    void setOrigValue(int value);

protected:
    int origValue = 0;
};

class ProtocolSpinBoxCtrlDispatcher : public ProtocolIntCtrlDispatcher {
    Q_OBJECT

public:
    void setEdit(QSpinBox* edit);
    void setOrigValueBack() override;

public slots:
    void onCtrlChanged(int value);

private:
    QSpinBox* edit = nullptr;
};

// The value is the combo's current index.
class ProtocolComboBoxCtrlDispatcher : public ProtocolIntCtrlDispatcher {
    Q_OBJECT

public:
    void setEdit(QComboBox* edit);
    void setOrigValueBack() override;

public slots:
    void onCtrlChanged(int value);

private:
    QComboBox* edit = nullptr;
};

class ProtocolDoubleCtrlDispatcher : public ProtocolCtrlDispatcher {
    Q_OBJECT

public:
    void setOrigValue(double value);

protected:
    double origValue = 0.0;
};

class ProtocolDoubleSpinBoxCtrlDispatcher : public ProtocolDoubleCtrlDispatcher {
    Q_OBJECT

public:
    void setEdit(QDoubleSpinBox* edit);
    void setOrigValueBack() override;

public slots:
    void onCtrlChanged(double value);

private:
    QDoubleSpinBox* edit = nullptr;
};

#endif
