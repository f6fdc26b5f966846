// What the program's ending by SIGTERM writes in place of the boxes nobody answers, on standard
// output and in the labbook: each box once, and only what happened. A held recording is told
// only as lost, not as something the program would try later; a dialog by its title and the
// values it shows, a box over it on its own; an editor by what became of its protocol; nothing
// held, nothing said of a record of held recordings. Each test starts the program as main
// does.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <memory>
#include <ostream>
#include <vector>

#include "bindmount.h"
#include "endingrun.h"
#include "mainwindowaccess.h"
#include "mainwindowfixture.h"
#include "newprotocoldialog.h"
#include "programfiles.h"
#include "protocoleditor.h"
#include "protocollist.h"
#include "protocolssettingsdialog.h"
#include "protocolwidget.h"
#include "recordsettings.h"
#include "tmpfsmount.h"
#include "warningbox.h"

namespace endingtextstest {

using programendingtest::Home;
using programendingtest::Program;
using programendingtest::StdoutCapture;

const QString Told = QStringLiteral("Not shown, the program ending on SIGTERM: ");

// A box the ending writes: its title, and its text whole or, for a long one, the lines it
// must begin with (`first`) and hold among the others (`among`).
struct ToldBox {
    QString title;
    QString text;
    QStringList first;
    QStringList among;
    QString last;
};

// The boxes the labbook tells of, in its order: title and text, its line breaks blanks.
std::vector<std::pair<QString, QString>> toldInLabbook(const QString& labbook) {
    std::vector<std::pair<QString, QString>> told;
    for (const QString& line : labbook.split('\n')) {
        const int at = line.indexOf(Told);
        if (at < 0) {
            continue;
        }
        const QString rest = line.mid(at + Told.size());
        const int titleEnd = rest.indexOf("\": ");
        EXPECT_TRUE(rest.startsWith('"') && titleEnd > 0) << line.toStdString();
        told.emplace_back(rest.mid(1, titleEnd - 1), rest.mid(titleEnd + 3));
    }
    return told;
}

bool fits(const ToldBox& box, const QString& text, const QString& lineBreak) {
    if (box.first.isEmpty()) {
        return text == QString(box.text).replace('\n', lineBreak);
    }
    if (!text.startsWith(box.first.join(lineBreak)) || !text.endsWith(QString(box.last).replace('\n', lineBreak))) {
        return false;
    }
    for (const QString& line : box.among) {
        if (!text.contains(lineBreak + line + lineBreak) && !text.endsWith(lineBreak + line)) {
            return false;
        }
    }
    return true;
}

// What a scene left for the checks.
struct Scene {
    std::vector<ToldBox> told;
    // Said nowhere, neither on standard output nor in the labbook.
    QStringList unsaid;
    // Checked once the program has ended.
    std::function<void()> after;
    // How far the steps have come, and a dialog of the test's own; it goes with the program.
    int stage = 0;
    std::unique_ptr<QDialog> dialog;
    // The settings folder made read-only over the running program, or why it could not be.
    std::unique_ptr<BindMount> readOnly;
    QString notMounted;
};

// Brings the program to where the signal comes, step by step on its watcher's ticks; true
// once it is there. `home` is the program's home.
using Steps = std::function<bool(Program& program, Home& home, Scene& scene)>;

struct TextCase {
    const char* name;
    // The settings folder on a small disk of its own, which the steps may fill.
    bool settingsDisk;
    Steps steps;
};

void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.name;
}

// --- the scenes ---

bool connectDemo(Program& program) {
    MainWindow& window = *program.window;
    if (MainWindowAccess{window}.session() != nullptr) {
        return true;
    }
    seedLastRunProtocols();
    window.onDevicesListChanged(DemoNames);
    deviceCombo(window)->setCurrentText("Dravik Demo");
    connectButton(window)->click();
    EXPECT_EQ(connectButton(window)->text(), "Disconnect");
    return false;
}

