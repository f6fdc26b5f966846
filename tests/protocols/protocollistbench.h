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

#include "krylmanager.h"
#include "programfiles.h"
#include "protocolbody.h"
#include "protocolwidget.h"
#include "recordsettings.h"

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

    static void write(const QString& baseName, const QString& text) {
        QFile file(programfiles::path(baseName));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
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
