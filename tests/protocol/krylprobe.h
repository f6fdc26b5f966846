#ifndef KRYLPROBE_H
#define KRYLPROBE_H

// Read access to a KrylManager's private state for tests and the fuzz target.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <ostream>
#include <string>

#include "krylmanager.h"

// Quoted, with tabs and line ends shown as escapes (also keeps test names on one line).
inline std::string quoted(const QByteArray& text) {
    std::string out = "\"";
    for (const char c : text) {
        switch (c) {
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default: out += c;
        }
    }
    return out + '"';
}

inline void PrintTo(const QString& text, std::ostream* os) {
    *os << quoted(text.toUtf8());
}

class KrylManagerProbe {
public:
    // Each line as its file form without the line feed: depth tabs, then the text.
    static QStringList rendered(const KrylManager& m) {
        QStringList out;
        for (int i = 0; i < m.lines.size(); ++i) {
            out << KrylManager::addTabs(m.lines.at(i), m.depths.at(i));
        }
        return out;
    }
    static QList<QPair<int, QString>> pairs(const KrylManager& m) {
        QList<QPair<int, QString>> out;
        for (int i = 0; i < m.lines.size(); ++i) {
            out << qMakePair(m.depths.at(i), m.lines.at(i));
        }
        return out;
    }
    // Open sections, outermost first, as "name@depth".
    static QStringList stack(const KrylManager& m) {
        QStringList out;
        for (int i = 0; i < m.openTagNames.size(); ++i) {
            const QString& line = m.openTagNames.at(i); // the section's opening line
            out << line.mid(1, line.size() - 2) + QLatin1Char('@') + QString::number(m.openTagDepths.at(i));
        }
        return out;
    }
    static int depthAt(const KrylManager& m, int line) { return m.depths.at(line); }
    static int cursor(const KrylManager& m) { return m.cursor; }
    static int lineCount(const KrylManager& m) { return m.lineCount; }
    static QString version(const KrylManager& m) { return m.version; }
    static QString fileName(const KrylManager& m) { return m.fileName; }
    // Line count, both lists and the stack halves agree, and the cursor is inside the document.
    static bool consistent(const KrylManager& m) {
        return m.lineCount == m.lines.size() && m.lineCount == m.depths.size()
               && m.openTagNames.size() == m.openTagDepths.size() && m.cursor >= 0 && m.cursor <= m.lineCount;
    }
};

// A scratch folder for protocol files.
class KrylScratch {
public:
    QString path(const QString& name) const { return dir.filePath(name); }
    QString write(const QString& name, const QByteArray& bytes) const {
        const QString file = path(name);
        QFile out(file);
        if (out.open(QIODevice::WriteOnly)) {
            out.write(bytes);
        }
        return file;
    }
    std::unique_ptr<KrylManager> load(const QByteArray& bytes, const QString& name = QStringLiteral("doc.kryl"),
                                      QIODevice::OpenMode mode = QIODevice::ReadWrite) const {
        return std::make_unique<KrylManager>(write(name, bytes), mode);
    }
    static QByteArray read(const QString& file) {
        QFile in(file);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }

private:
    QTemporaryDir dir;
};

#endif
