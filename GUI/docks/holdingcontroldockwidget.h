#ifndef HOLDINGCONTROLDOCKWIDGET_H
#define HOLDINGCONTROLDOCKWIDGET_H

#include <QDockWidget>

class HoldingControlWidget;
class QHBoxLayout;

// Dock of the holding tuners: one for the voltage and one for the current, each made when first
// asked for. The main window shows the one of the clamp mode in force.
class HoldingControlDockWidget : public QDockWidget {
    Q_OBJECT

public:
    HoldingControlDockWidget(const QString& title, QWidget* parent = nullptr);

    HoldingControlWidget* getVoltageControl();
    HoldingControlWidget* getCurrentControl();

private:
    HoldingControlWidget* makeControl(HoldingControlWidget* other);

    QWidget* content;
    QHBoxLayout* layout;
    HoldingControlWidget* voltageControl = nullptr;
    HoldingControlWidget* currentControl = nullptr;
};

#endif
