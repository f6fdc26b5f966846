// The line grammar of protocol files: classification, tags, depth tabs, the base document
// and the version of a processing instruction.
#include "krylmanager.h"

#include "krylformat.h"

// The tests run in this order so a processing instruction is not taken for an opening tag, nor a
// closing tag for one. "<protocol>" gives "protocol" as an opening tag, "</protocol>" gives
// "protocol" as a closing tag, and anything else is a value returned whole.
QString KrylManager::tagType(const QString& text, KrylTypeLine_t& kind) {
    const int size = text.size();
    if (text.startsWith(QLatin1String("<?")) && text.endsWith(QLatin1String("?>"))) {
        kind = KrylProcessingInstruction;
        // "<?>" both begins and ends the instruction: nothing lies between.
        return size > 4 ? text.mid(2, size - 4) : QString();
    }
    if (text.startsWith(QLatin1String("</")) && text.endsWith(QLatin1Char('>'))) {
        kind = KrylClosingTag;
        // Only "</>" is this short, and it gives an empty name.
        return size > 3 ? text.mid(2, size - 3) : QString();
    }
    if (text.startsWith(QLatin1Char('<')) && text.endsWith(QLatin1Char('>'))) {
        kind = KrylOpeningTag;
        return size > 2 ? text.mid(1, size - 2) : QString();
    }
    kind = KrylValue;
    return text;
}

// The rules match tagType and must change with it. The views point into `text`, so they are valid
// only while that line lives unchanged.
QStringRef KrylManager::lineTag(const QString& text, KrylTypeLine_t& kind) {
    const int size = text.size();
    if (text.startsWith(QLatin1String("<?")) && text.endsWith(QLatin1String("?>"))) {
        kind = KrylProcessingInstruction;
        return size > 4 ? QStringRef(&text, 2, size - 4) : QStringRef();
    }
    if (text.startsWith(QLatin1String("</")) && text.endsWith(QLatin1Char('>'))) {
        kind = KrylClosingTag;
        return size > 3 ? QStringRef(&text, 2, size - 3) : QStringRef();
    }
    if (text.startsWith(QLatin1Char('<')) && text.endsWith(QLatin1Char('>'))) {
        kind = KrylOpeningTag;
        return size > 2 ? QStringRef(&text, 1, size - 2) : QStringRef();
    }
    kind = KrylValue;
    return QStringRef(&text);
}

QString KrylManager::openingTag(QString name) {
    return QLatin1Char('<') + name + QLatin1Char('>');
}

QString KrylManager::closingTag(QString name) {
    return QLatin1String("</") + name + QLatin1Char('>');
}

// Counts only leading tabs: "\t\t<a>" sets tabs to 2 and returns "<a>". Blanks do not count as
// depth.
QString KrylManager::countTabsNumber(const QString& line, int& tabs) {
    int count = 0;
    while (count < line.size() && line.at(count) == QLatin1Char('\t')) {
        ++count;
    }
    tabs = count;
    return line.mid(count);
}

QString KrylManager::addTabs(QString text, int count) {
    if (count <= 0) {
        return text;
    }
    return QString(count, QLatin1Char('\t')) + text;
}

// The lines go to the given list but their five depths go to the member, so callers pass `lines`
// after clearing both, as clear() does.
void KrylManager::createBaseStruct(QStringList& baseLines) {
    baseLines << kryl::processingInstruction()
              << openingTag(kryl::voltageList()) << closingTag(kryl::voltageList())
              << openingTag(kryl::currentList()) << closingTag(kryl::currentList());
    for (int i = 0; i < 5; ++i) {
        depths << 0;
    }
}

void KrylManager::takeVersion(const QString& line) {
    if (!line.startsWith(QLatin1String("<?"))) {
        return; // not a processing instruction, without building its content
    }
    KrylTypeLine_t kind;
    const QString instruction = tagType(line, kind);
    if (kind != KrylProcessingInstruction) {
        return;
    }
    // The first five characters are the name "kryl" and its blank; they are not checked.
    const QStringList words = instruction.mid(5).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // For example, `<?kryl version="1.1" encoding="UTF-8"?>` leaves the words `version="1.1"` and
    // `encoding="UTF-8"`. The first splits on quotes into "version=" and "1.1", which becomes the
    // version, and the first such word wins.
    for (const QString& word : words) {
        const QStringList parts = word.split(QLatin1Char('"'), Qt::SkipEmptyParts);
        if (parts.size() == 2 && parts.at(0) == QLatin1String("version=")) {
            version = parts.at(1);
            return;
        }
    }
}

