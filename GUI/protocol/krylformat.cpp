// The line grammar of protocol files: classification, tags, depth tabs, the base document
// and the version of a processing instruction.
#include "krylmanager.h"

#include "krylformat.h"

QString KrylManager::tagType(const QString& text, KrylTypeLine_t& kind) {
    const int size = text.size();
    if (text.startsWith(QLatin1String("<?")) && text.endsWith(QLatin1String("?>"))) {
        kind = KrylProcessingInstruction;
        // "<?>" both begins and ends the instruction: nothing lies between.
        return size > 4 ? text.mid(2, size - 4) : QString();
    }
    if (text.startsWith(QLatin1String("</")) && text.endsWith(QLatin1Char('>'))) {
        kind = KrylClosingTag;
        return size > 3 ? text.mid(2, size - 3) : QString();
    }
    if (text.startsWith(QLatin1Char('<')) && text.endsWith(QLatin1Char('>'))) {
        kind = KrylOpeningTag;
        return size > 2 ? text.mid(1, size - 2) : QString();
    }
    kind = KrylValue;
    return text;
}

QString KrylManager::openingTag(QString name) {
    return QLatin1Char('<') + name + QLatin1Char('>');
}

QString KrylManager::closingTag(QString name) {
    return QLatin1String("</") + name + QLatin1Char('>');
}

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
    line.replace(QLatin1String("\r\n"), QLatin1String(" "));
    line.replace(QLatin1Char('\r'), QLatin1Char(' '));
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    int tabs = 0;
    return KrylManager::countTabsNumber(line, tabs);
}

QString valueLine(const QString& text) {
    QString line = singleLine(text);
    if (line.startsWith(QLatin1Char('<')) && line.endsWith(QLatin1Char('>'))) {
        line += QLatin1Char(' ');
    }
    return line;
}

} // namespace kryl
