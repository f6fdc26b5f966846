#ifndef ANSWERDEADLINE_H
#define ANSWERDEADLINE_H

#include <QObject>
#include <QTimer>

// How long a guarded device flow waits for the device's answer before it gives up. Single
// shot; a new start waits the whole time again.
class AnswerDeadline : public QObject {
    Q_OBJECT

public:
    static constexpr int DefaultMs = 5000;

    explicit AnswerDeadline(QObject* parent = nullptr);

    void start();
    void stop();
    bool isRunning() const;
    int interval() const;
    // Tests shorten the wait or end it at once.
    void setInterval(int ms);
    void expireNow();

signals:
    void expired();

private:
    QTimer timer;
};

#endif
