#ifndef ELIDINGBUTTON_H
#define ELIDINGBUTTON_H

#include <QPushButton>
#include <QString>

// A push button showing a path or a file name that may be wider than the button: each line
// of its text that does not fit is drawn shortened with an ellipsis (at the start, in the
// middle or at the end) instead of being cut off mid-letter. text() keeps the whole text.
class ElidingButton : public QPushButton {
public:
    explicit ElidingButton(Qt::TextElideMode mode, QWidget* parent = nullptr);

    // The text as drawn at the button's present size.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int textWidth() const;

    Qt::TextElideMode mode;
};

#endif
