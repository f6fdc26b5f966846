#ifndef PROTOCOLLISTBENCH_H
#define PROTOCOLLISTBENCH_H

// Protocol lists on program files written by the test into the temporary home folder, with a
// stand-in for the protocols' own body reader and writer: the body holds "type" and the
// protocol's holding value, and a body with a "broken" key fails to read.
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QSettings>
#include <QStringList>
#include <QTimer>

#include <gtest/gtest.h>

#include "errortexts.h"
#include "krylmanager.h"
#include "programfiles.h"
#include "protocolbody.h"
#include "protocolwidget.h"
#include "recordsettings.h"

// The box a protocol list shows for `status`.
inline QString boxOf(ProtocolStatus::ProtocolListStatus_t status) {
    return errorBoxText(protocolListCode2error(status), protocolListCode2info(status));
}

// A protocol file the reader breaks off in at once: a closing tag that closes nothing stands
// before its sections.
inline QByteArray corruptProtocolFile() {
    return "</protocol>\n<voltageprotocols>\n\t<protocol>\n\t\t<name>\n\t\t\tKept\n\t\t</name>\n"
           "\t</protocol>\n</voltageprotocols>\n";
}

// One "protocol" section of a program file.
struct ProtocolText {
    QString name;
    int shortcut = -1;
    QString type = QStringLiteral("Episodic");
    bool broken = false;
};

inline QString protocolFileText(const QList<ProtocolText>& voltage, const QList<ProtocolText>& current,
                                bool withVoltageSection = true) {
    auto section = [](const QString& root, const QList<ProtocolText>& protocols) {
        QString text = "<" + root + ">\n";
        for (const ProtocolText& p : protocols) {
            text += "\t<protocol>\n\t\t<name>\n\t\t\t" + p.name + "\n\t\t</name>\n";
            text += "\t\t<shortcutindex>\n\t\t\t" + QString::number(p.shortcut) + "\n\t\t</shortcutindex>\n";
            text += "\t\t<type>\n\t\t\t" + p.type + "\n\t\t</type>\n";
            if (p.broken) {
                text += "\t\t<broken>\n\t\t\tyes\n\t\t</broken>\n";
            }
            text += "\t</protocol>\n";
        }
        return text + "</" + root + ">\n";
    };
    QString text = QStringLiteral("<?kryl version=\"1.1\" encoding=\"UTF-8\"?>\n");
    if (withVoltageSection) {
        text += section("voltageprotocols", voltage);
    }
    return text + section("currentprotocols", current);
}

inline bool fakeBodyRead(ProtocolWidget* protocol, KrylManager* kryl, KrylStatus_t& status) {
    QString key;
    while (kryl->getNextAny(key, 2, QStringLiteral("protocol"), status)) {
        if (key == QStringLiteral("broken")) {
            status = KrylFormatError;
            return false;
        }
        if (key == QStringLiteral("hold")) {
            dvkCommLib::Measurement hold = protocol->getHold();
            hold.value = kryl->getDouble(key, 2, status);
            protocol->setHold(hold);
        } else {
            kryl->getString(key, 2, status);
        }
    }
    return status == KrylParentEnded;
}

inline bool fakeBodyWrite(ProtocolWidget* protocol, KrylManager* kryl, KrylStatus_t&) {
    kryl->addStringValue(QStringLiteral("type"), 2,
                         protocol->getType() == ProtocolTypeGapFree ? QStringLiteral("Gap Free")
                                                                    : QStringLiteral("Episodic"));
    kryl->addDoubleValue(QStringLiteral("hold"), 2, protocol->getHold().value);
    return true;
}

// Answers every modal dialog and message box that opens while it lives, keeping what each
// showed: a box as its text, any other dialog as its title.
class ModalLog {
public:
    ModalLog() {
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr || !dialog->isVisible()) {
                return;
            }
            if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
                seen << box->text();
                box->accept();
            } else {
                seen << dialog->windowTitle();
                dialog->reject();
            }
        });
        timer.start();
    }
    QStringList seen;

private:
    QTimer timer;
};

