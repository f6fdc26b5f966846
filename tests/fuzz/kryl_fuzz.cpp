#include "kryl_fuzz.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "krylformat.h"
#include "krylprobe.h"

namespace {

const QString voltage = QStringLiteral("voltageprotocols");
const QString current = QStringLiteral("currentprotocols");
const QString protocolTag = QStringLiteral("protocol");

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "kryl fuzz: %s\n", what);
    std::abort();
}

void check(bool ok, const char* what) {
    if (!ok) {
        fail(what);
    }
}

// Status in range, lists in step, cursor inside the document.
void checkState(const KrylManager& m, KrylStatus_t status, const char* what) {
    check(status >= KrylOk && status <= KrylFormatError, what);
    check(KrylManagerProbe::consistent(m), what);
}

// In memory where the system offers it: every input is written and read several times.
const QString& scratchFile() {
    static QTemporaryDir dir(QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/kryl_fuzz-XXXXXX")
                                                                        : QDir::tempPath() + QStringLiteral("/kryl_fuzz-XXXXXX"));
    static const QString file = dir.filePath(QStringLiteral("fuzz.kryl"));
    return file;
}

QByteArray readFile(const QString& file) {
    QFile in(file);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

// Each value reader on its own copy, at the key the walk has just entered.
void readEveryType(const KrylManager& m, const QString& key, int level) {
    KrylStatus_t status = KrylOk;
    {
        KrylManager c(m);
        c.getString(key, level, status);
        checkState(c, status, "getString");
        check(status == KrylOk || status == KrylFormatError, "getString status");
    }
    {
        KrylManager c(m);
        c.getBool(key, level, status);
        checkState(c, status, "getBool");
    }
    {
        KrylManager c(m);
        const int value = c.getInt(key, level, status);
        checkState(c, status, "getInt");
        check(status == KrylOk || value == -1, "getInt failure value");
    }
    {
        KrylManager c(m);
        const double value = c.getDouble(key, level, status);
        checkState(c, status, "getDouble");
        check(std::isfinite(value), "getDouble finite");
    }
}

// Every protocol of both lists: found by name, children walked and read, end reached.
void walkProtocols(KrylManager& m) {
    for (const QString& list : {voltage, current}) {
        const QStringList names = m.getProtocolsList(list);
        checkState(m, KrylOk, "getProtocolsList");
        for (const QString& name : names.mid(0, 8)) {
            KrylStatus_t status = KrylOk;
            m.reset();
            check(m.getNext(list, 0, QString(), status), "list of a listed protocol");
            check(m.getNextSectionByName(protocolTag, 1, name, list, status) && status == KrylSectionFound,
                  "listed protocol found by name");
            {
                KrylManager c(m);
                const bool ended = c.reachSectionEnd(protocolTag, 1, list, status);
                checkState(c, status, "reachSectionEnd");
                check(ended == (status == KrylTagFound), "reachSectionEnd answer");
            }
            QString key;
            // Each reader on copies at the first keys only: later keys reach the same code, and
            // the copies would make a long protocol cost its length squared.
            for (int keys = 0; m.getNextAny(key, 2, protocolTag, status); ++keys) {
                checkState(m, status, "getNextAny");
                const int level = KrylManagerProbe::depthAt(m, KrylManagerProbe::cursor(m) - 1);
                if (keys < 16) {
                    readEveryType(m, key, level);
                }
                m.getString(key, level, status);
                checkState(m, status, "getString in walk");
            }
            checkState(m, status, "getNextAny end");
            check(status == KrylParentEnded || status == KrylEndOfFile || status == KrylFormatError, "walk end");
        }
    }
    KrylStatus_t status = KrylOk;
    m.reset();
    while (m.getNext(QStringLiteral("name"), 2, protocolTag, status)) {
        checkState(m, status, "getNext");
    }
    checkState(m, status, "getNext end");
    m.reset();
    m.reachSectionEnd(voltage, 0, QString(), status);
    checkState(m, status, "reachSectionEnd of a list");
    m.reset();
    m.goToParentTag(current, 0, status);
    checkState(m, status, "goToParentTag");
}

// Edits `m`; true when the edits included a non-finite real, which the document refuses.
bool edit(KrylManager& m, KrylManager& source, const QString& value, uint8_t choice) {
    KrylStatus_t status = KrylOk;
    const QStringList names = source.getProtocolsList(voltage) + source.getProtocolsList(current);
    bool refused = false;
    if (m.createProtocolNameSection(value, voltage, status)) {
        m.addStringValue(QStringLiteral("note"), 2, value);
        m.addIntValue(QStringLiteral("shortcutindex"), 2, choice - 128);
        m.addDoubleValue(QStringLiteral("x"), 2, choice / 7.0);
        m.addBoolValue(QStringLiteral("flag"), 2, choice & 1);
        if (choice & 32) {
            m.addDoubleValue(QStringLiteral("bad"), 2, choice & 64 ? -INFINITY : NAN);
            refused = true;
        }
        if (m.createSection(QStringLiteral("phases"), 2, protocolTag, status)) {
            m.addStringValue(QStringLiteral("v"), 3, value);
        }
    }
    checkState(m, status, "create");
    m.createProtocolNameSection(QStringLiteral("second"), current, status);
    checkState(m, status, "create second");
    for (const QString& name : names.mid(0, 4)) {
        for (const QString& list : {voltage, current}) {
            if (m.copyProtocol(&source, name, list, choice & 2, status)) {
                check(status == KrylCopyDone, "copy status");
            }
            checkState(m, status, "copyProtocol");
            checkState(source, status, "copyProtocol source");
        }
    }
    if (!names.isEmpty()) {
        m.reset();
        m.removeSectionByName(protocolTag, 1, names.first(), voltage, status);
        checkState(m, status, "removeSectionByName");
    }
    if (choice & 4) {
        m.clearProtocolList(choice & 8 ? voltage : current, status);
        checkState(m, status, "clearProtocolList");
    }
    if (choice & 16) {
        m.reset();
        m.addLineAndAdvance(value, choice % 3);
        source.reset();
        source.copyLineAndAdvance(&m);
        checkState(m, KrylOk, "raw lines");
    }
    return refused;
}

// A document refused at loading is never written over its file, unless the file was empty.
bool keepsItsFile(const KrylManager& m, const QString& file) {
    return m.getLoadStatus() != KrylOk && !readFile(file).isEmpty();
}

void checkRefusedWrite(KrylManager& m, const QString& file) {
    const QByteArray before = readFile(file);
    check(!m.writeToFile(), "a refused document is not written");
    checkState(m, KrylOk, "after a refused write");
    check(readFile(file) == before, "a refused write keeps the file");
}

// The verdict agrees with what the walks find: a listed protocol means a protocol list.
void checkVerdict(KrylManager& m) {
    const KrylLoadFault_t fault = m.getLoadFault();
    check(fault >= KrylLoadAccepted && fault <= KrylLoadNoProtocolList, "load fault in range");
    check((m.getLoadStatus() == KrylOk) == (fault == KrylLoadAccepted), "load status follows the fault");
    if (fault == KrylLoadAccepted) {
        check(m.fileHeldProtocols() || (m.getProtocolsList(voltage).isEmpty() && m.getProtocolsList(current).isEmpty()),
              "listed protocols of an accepted file were seen at loading");
    }
    m.reset();
}

// The file as written: every line with its depth's tabs, each ended by a line feed.
QByteArray renderedFile(const KrylManager& m) {
    QByteArray text;
    for (const QString& line : KrylManagerProbe::rendered(m)) {
        text += line.toUtf8();
        text += '\n';
    }
    return text;
}

// Writes; the file must then hold exactly the manager's lines. `keeps`: the document was
// refused for a file that held something.
void checkWrite(KrylManager& m, const QString& file, bool keeps) {
    if (keeps) {
        checkRefusedWrite(m, file);
        return;
    }
    check(m.writeToFile(), "write");
    checkState(m, KrylOk, "after write");
    check(readFile(file) == renderedFile(m), "the file holds the written lines");
}

// Writes, reloads, and checks that the file holds what the manager held and that writing
// the reloaded document gives the same bytes again. Edits may put in text that the reloaded
// document is refused for (a control character in a value, a raw line); `mayBreak` says so.
void writeAndReload(KrylManager& m, const QString& file, bool mayBreak) {
    check(m.writeToFile(), "write");
    checkState(m, KrylOk, "after write");
    const QByteArray written = readFile(file);
    KrylManager reloaded(file, QIODevice::ReadWrite);
    check(KrylManagerProbe::pairs(reloaded) == KrylManagerProbe::pairs(m), "reload gives the written lines");
    if (reloaded.getLoadStatus() != KrylOk) {
        check(mayBreak, "an accepted document edited with clean values reads back as accepted");
        checkRefusedWrite(reloaded, file);
        return;
    }
    check(reloaded.writeToFile(), "write reloaded");
    check(readFile(file) == written, "writing a reloaded document is idempotent");
}

} // namespace

