#ifndef TESTS_DEVICECALLRECORDER_H
#define TESTS_DEVICECALLRECORDER_H

// The front-end switches and holding tuners the program asks of the device library, in call
// order, each written as "operation(argument, ...)". The test program is linked with the
// linker's symbol wrapping on these operations of dvkCommLib::CommLib (see CMakeLists.txt),
// so every caller is seen and the real library, demo included, still runs underneath, unless
// the test has one call refused as a device would refuse it.

#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "errorcodes.h"
#include "measurement.h"

namespace DeviceCall {

inline void put(std::ostream& out, bool flag) { out << (flag ? "true" : "false"); }
inline void put(std::ostream& out, int value) { out << value; }
inline void put(std::ostream& out, double value) { out << value; }
// In base units: the same value with another prefix reads the same.
inline void put(std::ostream& out, const dvkCommLib::Measurement& value) { put(out, value.getNoPrefixValue()); }

// "operation(a, b)", as the recorder writes a call.
template <class... Args>
std::string text(const char* operation, const Args&... args) {
    std::ostringstream out;
    out << operation << '(';
    const char* separator = "";
    // One comma-separated argument after another, in order.
    (void)std::initializer_list<int>{(out << separator, put(out, args), separator = ", ", 0)...};
    out << ')';
    return out.str();
}

} // namespace DeviceCall

// Records while it lives; one at a time. Calls may come from any thread.
class DeviceCallRecorder {
public:
    DeviceCallRecorder();
    ~DeviceCallRecorder();
    DeviceCallRecorder(const DeviceCallRecorder&) = delete;
    DeviceCallRecorder& operator=(const DeviceCallRecorder&) = delete;

    // The calls since the last take.
    std::vector<std::string> take();

    // From now on the call written `call` (as DeviceCall::text writes it) is refused with `code`
    // without reaching the library, as a device that turned it down; an empty text refuses none.
    void refuse(std::string call, dvkCommLib::ErrorCodes_t code);

    // Called by the wrapped operations: Success lets the call through to the library.
    static dvkCommLib::ErrorCodes_t note(std::string call);

private:
    std::vector<std::string> calls;
    std::string refused;
    dvkCommLib::ErrorCodes_t refusal = dvkCommLib::Success;
};

#endif
