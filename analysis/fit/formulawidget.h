#ifndef MORVANE_FORMULAWIDGET_H
#define MORVANE_FORMULAWIDGET_H

#include <QString>
#include <qwt_text.h>
#include <qwt_text_label.h>

// A fit formula shown as MathML; rendering needs the MathML text engine installed
// (QwtText::setTextEngine) once per application.
class FormulaWidget : public QwtTextLabel {
    Q_OBJECT

public:
    explicit FormulaWidget(QString text, QWidget* parent = nullptr);

    // The size of the formula laid out in its own font, in whole pixels.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    QwtText formulaText;
};

#endif
