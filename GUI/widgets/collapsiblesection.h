/*
 * Declares the folding option panel. The constructor fixes the title and the body's orientation,
 * the add methods fill the body, and buttonToggled reports each option change by id.
 */
#ifndef COLLAPSIBLESECTION_H
#define COLLAPSIBLESECTION_H

#include <QWidget>

class QBoxLayout;
class QButtonGroup;
class QGridLayout;
class QGroupBox;
class QLabel;
class QPushButton;
class QToolButton;

// A titled panel whose body of option buttons folds away. With a parametric title the title
// also shows the text of the checked option.
class CollapsibleSection : public QWidget {
    Q_OBJECT

public:
    CollapsibleSection(QString title, Qt::Orientation orientation);

    void addRadioButton(QString text, bool checked);
    void addPushButton(QPushButton* button, bool checked);
    void addLayout(QBoxLayout* layout);
    void addLayout(QGridLayout* layout);
    void addClosingSpacer();
    void setExclusiveControls(bool exclusive);
    void setParametricTitle(bool parametric);
    void setSingleOption(QString option);
    bool getSingleOption() const;

signals:
    // The id is the button's order of addition, from 0; setSingleOption emits id 0 on its own.
    void buttonToggled(int idx, bool checked);
    void valueChanged(int value);

public slots:
    void onClickButton(int idx);
    void onCheckButton(int idx, bool checked);
    void onSetEnabled(bool flag);
    void onHideShowBtnClick(bool show);
    void onButtonToggled(int idx, bool checked);

private:
    bool isAddedId(int idx) const;

    QLabel* titleLabel;
    QString title;
    Qt::Orientation orientation;
    QToolButton* foldButton;
    QGroupBox* body;
    QBoxLayout* bodyLayout;
    QButtonGroup* buttonGroup;
    // The next id to hand out. Every id below it was assigned, though its button may since be
    // gone.
    int nextButtonId = 0;
    // True only while the group is exclusive, kept so by the two setters.
    bool parametricTitle = false;
    // Once set, onSetEnabled no longer changes the enabled state.
    bool singleOption = false;
};

#endif
