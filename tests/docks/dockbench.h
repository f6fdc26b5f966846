#ifndef TESTS_DOCKBENCH_H
#define TESTS_DOCKBENCH_H

// Libraries for the panels to drive: a demo device connected by name, or the Rowan board on a
// simulated bridge whose scripted amplifier logs every message the host sends.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "collapsiblesection.h"
#include "commlib.h"
#include "ftdieeprom56.h"
#include "wireframe.h"

#include "backendguard.h"
#include "ftdisimbackend.h"
#include "scriptedamplifier.h"

struct DemoLib {
    explicit DemoLib(const std::string& name) { EXPECT_EQ(lib.connect(name), dvkCommLib::Success) << name; }
    ~DemoLib() { (void)lib.disconnect(); }
    dvkCommLib::CommLib lib;
};

// The single-channel Rowan board by default; the identity words pick another Rowan board.
struct RowanBench {
    explicit RowanBench(uint16_t versionWord = 0x0704, uint16_t firmware = 129) {
        sim.addDevice(ftdisim::SimDevice{
            "ROW1", "AB", {{dvkCommLib::EepromVersionWord, versionWord}, {dvkCommLib::EepromFwVersionWord, firmware}}});
        EXPECT_EQ(lib.connect("ROW1"), dvkCommLib::Success);
        amp.clearMessages();
    }
    ~RowanBench() { (void)lib.disconnect(); }

    // (type, payload) of every host message but acknowledgements, since the log was last cleared,
    // with resends left out: a message whose acknowledgement came late (a busy machine) goes again
    // with the same type and payload right after itself.
    std::vector<std::pair<uint16_t, std::vector<uint16_t>>> sent() const {
        std::vector<std::pair<uint16_t, std::vector<uint16_t>>> out;
        for (const ftdisim::HostMessage& m : amp.messages()) {
            if (m.type != dvkCommLib::MsgAck && (out.empty() || out.back() != std::make_pair(m.type, m.payload))) {
                out.emplace_back(m.type, m.payload);
            }
        }
        return out;
    }
    std::vector<std::pair<uint16_t, std::vector<uint16_t>>> takeSent() {
        auto out = sent();
        amp.clearMessages();
        return out;
    }

    ftdisim::SimBackend sim;
    ftdisim::BackendGuard guard{sim};
    ftdisim::ScriptedAmplifier amp{sim, "ROW1B"};
    dvkCommLib::CommLib lib;
};

// A child found by its object name; fails the test when missing.
template <class T>
T* child(QWidget& parent, const QString& name) {
    T* found = parent.findChild<T*>(name);
    EXPECT_NE(found, nullptr) << name.toStdString();
    return found;
}

// The button with this text among the widget's children, or nullptr.
template <class T = QAbstractButton>
T* buttonText(QWidget& parent, const QString& text) {
    for (T* button : parent.findChildren<T*>()) {
        if (button->text() == text) {
            return button;
        }
    }
    return nullptr;
}

// Whether the widget would show with its ancestors up to `top`.
inline bool shows(const QWidget* widget, const QWidget& top) {
    return widget != nullptr && widget->isVisibleTo(&top);
}

// The title a section shows.
inline QString sectionTitle(CollapsibleSection* section) {
    const QList<QLabel*> labels = section->findChildren<QLabel*>();
    return labels.isEmpty() ? QString() : labels.front()->text();
}

#endif
