#ifndef PROTOCOLPROPERTYDIALOG_H
#define PROTOCOLPROPERTYDIALOG_H

#include <QString>
#include <QWidget>

#include "measurement.h"

class MinimalProtocolPreview;
class ProtocolWidget;
class QGridLayout;
class QHBoxLayout;

namespace dvkCommLib {
class CommLib;
}

// The shared protocol property panel of the protocol dock: a grid of copies of one protocol's
// protocol-wide values and control items, that protocol's OK and Cancel, and a small preview.
// The protocol that owns it fills and empties it; hidden and free otherwise.
class ProtocolPropertyDialog : public QWidget {
public:
    ProtocolPropertyDialog(dvkCommLib::CommLib* lib, dvkCommLib::RangedMeasurement_t timeRange,
                           dvkCommLib::RangedMeasurement_t stimulusRange);
    ~ProtocolPropertyDialog() override;

    ProtocolPropertyDialog(const ProtocolPropertyDialog&) = delete;
    ProtocolPropertyDialog& operator=(const ProtocolPropertyDialog&) = delete;

    // Three columns: label, value, unit.
    QGridLayout* getControlsLayout() const;
    QHBoxLayout* getButtonsLayout() const;
    MinimalProtocolPreview* getProtocolPreview() const;
    void setOwner(ProtocolWidget* owner);
    ProtocolWidget* getOwner() const;
    // Whether the panel is shown; name is then its owner's name, else empty.
    bool isOpened(QString& name) const;

private:
    QGridLayout* controlsLayout;
    QHBoxLayout* buttonsLayout;
    MinimalProtocolPreview* preview;
    ProtocolWidget* owner = nullptr;
};

#endif
