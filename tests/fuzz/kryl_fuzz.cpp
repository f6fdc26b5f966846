#include "kryl_fuzz.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "krylformat.h"
#include "krylprobe.h"

namespace {

const QString voltageList = QStringLiteral("voltageprotocols");
const QString currentList = QStringLiteral("currentprotocols");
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

// The file's bytes, read into a buffer kept from input to input and seen through a view that
// lasts until the next read. Every input reads its file up to three times, and a fresh buffer
// each time (a read buffer and the result, each filled and poisoned by the sanitizer) cost
// more than the reads themselves.
QByteArray readFile(const QString& file) {
    static std::vector<char> buffer(KrylFuzzMaxInput);
    size_t size = 0;
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        for (;;) {
            if (size == buffer.size()) {
                buffer.resize(buffer.size() * 2);
            }
            const ssize_t got = ::read(fd, buffer.data() + size, buffer.size() - size);
            if (got <= 0) {
                break;
            }
            size += static_cast<size_t>(got);
        }
        ::close(fd);
    }
    return QByteArray::fromRawData(buffer.data(), static_cast<int>(size));
}

// The document's two protocol lists, asked once: the walks leave the lines as they are, so
// every later walk over the same lines would list the same names.
struct Listed {
    QStringList voltage;
    QStringList current;
    QStringList all() const { return voltage + current; }
    const QStringList& of(const QString& list) const { return list == voltageList ? voltage : current; }
};

Listed listProtocols(KrylManager& m) {
    Listed listed;
    listed.voltage = m.getProtocolsList(voltageList);
    checkState(m, KrylOk, "getProtocolsList");
    listed.current = m.getProtocolsList(currentList);
    checkState(m, KrylOk, "getProtocolsList");
    return listed;
}

// Every value reader at the key the walk has just entered, each from the same place (saved
// and gone back to, which is cheaper than a copy of the whole document per reader); the walk
// itself then goes on past the value with getString.
void readEveryType(KrylManager& m, const QString& key, int level) {
    const KrylManager::Place here = m.place();
    KrylStatus_t status = KrylOk;
    m.getBool(key, level, status);
    checkState(m, status, "getBool");
    m.goBack(here);
    const int integer = m.getInt(key, level, status);
    checkState(m, status, "getInt");
    check(status == KrylOk || integer == -1, "getInt failure value");
    m.goBack(here);
    const double real = m.getDouble(key, level, status);
    checkState(m, status, "getDouble");
    check(std::isfinite(real), "getDouble finite");
    m.goBack(here);
}