QMessageBox* shownMessageBox(QWidget* over = nullptr) {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        if (box != nullptr && box->isVisible() && (over == nullptr || box->parentWidget() == over)) {
            return box;
        }
    }
    return nullptr;
}

// A recording held with no room anywhere, its box with "Try again" on screen.
bool heldWithNoRoom(Program& program, Home& home, Scene& scene) {
    if (!connectDemo(program)) {
        return false;
    }
    const QString folder = home.path() + "/lab/rec";
    if (!HeldRecordings::instance().isEmpty()) {
        return shownMessageBox() != nullptr;
    }
    QPointer<MainWindow> window = program.window;
    programendingtest::holdWithoutAPlace(folder, [window](const QString& text, const std::function<void()>& again) {
        showRetryBox(window, text, again);
    });
    // Its one word: the samples are lost, with the folders' reasons.
    scene.told = {{"Warning",
                   QString(),
                   {"The program ends, and no folder could hold these recordings, whose folders were removed while "
                    "they were recorded:",
                    "", QDir::toNativeSeparators(folder + "/held_000.abf")},
                   {},
                   "\n\nTheir samples are lost; none could be copied."}};
    scene.unsaid = QStringList{"tries them again", "Try again", "The record of the held recordings was not written"};
    scene.after = [] { EXPECT_TRUE(HeldRecordings::instance().isEmpty()); };
    return false;
}

// Nothing held, and settings that cannot be written once the program ends (`reason`): the
// box that says so is the only one, and nothing is said of held recordings.
void settingsNotKept(Home& home, Scene& scene, int reason) {
    scene.told = {{"Morvane",
                   "Settings changed during this run will not be kept.\n\nThe settings file\n" +
                       QDir::toNativeSeparators(home.settingsFolder() + "/Morvane.conf") +
                       "\ncannot be written: " + QString::fromLocal8Bit(std::strerror(reason)) + ".",
                   {},
                   {},
                   {}}};
    scene.unsaid = QStringList{"held recordings"};
}

// The settings folder made read-only while the program runs.
bool settingsMadeReadOnly(Program& program, Home& home, Scene& scene) {
    if (!program.window->isVisible()) {
        return false;
    }
    scene.readOnly = std::make_unique<BindMount>();
    scene.notMounted = scene.readOnly->mount(home.settingsFolder(), true);
    settingsNotKept(home, scene, EROFS);
    return true;
}

// The settings' disk full while the program runs.
bool settingsDiskFull(Program& program, Home& home, Scene& scene) {
    if (!program.window->isVisible()) {
        return false;
    }
    QFile filler(home.settingsFolder() + "/filler");
    EXPECT_TRUE(filler.open(QIODevice::WriteOnly));
    const QByteArray page(4096, 'x');
    while (filler.write(page) == page.size() && filler.flush()) {
    }
    settingsNotKept(home, scene, ENOSPC);
    return true;
}

// The recording properties, their file name too long, and the box that says so over them.
bool boxOverADialog(Program& program, Home& home, Scene& scene) {
    const QString name = QString(240, 'a');
    if (scene.dialog == nullptr) {
        if (!program.window->isVisible()) {
            return false;
        }
        QSettings settings;
        settings.setValue(recordsettings::PathKey, home.path() + "/lab/");
        settings.setValue(recordsettings::AddDateKey, true);
        scene.dialog = std::make_unique<ProtocolsSettingsDialog>();
        QDialog* dialog = scene.dialog.get();
        QTimer::singleShot(0, dialog, [dialog] { dialog->exec(); });
        return false;
    }
    QDialog* dialog = scene.dialog.get();
    if (!dialog->isVisible()) {
        return false;
    }
    QLineEdit* nameEdit = nullptr;
    for (QLineEdit* edit : dialog->findChildren<QLineEdit*>()) {
        nameEdit = edit->isReadOnly() ? nameEdit : edit;
    }
    if (nameEdit->text() != name) {
        nameEdit->setText(name);
        for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
            if (button->text() == "OK") {
                button->click();
            }
        }
        return false;
    }
    QMessageBox* over = shownMessageBox(dialog);
    if (over == nullptr) {
        return false;
    }
    scene.told = {{"Recording properties",
                   "Recording path: " + home.path() + "/lab/\nFile Name: " + name +
                       "\nAppend date to file name: ticked\n.abf: chosen",
                   {},
                   {},
                   {}},
                  // As the person read it.
                  {"Warning", over->text(), {}, {}, {}}};
    return true;
}

