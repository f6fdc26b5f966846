#ifndef TESTS_XVFB_SECONDHOOK_H
#define TESTS_XVFB_SECONDHOOK_H

// What a recorded run in the window sent and what the labbook said of it.

#include <QFile>
#include <QStringList>

#include <map>
#include <memory>
#include <vector>

#include "devicesession.h"
#include "labbookfiles.h"
#include "mainwindowaccess.h"
#include "protocollist.h"
#include "testconsumer.h"

namespace windowdriver {

// A second hook on the recorded run: it reads until the next start, as the recorder does, or
// until the session stops every consumer, and leaves what it read in `seen` when it goes.
class SecondHook : public TestConsumer {
public:
    struct Seen {
        std::map<Tuple, std::vector<double>> values;
        std::vector<Tuple> order;
    };
    SecondHook(DeviceDataProducer* producer, std::shared_ptr<Seen> seen)
        : TestConsumer(producer), seen(std::move(seen)) {}
    ~SecondHook() override {
        onStopConsuming();
        seen->values = takeValues();
        seen->order = takeTuples();
    }
    void onProtocolStarted(unsigned int protId, StartedProtocol* protocol) override {
        if (started) {
            onStopConsuming();
            return;
        }
        started = true;
        TestConsumer::onProtocolStarted(protId, protocol);
    }

private:
    std::shared_ptr<Seen> seen;
    bool started = false;
};

// A second hook on the runs `list` starts, owned by the window's session as its own consumers are.
inline SecondHook* addSecondHook(const MainWindowAccess& access, ProtocolList* list,
                                 std::shared_ptr<SecondHook::Seen> seen) {
    SecondHook* hook = access.session()->consumers.append(std::make_unique<SecondHook>(access.producer(), seen));
    QObject::connect(list, &ProtocolList::protocolStarted, hook, &SecondHook::onProtocolStarted);
    return hook;
}

// The labbook's lines written since `from` lines.
inline QStringList labbookLines(int from = 0) {
    QFile file(LabbookFiles::latest(LabbookFiles::folder()));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return {};
    }
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(from);
}

} // namespace windowdriver

#endif
