/*
 * Starts one openbox process per X screen of a display, each in a shared temporary home, and waits
 * until every one signals through its own marker file that it manages its screen. The processes
 * that start launches are kept in managers, and the destructor terminates them. askToClose needs
 * no running instance: it opens its own xcb connection and sends the close request to the root
 * window.
 */
#include "windowmanagers.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include <xcb/xcb.h>

QString WindowManagers::program() {
    return QStandardPaths::findExecutable(QStringLiteral("openbox"));
}

// The connection and the atom reply are owned by unique_ptrs, so every return path disconnects and
// frees them.
QString WindowManagers::askToClose(const QString& display, quint32 id) {
    const std::unique_ptr<xcb_connection_t, void (*)(xcb_connection_t*)> x(
        xcb_connect(display.toLocal8Bit().constData(), nullptr), xcb_disconnect);
    if (xcb_connection_has_error(x.get()) != 0) {
        return QStringLiteral("cannot reach the display ") + display;
    }
    const char name[] = "_NET_CLOSE_WINDOW";
    const std::unique_ptr<xcb_intern_atom_reply_t, void (*)(void*)> atom(
        xcb_intern_atom_reply(x.get(), xcb_intern_atom(x.get(), 0, sizeof name - 1, name), nullptr), std::free);
    if (!atom) {
        return QStringLiteral("the display has no atom for the request");
    }
    xcb_client_message_event_t request{};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = id;
    request.type = atom->atom;
    request.data.data32[0] = XCB_CURRENT_TIME;
    // From a pager or a taskbar: what a person's click on them sends.
    request.data.data32[1] = 2;
    // The root of the first screen in the setup receives the event; the substructure masks deliver
    // it to whichever client selected them there, which is the window manager.
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x.get())).data->root;
    xcb_send_event(x.get(), 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&request));
    // A round trip: the server has the request before the connection goes.
    std::free(xcb_get_input_focus_reply(x.get(), xcb_get_input_focus(x.get()), nullptr));
    return QString();
}

QString WindowManagers::start(const QString& display, int screens) {
    const QString openbox = program();
    if (openbox.isEmpty()) {
        return QStringLiteral("openbox is not installed (scripts/setup.sh installs it)");
    }
    if (!home.isValid()) {
        return QStringLiteral("no temporary folder for openbox's home");
    }
    QStringList ready;
    // With screens 2, the markers are ready0 and ready1, and DISPLAY is set to ":N.0" and ":N.1".
    for (int number = 0; number < screens; number++) {
        // Openbox runs its start-up command once it manages the screen.
        ready << home.filePath(QStringLiteral("ready%1").arg(number));
        auto manager = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display + QStringLiteral(".%1").arg(number));
        // Its log and settings stay out of the user's home.
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
        manager->setProcessEnvironment(env);
        manager->setProcessChannelMode(QProcess::MergedChannels);
        manager->start(openbox, {QStringLiteral("--sm-disable"), QStringLiteral("--startup"),
                                 QStringLiteral("touch ") + ready.back()});
        managers.push_back(std::move(manager));
    }
    // Nothing of this program's waits on them meanwhile: a short pause between looks.
    QString failed;
    QElapsedTimer clock;
    clock.start();
    auto allReady = [&ready] {
        return std::all_of(ready.begin(), ready.end(), [](const QString& file) { return QFileInfo::exists(file); });
    };
    // Ends on the first failure, once every marker exists, or after 60 seconds; waitForFinished(0)
    // checks for an exit without blocking.
    while (failed.isEmpty() && !allReady() && clock.elapsed() < 60000) {
        for (const auto& manager : managers) {
            // Only the output of the first process found ended is reported.
            if (failed.isEmpty() && (manager->state() == QProcess::NotRunning || manager->waitForFinished(0))) {
                failed = QStringLiteral("openbox ended at start: ") + QString::fromLocal8Bit(manager->readAll());
            }
        }
        QThread::msleep(20);
    }
    // A missing marker after the loop means the minute ran out, unless a failure is already
    // recorded.
    for (const QString& file : ready) {
        if (failed.isEmpty() && !QFileInfo::exists(file)) {
            failed = QStringLiteral("openbox did not take its screen within a minute");
        }
    }
    return failed;
}

// Every process is asked to terminate before any is waited on, so they shut down together; each
// then gets up to ten seconds before it is killed.
WindowManagers::~WindowManagers() {
    for (const auto& manager : managers) {
        manager->terminate();
    }
    for (const auto& manager : managers) {
        if (!manager->waitForFinished(10000)) {
            manager->kill();
            manager->waitForFinished();
        }
    }
}