// A clean "Morvane/Protocols/" in the temporary home folder and the stand-in body.
class ProgramFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        QDir(QDir::homePath() + "/Morvane").removeRecursively();
        ASSERT_TRUE(QDir().mkpath(programfiles::folder()));
        setProtocolBodyIo({fakeBodyRead, fakeBodyWrite});
        setRecordName("run");
    }
    void TearDown() override {
        setProtocolBodyIo({});
        QDir(QDir::homePath() + "/Morvane").removeRecursively();
    }

    static void write(const QString& baseName, const QString& text) { writeBytes(baseName, text.toUtf8()); }
    static void writeBytes(const QString& baseName, const QByteArray& bytes) {
        QFile file(programfiles::path(baseName));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    static QString read(const QString& baseName) {
        QFile file(programfiles::path(baseName));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    // The names in one list's section of a program file.
    static QStringList namesIn(const QString& baseName, const QString& root) {
        KrylManager kryl(programfiles::path(baseName), QIODevice::ReadOnly);
        return kryl.getProtocolsList(root);
    }
    // One list's section of "last" as rows show it: "name (digit)", or the name alone.
    static QStringList savedRows(const QString& root = QStringLiteral("voltageprotocols")) {
        KrylManager kryl(programfiles::path(programfiles::LastFile), QIODevice::ReadOnly);
        QStringList rows;
        KrylStatus_t status = KrylOk;
        if (!kryl.getNext(root, 0, QString(), status)) {
            return rows;
        }
        while (kryl.getNext("protocol", 1, root, status)) {
            kryl.getNext("name", 2, "protocol", status);
            const QString name = kryl.getString("name", 2, status);
            kryl.getNext("shortcutindex", 2, "protocol", status);
            const int digit = kryl.getInt("shortcutindex", 2, status);
            rows << (digit >= 0 ? name + " (" + QString::number(digit) + ")" : name);
        }
        return rows;
    }
    // The box of a program file moved aside: `error`, where it went, then `more`.
    static QString setAsideBox(const QString& error, const QString& baseName, const QString& more = QString()) {
        const QStringList moved = setAside(baseName);
        EXPECT_EQ(moved.size(), 1) << baseName.toStdString();
        QString advice = "The file " + programfiles::path(baseName) + " could not be read whole.\nIt was moved to "
                         + programfiles::folder() + moved.value(0) + ".";
        return errorBoxText(error, more.isEmpty() ? advice : advice + "\n" + more);
    }
    // The box of a program file moved aside for not being the one the list last read or wrote.
    static QString changedBox(const QString& baseName) {
        const QStringList moved =
            QDir(programfiles::folder()).entryList({baseName + ".changed-*.kryl"}, QDir::Files);
        EXPECT_EQ(moved.size(), 1) << baseName.toStdString();
        return errorBoxText("Protocol file " + programfiles::path(baseName) + " was changed outside Morvane",
                            "The file " + programfiles::path(baseName)
                                + " was changed since Morvane last read or wrote it.\nIt was moved to "
                                + programfiles::folder() + moved.value(0) + ".");
    }
    static QStringList changedAside(const QString& baseName) {
        return QDir(programfiles::folder()).entryList({baseName + ".changed-*.kryl"}, QDir::Files);
    }
    static QString lastNotReadWhole() { return "Protocol file " + programfiles::path("last") + " was not read whole"; }
    // The box of a shipped file that could not be read.
    static QString shippedBox(const QString& error, const QString& baseName) {
        return errorBoxText(error, "The file " + programfiles::path(baseName)
                                       + " could not be read.\nRemove it, and Morvane puts back its own at the next "
                                         "connection.");
    }
    // The files an unreadable program file was moved to.
    static QStringList setAside(const QString& baseName) {
        return QDir(programfiles::folder()).entryList({baseName + ".unreadable-*.kryl"}, QDir::Files);
    }
    static QByteArray bytesOf(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Stop protocols of both kinds in both sections, so the lists start without a box.
    static void writeNullFiles() {
        const QList<ProtocolText> nulls{{"n", -1, "Gap Free"}, {"n", -1, "Episodic"}};
        write("null", protocolFileText(nulls, nulls));
        write("vhold0", protocolFileText({{"v0", -1, "Gap Free"}}, {}));
        write("ihold0", protocolFileText({}, {{"i0", -1, "Gap Free"}}));
    }
    static void setRecordName(const QString& name) {
        QSettings().setValue(QString::fromLatin1(recordsettings::NameKey), name);
    }
};

#endif
