// The library's own lines reach the program's log when it has one, not the standard streams,
// whichever thread of the library says them: a program whose standard output nobody reads must
// not have its threads wait on it.
#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "backendguard.h"
#include "commlib.h"
#include "ftdisimbackend.h"
#include "librarylines.h"
#include "scriptedamplifier.h"
#include "support/twochannelmodel.h"

using namespace dvkCommLib;

// Named: the unity build shares one unit with other tests.
namespace librarylinestest {

std::mutex sunkLock;
std::vector<std::string> sunk;

void keepLine(const std::string& line) {
    std::lock_guard<std::mutex> locker(sunkLock);
    sunk.push_back(line);
}

// The sink set and both standard streams caught while it lives.
class Sunk {
public:
    Sunk() : out(std::cout.rdbuf(outText.rdbuf())), err(std::cerr.rdbuf(errText.rdbuf())) {
        setLineSink(keepLine);
    }
    ~Sunk() {
        setLineSink(nullptr);
        std::cout.rdbuf(out);
        std::cerr.rdbuf(err);
        std::lock_guard<std::mutex> locker(sunkLock);
        sunk.clear();
    }
    bool has(const std::string& start) const {
        std::lock_guard<std::mutex> locker(sunkLock);
        for (const std::string& line : sunk) {
            if (line.rfind(start, 0) == 0) {
                return true;
            }
        }
        return false;
    }
    std::string streams() const { return outText.str() + errText.str(); }

private:
    std::ostringstream outText;
    std::ostringstream errText;
    std::streambuf* out;
    std::streambuf* err;
};

TEST(LibraryLines, AMissingBackendIsSaidToTheSink) {
    FtdiBackend* previous = setFtdiBackend(nullptr);
    {
        Sunk lines;
        std::vector<std::string> ids;
        CommLib commLib;
        EXPECT_EQ(commLib.detectDevices(ids), ErrorListDeviceFailed);
        EXPECT_TRUE(lines.has("dvkCommLib: no USB backend installed"));
        EXPECT_EQ(lines.streams(), "");
    }
    setFtdiBackend(previous);
}

TEST(LibraryLines, AFailedReadOfTheReceiveThreadIsSaidToTheSink) {
    ftdisim::SimBackend sim;
    ftdisim::BackendGuard guard{sim};
    sim.addDevice({"SIM1", "AB", {}});
    ftdisim::ScriptedAmplifier amp{sim, "SIM1B"};
    Sunk lines;
    TwoChannelModel model("SIM1");
    ASSERT_EQ(model.connect(nullptr), Success);
    sim.failNext(ftdisim::Call::Read, 1);
    sim.inject("SIM1B", std::vector<uint8_t>(64, 0x11));
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!lines.has("OOOOOOOOPPPPPPPPPSSSSS") && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(model.disconnect(), Success);
    EXPECT_TRUE(lines.has("OOOOOOOOPPPPPPPPPSSSSS"));
    EXPECT_EQ(lines.streams(), "");
}

} // namespace librarylinestest