// The protocol "Steps" of the shipped defaults, 10 sweeps, in its editor.
ProtocolEditor* stepsEditor(Program& program, Scene& scene) {
    if (!connectDemo(program)) {
        return nullptr;
    }
    ProtocolList* list = MainWindowAccess{*program.window}.voltageList();
    if (scene.stage == 0) {
        scene.stage = 1;
        list->setCurrentItem(list->findProtocolByName("Steps"));
        QTimer::singleShot(0, list, &ProtocolList::onEditProtocol);
        return nullptr;
    }
    auto* editor = qobject_cast<ProtocolEditor*>(QApplication::activeModalWidget());
    return editor != nullptr && editor->isVisible() ? editor : nullptr;
}

// The sweeps of the protocol `name` in the file of the last run's protocols, or -1.
int sweepsInLastFile(const QString& name) {
    QFile file(programfiles::path(programfiles::LastFile));
    if (!file.open(QIODevice::ReadOnly)) {
        return -1;
    }
    const QString text = QString::fromUtf8(file.readAll());
    const int at = text.indexOf("<name>\n\t\t\t" + name + "\n");
    const int sweeps = text.indexOf("<sweeps>\n\t\t\t", at);
    if (at < 0 || sweeps < 0) {
        return -1;
    }
    return text.mid(sweeps + 12).section('\n', 0, 0).toInt();
}

bool editorWithChange(Program& program, Home&, Scene& scene, bool change) {
    ProtocolEditor* editor = stepsEditor(program, scene);
    if (editor == nullptr) {
        return false;
    }
    if (change) {
        editor->getSweepsNumEdit()->setValue(7);
    }
    const QString sweeps = change ? "Sweeps: 7" : "Sweeps: 10";
    scene.told = {
        {"Steps editor",
         QString(),
         {change ? "The changes to the protocol \"Steps\" were not kept." : "The protocol \"Steps\" stays as it was."},
         {sweeps},
         {}}};
    scene.after = [] { EXPECT_EQ(sweepsInLastFile("Steps"), 10); };
    return true;
}

bool unsavedEdit(Program& program, Home& home, Scene& scene) {
    return editorWithChange(program, home, scene, true);
}

bool unchangedEdit(Program& program, Home& home, Scene& scene) {
    return editorWithChange(program, home, scene, false);
}

// A protocol just added, in its editor for the first time.
bool newProtocol(Program& program, Home&, Scene& scene) {
    if (!connectDemo(program)) {
        return false;
    }
    QWidget* modal = QApplication::activeModalWidget();
    if (scene.stage == 0) {
        scene.stage = 1;
        QTimer::singleShot(0, MainWindowAccess{*program.window}.voltageList(), &ProtocolList::onAddProtocol);
        return false;
    }
    if (auto* add = qobject_cast<NewProtocolDialog*>(modal)) {
        add->getNameEdit()->setText("Ramp test");
        add->getOkButton()->click();
        return false;
    }
    if (qobject_cast<ProtocolEditor*>(modal) == nullptr) {
        return false;
    }
    scene.told = {{"Ramp test editor", QString(), {"The new protocol \"Ramp test\" was not kept."}, {}, {}}};
    scene.after = [] { EXPECT_EQ(sweepsInLastFile("Ramp test"), -1); };
    return true;
}

// --- the table ---

class EndingTexts : public ::testing::TestWithParam<TextCase> {};

