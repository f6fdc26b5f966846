#ifndef PROTOCOLBENCH_H
#define PROTOCOLBENCH_H

// Devices for the protocols to run on, and runtime items and trigger lists made by hand, as the
// editor's preview and cursors manager would push them.

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "backendguard.h"
#include "commlib.h"
#include "editoritemview.h"
#include "ftdieeprom56.h"
#include "ftdisimbackend.h"
#include "protocolcursorlists.h"
#include "protocolwidget.h"
#include "protocolxrampitem.h"
#include "protocolxsteptstepitem.h"
#include "scriptedamplifier.h"
#include "wireframe.h"

struct DemoDevice {
    explicit DemoDevice(const std::string& name = "Dravik Demo") {
        EXPECT_EQ(lib.connect(name), dvkCommLib::Success) << name;
    }
    ~DemoDevice() { (void)lib.disconnect(); }
    dvkCommLib::CommLib lib;
};

// A board on a simulated bridge whose scripted amplifier logs what the host sends: the
// single-channel Rowan board by default, other identities by their EEPROM words.
struct BoardBench {
    static constexpr uint16_t Rowan = 0x0704;
    static constexpr uint16_t QuadrixAutoplex = 0x0A02;

    explicit BoardBench(uint16_t versionWord = Rowan, uint16_t firmware = 129) {
        sim.addDevice(ftdisim::SimDevice{
            "PRB1", "AB", {{dvkCommLib::EepromVersionWord, versionWord}, {dvkCommLib::EepromFwVersionWord, firmware}}});
        EXPECT_EQ(lib.connect("PRB1"), dvkCommLib::Success);
        amp.clearMessages();
    }
    ~BoardBench() { (void)lib.disconnect(); }

    // Host messages since the log was last cleared, acknowledgements left out.
    std::vector<ftdisim::HostMessage> sent() const {
        std::vector<ftdisim::HostMessage> out;
        for (const ftdisim::HostMessage& m : amp.messages()) {
            if (m.type != dvkCommLib::MsgAck) {
                out.push_back(m);
            }
        }
        return out;
    }
    std::vector<ftdisim::HostMessage> takeSent() {
        std::vector<ftdisim::HostMessage> out = sent();
        amp.clearMessages();
        return out;
    }

    ftdisim::SimBackend sim;
    ftdisim::BackendGuard guard{sim};
    ftdisim::ScriptedAmplifier amp{sim, "PRB1B"};
    dvkCommLib::CommLib lib;
};

inline std::shared_ptr<ProtocolItem> stepItem(double x0, double t0, int next, int reps = 1, double xStep = 0.0,
                                              double tStep = 0.0, bool applySteps = false) {
    auto item = std::make_shared<ProtocolXStepTStepItem>(x0, xStep, t0, tStep, ProtocolItemStep, next, true);
    item->repsNum = reps;
    item->applySteps = applySteps;
    return item;
}

inline std::shared_ptr<ProtocolItem> rampItem(double x0, double xFinal, double t0, int next) {
    EditorItemView view;
    view.x0 = x0;
    view.xFinal = xFinal;
    view.t0 = t0;
    return std::make_shared<ProtocolXRampItem>(view, 0.0, next);
}

// Rising edges at the given times (s) on output 0, then the terminator.
inline TriggerCursors edges(std::initializer_list<double> times) {
    TriggerCursors list;
    for (double t : times) {
        list.append(std::make_shared<TriggerCursor>(0, true, t, false));
    }
    list.append(std::make_shared<TriggerTerminator>());
    return list;
}

// What the preview of a valid protocol pushes.
inline void pushValid(ProtocolWidget& protocol, ProtocolItems items, TriggerCursors triggers = edges({})) {
    protocol.pushProtocolItems(std::move(items));
    protocol.pushProcessingStatus(ItemsProcOk);
    protocol.pushTriggerCursors(std::move(triggers));
    protocol.setProtocolValid(true);
}

#endif