// Every protocol of both lists: found by name, children walked and read, end reached.
void walkProtocols(KrylManager& m, const Listed& listed) {
    for (const QString& list : {voltageList, currentList}) {
        for (const QString& name : listed.of(list).mid(0, 8)) {
            KrylStatus_t status = KrylOk;
            m.reset();
            check(m.getNext(list, 0, QString(), status), "list of a listed protocol");
            check(m.getNextSectionByName(protocolTag, 1, name, list, status) && status == KrylSectionFound,
                  "listed protocol found by name");
            const KrylManager::Place start = m.place();
            const bool ended = m.reachSectionEnd(protocolTag, 1, list, status);
            checkState(m, status, "reachSectionEnd");
            check(ended == (status == KrylTagFound), "reachSectionEnd answer");
            m.goBack(start);
            QString key;
            // Every reader at the first keys only: later keys reach the same code, and would
            // make a long protocol cost four reads a key.
            for (int keys = 0; m.getNextAny(key, 2, protocolTag, status); ++keys) {
                checkState(m, status, "getNextAny");
                const int level = KrylManagerProbe::depthAt(m, KrylManagerProbe::cursor(m) - 1);
                if (keys < 16) {
                    readEveryType(m, key, level);
                }
                m.getString(key, level, status);
                checkState(m, status, "getString");
                check(status == KrylOk || status == KrylFormatError, "getString status");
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
    m.reachSectionEnd(voltageList, 0, QString(), status);
    checkState(m, status, "reachSectionEnd of a list");
    m.reset();
    m.goToParentTag(currentList, 0, status);
    checkState(m, status, "goToParentTag");
}

// Edits `m`; true when the edits included a non-finite real, which the document refuses.
// `names`: the protocols `source` lists.
bool edit(KrylManager& m, KrylManager& source, const QStringList& names, const QString& value, uint8_t choice) {
    KrylStatus_t status = KrylOk;
    bool refused = false;
    if (m.createProtocolNameSection(value, voltageList, status)) {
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
    m.createProtocolNameSection(QStringLiteral("second"), currentList, status);
    checkState(m, status, "create second");
    for (const QString& name : names.mid(0, 4)) {
        for (const QString& list : {voltageList, currentList}) {
            if (m.copyProtocol(&source, name, list, choice & 2, status)) {
                check(status == KrylCopyDone, "copy status");
            }
            checkState(m, status, "copyProtocol");
            checkState(source, status, "copyProtocol source");
        }
    }
    if (!names.isEmpty()) {
        m.reset();
        m.removeSectionByName(protocolTag, 1, names.first(), voltageList, status);
        checkState(m, status, "removeSectionByName");
    }
    if (choice & 4) {
        m.clearProtocolList(choice & 8 ? voltageList : currentList, status);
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

// `onDisk`: what the file holds, as this target last wrote it or saw it written.
void checkRefusedWrite(KrylManager& m, const QString& file, const QByteArray& onDisk) {
    check(!m.writeToFile(), "a refused document is not written");
    checkState(m, KrylOk, "after a refused write");
    check(readFile(file) == onDisk, "a refused write keeps the file");
}

// The verdict agrees with what the walks find: a listed protocol means a protocol list.
void checkVerdict(const KrylManager& m, const Listed& listed) {
    const KrylLoadFault_t fault = m.getLoadFault();
    check(fault >= KrylLoadAccepted && fault <= KrylLoadNoProtocolList, "load fault in range");
    check((m.getLoadStatus() == KrylOk) == (fault == KrylLoadAccepted), "load status follows the fault");
    if (fault == KrylLoadAccepted) {
        check(m.fileHeldProtocols() || (listed.voltage.isEmpty() && listed.current.isEmpty()),
              "listed protocols of an accepted file were seen at loading");
    }
}

// The file as written: every line with its depth's tabs, each ended by a line feed. Built
// as one text and converted once: a conversion per line was an allocation per line.
QByteArray renderedFile(const KrylManager& m) {
    const QList<QPair<int, QString>> lines = KrylManagerProbe::pairs(m);
    int length = 0;
    for (const auto& line : lines) {
        length += qMax(line.first, 0) + line.second.size() + 1;
    }
    QString text;
    text.reserve(length);
    for (const auto& line : lines) {
        for (int tab = 0; tab < line.first; ++tab) {
            text += QLatin1Char('\t');
        }
        text += line.second;
        text += QLatin1Char('\n');
    }
    return text.toUtf8();
}

// Writes; the file must then hold exactly the manager's lines. `keeps`: the document was
// refused for a file that held something. Answers what the file then holds.
QByteArray checkWrite(KrylManager& m, const QString& file, bool keeps, const QByteArray& input) {
    if (keeps) {
        checkRefusedWrite(m, file, input);
        return input;
    }
    check(m.writeToFile(), "write");
    checkState(m, KrylOk, "after write");
    const QByteArray rendered = renderedFile(m);
    check(readFile(file) == rendered, "the file holds the written lines");
    return rendered;
}

// Writes, reloads, and checks that the file holds what the manager held and that writing
// the reloaded document gives the same bytes again. Edits may put in text that the reloaded
// document is refused for (a control character in a value, a raw line); `mayBreak` says so.
void writeAndReload(KrylManager& m, const QString& file, bool mayBreak) {
    check(m.writeToFile(), "write");
    checkState(m, KrylOk, "after write");
    const QByteArray view = readFile(file);
    const QByteArray written(view.constData(), view.size()); // kept past the next read
    KrylManager reloaded(file, QIODevice::ReadWrite);
    check(KrylManagerProbe::pairs(reloaded) == KrylManagerProbe::pairs(m), "reload gives the written lines");
    if (reloaded.getLoadStatus() != KrylOk) {
        check(mayBreak, "an accepted document edited with clean values reads back as accepted");
        checkRefusedWrite(reloaded, file, written);
        return;
    }
    check(reloaded.writeToFile(), "write reloaded");
    check(readFile(file) == written, "writing a reloaded document is idempotent");
}

} // namespace

int fuzzKrylDocument(const uint8_t* data, size_t size) {
    const QString& file = scratchFile();
    const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<int>(size));
    {
        QFile out(file);
        check(out.open(QIODevice::WriteOnly | QIODevice::Unbuffered), "scratch file");
        check(out.write(input) == input.size(), "scratch file written");
    }
    // The input is loaded once; the edits work on copies of the document as read, and only
    // the edited document is read back from its file. Each document's lists are asked once.
    KrylManager loaded(file, QIODevice::ReadWrite);
    checkState(loaded, KrylOk, "load");
    const Listed listed = listProtocols(loaded);
    checkVerdict(loaded, listed);
    loaded.reset();
    const KrylManager asRead(loaded);
    // A document refused at loading is never written over its file, unless the file was empty.
    const bool keeps = loaded.getLoadStatus() != KrylOk && !input.isEmpty();
    walkProtocols(loaded, listed);
    const QByteArray onDisk = checkWrite(loaded, file, keeps, input);

    KrylManager edited(asRead);
    KrylManager source(asRead);
    const QString value = QString::fromUtf8(input.constData(), size < 48 ? input.size() : 48);
    const uint8_t choice = size > 0 ? data[size - 1] : 0;
    const bool refused = edit(edited, source, listed.all(), value, choice);
    walkProtocols(edited, listProtocols(edited));
    if (refused || keeps) {
        checkRefusedWrite(edited, file, onDisk);
    } else {
        const bool mayBreak =
            asRead.getLoadStatus() != KrylOk || (choice & 16) != 0 || !kryl::isProtocolText(value.toUtf8());
        writeAndReload(edited, file, mayBreak);
    }
    return 0;
}
