#ifndef LCDDISPLAY_H
#define LCDDISPLAY_H

#include <QLCDNumber>
#include <QString>

// Seven-segment read-out, yellow on black.
class LcdDisplay : public QLCDNumber {
public:
    explicit LcdDisplay(QWidget* parent = nullptr);

    // Shows the text and keeps it, so that what the read-out shows can be asked for.
    void display(const QString& text);
    QString text() const;

private:
    QString shownText;
};

#endif