namespace kryl {

QString processingInstruction() {
    return QLatin1String("<?kryl version=") + QLatin1Char('"') + writtenVersion() + QLatin1Char('"')
           + QLatin1String(" encoding=\"UTF-8\"?>");
}

QString singleLine(const QString& text) {
    QString line = text;
    // The pair is replaced first, so a CRLF becomes one blank rather than two: "\tA\r\nB" ends as
    // "A B", with inner tabs kept.
    line.replace(QLatin1String("\r\n"), QLatin1String(" "));
    line.replace(QLatin1Char('\r'), QLatin1Char(' '));
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    int tabs = 0;
    return KrylManager::countTabsNumber(line, tabs);
}

QString valueLine(const QString& text) {
    QString line = singleLine(text);
    // "<x>" becomes "<x> ", which no longer ends with '>' and reads back as a value; the reader
    // drops only trailing carriage returns, so the blank survives.
    if (line.startsWith(QLatin1Char('<')) && line.endsWith(QLatin1Char('>'))) {
        line += QLatin1Char(' ');
    }
    return line;
}

bool isProtocolText(const QByteArray& bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const auto* const end = p + bytes.size();
    while (p < end) {
        const unsigned char c = *p;
        if (c < 0x80) {
            // Every other ASCII control character, NUL included, marks the bytes as not text.
            if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') {
                return false;
            }
            ++p;
            continue;
        }
        // A lead byte fixes the number of continuation bytes, the bits it carries and the smallest
        // code point that length may encode. A continuation byte or 0xF8 to 0xFF in the lead
        // position is refused.
        int extra = 0;
        char32_t code = 0;
        char32_t least = 0;
        if ((c & 0xE0) == 0xC0) {
            extra = 1, code = c & 0x1F, least = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2, code = c & 0x0F, least = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3, code = c & 0x07, least = 0x10000;
        } else {
            return false;
        }
        // The lead and its `extra` bytes must all lie before `end`: a two-byte lead as the last
        // byte leaves end - p = 1 and is refused.
        if (end - p <= extra) {
            return false;
        }
        for (int i = 1; i <= extra; ++i) {
            if ((p[i] & 0xC0) != 0x80) {
                return false;
            }
            // For example, C3 A9 gives (0x03 << 6) | 0x29 = 0xE9, while C0 80 gives 0, which is
            // below least 0x80.
            code = (code << 6) | (p[i] & 0x3F);
        }
        // Overlong forms, surrogates and code points past Unicode are not UTF-8.
        if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            return false;
        }
        p += extra + 1;
    }
    return true;
}

QString tooLargeText(const QString& path) {
    // An empty path leaves out the name and its blank, and the limit prints as 64, from
    // maxFileBytes over 1 MiB.
    return QStringLiteral("The file ") + (path.isEmpty() ? QString() : path + QLatin1Char(' '))
           + QStringLiteral("is larger than the %1 MiB a protocol file may hold").arg(maxFileBytes / (1024 * 1024));
}

QString loadFaultText(KrylLoadFault_t fault) {
    // KrylLoadAccepted, and any value not listed, end with an empty text. A too-large file is
    // named here without its path.
    switch (fault) {
    case KrylLoadAccepted:
        break;
    case KrylLoadUnreadable:
        return QStringLiteral("The file could not be opened");
    case KrylLoadTooLarge:
        return tooLargeText(QString());
    case KrylLoadNotText:
        return QStringLiteral("The file is not text: it is not a protocol file");
    case KrylLoadBrokenNesting:
        return QStringLiteral("A section of the file is not closed where it should be");
    case KrylLoadTooDeep:
        return QStringLiteral("Sections are nested more than %1 levels deep").arg(maxNesting);
    case KrylLoadNoProtocolList:
        return QStringLiteral("The file holds no protocol list");
    }
    return QString();
}

} // namespace kryl
