#ifndef LABBOOKFIXTURE_H
#define LABBOOKFIXTURE_H

#include <gtest/gtest.h>

#include <QApplication>
#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>

#include <memory>

#include "labbook.h"
#include "labbookfiles.h"

// A home folder of its own with an empty labbooks folder, as start-up leaves it, and a
// clock the test sets.
class LabbookTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        previousHome = qgetenv("HOME");
        qputenv("HOME", home.path().toLocal8Bit());
        folder = LabbookFiles::folder();
        ASSERT_TRUE(QDir().mkpath(folder));
    }
    void TearDown() override { qputenv("HOME", previousHome); }

    std::unique_ptr<Labbook> makeLabbook() {
        return std::make_unique<Labbook>([this] { return now; });
    }

    static QTextEdit* logOf(Labbook& labbook) { return labbook.findChild<QTextEdit*>(); }
    static QLineEdit* noteLineOf(Labbook& labbook) { return labbook.findChild<QLineEdit*>(); }
    // "New labbook", or else the file button.
    static QPushButton* buttonOf(Labbook& labbook, bool newLabbook) {
        for (QPushButton* button : labbook.findChildren<QPushButton*>()) {
            if ((button->text() == "New labbook") == newLabbook) {
                return button;
            }
        }
        return nullptr;
    }

    QByteArray contents(const QString& name) const {
        QFile file(folder + name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    void write(const QString& name, const QByteArray& bytes, const QDateTime& modified) const {
        QFile file(folder + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        // Flushed first: bytes written at close would stamp the file with the present time.
        ASSERT_TRUE(file.flush());
        ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
    }
    QStringList labbookNames() const {
        return QDir(folder).entryList(QStringList{"labbook*"}, QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
    }

    QTemporaryDir home;
    QByteArray previousHome;
    QString folder;
    QDateTime now{QDate(2021, 3, 5), QTime(10, 11, 12)};
};

// Answers every message box that opens while it lives and keeps their titles and texts.
class BoxAnswerer {
public:
    BoxAnswerer() {
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                boxes << box->windowTitle() + ": " + box->text();
                box->accept();
            }
        });
        timer.start();
    }
    QStringList boxes;

private:
    QTimer timer;
};

#endif
