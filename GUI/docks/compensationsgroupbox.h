#ifndef COMPENSATIONSGROUPBOX_H
#define COMPENSATIONSGROUPBOX_H

#include <QList>
#include <QWidget>

class ActivationButton;
class CompensationKnob;
class QBoxLayout;
class QGroupBox;
class QLabel;
class QVBoxLayout;

// One compensation's group: a header with the title and an on/off button, option rows, and a
// frame of knobs. The reduced form (title plus mode suffix, no button, no dials) is for the
// clamp mode where the compensation does not apply.
class CompensationsGroupBox : public QWidget {
    Q_OBJECT

public:
    CompensationsGroupBox(const QString& title, const QString& shortTitle, Qt::Orientation orientation);

    void addOption(QWidget* option);
    void addKnob(CompensationKnob* knob);
    void addClosingSpacer();
    void activate(bool on);
    void setActivationState(bool on);
    void setFullVisibility(bool full);

signals:
    void activateCompensation(bool on);

private:
    QLabel* titleLabel;
    QString title;
    QString shortTitle;
    QVBoxLayout* mainLayout;
    int optionRow = 1;
    Qt::Orientation orientation;
    ActivationButton* button;
    QGroupBox* knobFrame;
    QBoxLayout* knobLayout;
    QList<CompensationKnob*> knobs;
};

#endif