TEST_P(EndingTexts, SayOnlyWhatHappened) {
    const TextCase c = GetParam();
    Home home(c.settingsDisk);
    TmpfsMount settingsDisk;
    if (c.settingsDisk) {
        const QString why = settingsDisk.mount(home.settingsFolder(), "size=1m");
        if (!why.isEmpty()) {
            GTEST_SKIP() << "settings on a disk of their own not tested: " << why.toStdString();
        }
        home.startedBefore();
    }
    Scene scene;
    StdoutCapture out;
    int code = -1;
    {
        Program program;
        bool stepping = false;
        QElapsedTimer sinceStart;
        sinceStart.start();
        program.step = [&] {
            // A step may run a loop of its own (a connection): the ticks meanwhile wait.
            if (program.sent || stepping || !program.window) {
                return;
            }
            if (sinceStart.elapsed() > 60000) {
                // Never reached: the test fails by name rather than waiting for its limit.
                program.window->close();
                QCoreApplication::quit();
                return;
            }
            stepping = true;
            if (c.steps(program, home, scene)) {
                program.send(SIGTERM);
            }
            stepping = false;
        };
        program.open();
        code = program.exec();
        scene.dialog.reset();
        ASSERT_TRUE(program.sent) << "the scene was never reached";
        if (!scene.notMounted.isEmpty()) {
            GTEST_SKIP() << "settings made read-only not tested: " << scene.notMounted.toStdString();
        }
        EXPECT_FALSE(program.endedLate);
        EXPECT_TRUE(program.waited.isEmpty()) << program.waited.join("; ").toStdString();
    }
    const QString output = out.text();
    const QString labbook = home.labbooks();
    EXPECT_EQ(code, 128 + SIGTERM);
    if (scene.after) {
        scene.after();
    }

    // Each box once, in order, and no other.
    const auto told = toldInLabbook(labbook);
    ASSERT_EQ(told.size(), scene.told.size()) << labbook.toStdString();
    EXPECT_EQ(output.count(Told), int(scene.told.size())) << output.toStdString();
    for (std::size_t i = 0; i < told.size(); ++i) {
        const ToldBox& box = scene.told[i];
        SCOPED_TRACE(box.title.toStdString());
        EXPECT_EQ(told[i].first, box.title);
        EXPECT_TRUE(fits(box, told[i].second, " ")) << told[i].second.toStdString();
        const QString header = Told + "\"" + box.title + "\"\n";
        const int at = output.indexOf(header);
        ASSERT_GE(at, 0) << output.toStdString();
        // On standard output the text keeps its lines, up to the next line of the log.
        QString text = output.mid(at + header.size());
        const int next = text.indexOf("\n" + Told);
        text = text.left(next >= 0 ? next : text.size());
        while (!fits(box, text, "\n") && text.contains('\n')) {
            text = text.left(text.lastIndexOf('\n'));
        }
        EXPECT_TRUE(fits(box, text, "\n")) << output.toStdString();
    }
    for (const QString& words : scene.unsaid) {
        EXPECT_FALSE(output.contains(words)) << words.toStdString() << "\n" << output.toStdString();
        EXPECT_FALSE(labbook.contains(words)) << words.toStdString() << "\n" << labbook.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, EndingTexts,
                         ::testing::Values(TextCase{"HeldRecordingWithNoRoom", false, heldWithNoRoom},
                                           TextCase{"NothingHeldSettingsMadeReadOnly", false, settingsMadeReadOnly},
                                           TextCase{"NothingHeldSettingsDiskFull", true, settingsDiskFull},
                                           TextCase{"BoxOverADialog", false, boxOverADialog},
                                           TextCase{"UnsavedEditorChange", false, unsavedEdit},
                                           TextCase{"EditorWithoutChange", false, unchangedEdit},
                                           TextCase{"NewProtocolInItsEditor", false, newProtocol}),
                         [](const ::testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

} // namespace endingtextstest
