#ifndef MESSAGECATCHER_H
#define MESSAGECATCHER_H

#include <QString>
#include <QtGlobal>

#include <mutex>
#include <string>
#include <vector>

// Qt messages of one type issued while a test holds one of these, from any thread. A new
// catcher starts empty.
template <QtMsgType Type>
class MessageCatcher {
public:
    MessageCatcher() {
        take();
        previous = qInstallMessageHandler(&MessageCatcher::handle);
    }
    ~MessageCatcher() { qInstallMessageHandler(previous); }
    MessageCatcher(const MessageCatcher&) = delete;
    MessageCatcher& operator=(const MessageCatcher&) = delete;

    // The lines caught so far, leaving none.
    static std::vector<std::string> take() {
        std::lock_guard<std::mutex> lock(mutex());
        std::vector<std::string> out;
        out.swap(lines());
        return out;
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == Type) {
            std::lock_guard<std::mutex> lock(mutex());
            lines().push_back(text.toStdString());
        }
    }
    static std::mutex& mutex() {
        static std::mutex m;
        return m;
    }
    static std::vector<std::string>& lines() {
        static std::vector<std::string> l;
        return l;
    }

    QtMessageHandler previous;
};

using WarningCatcher = MessageCatcher<QtWarningMsg>;
using DebugCatcher = MessageCatcher<QtDebugMsg>;

#endif
