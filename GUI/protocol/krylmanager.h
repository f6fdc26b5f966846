#ifndef KRYLMANAGER_H
#define KRYLMANAGER_H

#include <QIODevice>
#include <QList>
#include <QString>
#include <QStringList>

#include "kryltypes.h"

// One protocol file held in memory as tab-indented lines, walked forward with a cursor.
// Every walk keeps a stack of the sections it opened and reports what it met through a
// status; nothing validates the document as a whole.
class KrylManager {
public:
    // The base document: processing instruction and the two empty root lists.
    KrylManager();
    // The base document, replaced by the file's lines when the file exists. Write-only
    // managers read nothing and leave the file alone until writeToFile().
    KrylManager(QString fileName, QFlags<QIODevice::OpenModeFlag> mode);
    ~KrylManager();

    // Line grammar.
    static QString tagType(const QString& text, KrylTypeLine_t& kind);
    static QString openingTag(QString name);
    static QString closingTag(QString name);
    static QString countTabsNumber(const QString& line, int& tabs);
    static QString addTabs(QString text, int count);

    void clear();
    void reset();
    bool fileExists() const;
    // Whether the file read is a protocol document: KrylOk, or KrylFormatError for a file that
    // is not text, breaks the nesting, nests absurdly deep, holds no protocol list, is too
    // large (then not read at all) or could not be opened. A refused document keeps the lines
    // read, for the walks, but is never written back over its file (unless the file was
    // empty) until clear().
    KrylStatus_t getLoadStatus() const;
    KrylLoadFault_t getLoadFault() const;
    // Whether the file, as read, held a "protocol" section in one of its protocol lists.
    bool fileHeldProtocols() const;

    // Walks.
    bool getNext(QString tag, int level, QString parent, KrylStatus_t& status);
    bool getNextAny(QString& tag, int level, QString parent, KrylStatus_t& status);
    bool getNextSectionByName(QString tag, int level, QString name, QString parent, KrylStatus_t& status);
    bool closingTagFound(QString tag, int level, QString parent, KrylStatus_t& status);
    bool reachSectionEnd(QString tag, int level, QString parent, KrylStatus_t& status);

    // Value readers; the cursor stands on the value line, `level` is the key's depth.
    QString getString(QString tag, int level, KrylStatus_t& status);
    bool getBool(QString tag, int level, KrylStatus_t& status);
    int getInt(QString tag, int level, KrylStatus_t& status);
    double getDouble(QString tag, int level, KrylStatus_t& status);

    QStringList getProtocolsList(QString list);

    // Where a walk stands, to come back to after looking ahead.
    struct Place {
        int cursor = 0;
        QStringList openNames;
        QList<int> openDepths;
    };
    Place place() const;
    void goBack(const Place& place);
    // The lines from the cursor up to the closing tag of the open section `tag` at `level`,
    // as the file holds them (tabs, line feeds); the cursor then stands on that closing tag.
    // False, with the walk's status, when the section does not close.
    bool takeSectionRest(QString tag, int level, QByteArray& text, KrylStatus_t& status);

    // Editing at the cursor.
    bool goToParentTag(QString tag, int level, KrylStatus_t& status);
    bool createSection(QString tag, int level, QString parent, KrylStatus_t& status);
    // Values are kept to one line: line breaks become blanks, leading tabs are dropped and a
    // value shaped like a tag gets a trailing blank, so no text can change the structure.
    void addStringValue(QString tag, int level, QString value);
    void addBoolValue(QString tag, int level, bool value);
    void addIntValue(QString tag, int level, int value);
    // A value that is not finite would read back as a format error and lose the whole file:
    // it is refused (logged) and the document then refuses to be written.
    void addDoubleValue(QString tag, int level, double value);
    bool createProtocolNameSection(QString name, QString list, KrylStatus_t& status);
    void addLineAndAdvance(QString text, int depth);
    void copyLineAndAdvance(KrylManager* destination);
    // Lines of protocol file text (as takeSectionRest gives them) put in at the cursor, which
    // moves past them.
    void insertText(const QByteArray& text);

    bool removeSection(QString tag, int level, QString parent, KrylStatus_t& status);
    bool removeSectionByName(QString tag, int level, QString name, QString parent, KrylStatus_t& status);
    bool clearProtocolList(QString list, KrylStatus_t& status);
    bool copyProtocol(KrylManager* source, QString name, QString list, bool overwrite, KrylStatus_t& status);

    // Replaces the file whole, or leaves it as it was and answers false; always false once a
    // value was refused since the last clear(), and for a file whose load was refused.
    bool writeToFile();
    // Why the last writeToFile() found no place for the file, in the system's words ("No space
    // left on device"); empty after a write, or when the document itself was refused.
    QString systemWriteError() const;
    // A value was refused since the last clear(): the document will not be written.
    bool holdsRefusedValues() const;

private:
    friend class KrylManagerProbe;

    void createBaseStruct(QStringList& lines);
    void load(const QByteArray& bytes);
    KrylLoadFault_t checkStructure();
    // A processing instruction line that names a version sets it; other lines change nothing.
    void takeVersion(const QString& line);

    // Reads the line under the cursor and steps past it, keeping the stack of open sections.
    // False, with the status set, at the end of the lines or on a closing tag that closes
    // nothing open; the cursor then stays where it was.
    bool walkStep(KrylTypeLine_t& kind, QStringRef& name, int& depth, KrylStatus_t& status);
    // tagType without a copy: the tag's name (a value's whole text) as a view of the line.
    // Walks step over every line, and a copy each was most of their cost.
    static QStringRef lineTag(const QString& text, KrylTypeLine_t& kind);
    bool walkToOpening(const QString* wanted, QString& found, int level, const QString& parent,
                       KrylStatus_t& status);
    bool closesInnermost(const QStringRef& name, int depth) const;
    // The innermost open section's name, out of its opening line.
    QStringRef innermostName() const;
    void pushTag(const QString& openingLine, int depth);
    void popTag();
    void insertLine(int index, const QString& text, int depth);
    bool removeFoundSection(const QString& tag, int level, const QString& parent, KrylStatus_t& status);
    void putProcessingInstruction();

    QString fileName;
    bool fileExisted = false;
    QStringList lines;
    QList<int> depths;
    int lineCount = 0;
    QString version;
    // Values refused since the last clear(), carried by protocols copied from this document.
    int refusedValues = 0;
    QString writeError;
    KrylLoadFault_t loadFault = KrylLoadAccepted;
    bool protocolsFound = false;
    // The file was refused and holds something: writeToFile() leaves it alone.
    bool keepFile = false;
    // Open sections as their opening lines (shared with `lines`: a walk copies no name).
    QStringList openTagNames;
    QList<int> openTagDepths;
    int cursor = 0;
};

#endif