int fuzzKrylDocument(const uint8_t* data, size_t size) {
    const QString& file = scratchFile();
    {
        QFile out(file);
        check(out.open(QIODevice::WriteOnly), "scratch file");
        out.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    // The input is loaded once; the edits work on copies of the document as read, and only
    // the edited document is read back from its file.
    KrylManager loaded(file, QIODevice::ReadWrite);
    checkState(loaded, KrylOk, "load");
    checkVerdict(loaded);
    const KrylManager asRead(loaded);
    // Asked of the input's file, before anything is written over it.
    const bool keeps = keepsItsFile(loaded, file);
    walkProtocols(loaded);
    checkWrite(loaded, file, keeps);

    KrylManager edited(asRead);
    KrylManager source(asRead);
    const QString value = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<int>(size < 48 ? size : 48));
    const uint8_t choice = size > 0 ? data[size - 1] : 0;
    const bool refused = edit(edited, source, value, choice);
    walkProtocols(edited);
    if (refused || keeps) {
        checkRefusedWrite(edited, file);
    } else {
        const bool mayBreak =
            asRead.getLoadStatus() != KrylOk || (choice & 16) != 0 || !kryl::isProtocolText(value.toUtf8());
        writeAndReload(edited, file, mayBreak);
    }
    return 0;
}
