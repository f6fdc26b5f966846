/*
 * Collects a protocol file's text as indented lines. open and close write a tag at a tab depth,
 * value puts its text one tab deeper between them, and text joins all lines with a final newline.
 * So value(0, "t", 5) gives the lines "<t>", "\t5" and "</t>".
 */
#ifndef TESTS_SOAK_KRYLLINES_H
#define TESTS_SOAK_KRYLLINES_H

#include <QString>
#include <QStringList>

// Lines of a protocol file: one tag or value per line, nesting as leading tabs.
class KrylLines {
public:
    void open(int depth, const char* tag) { add(depth, QStringLiteral("<%1>").arg(QLatin1String(tag))); }
    void close(int depth, const char* tag) { add(depth, QStringLiteral("</%1>").arg(QLatin1String(tag))); }
    void value(int depth, const char* key, const QString& text) {
        open(depth, key);
        add(depth + 1, text);
        close(depth, key);
    }
    void value(int depth, const char* key, double number) { value(depth, key, QString::number(number)); }
    QString text() const { return lines.join(QLatin1Char('\n')) + QLatin1Char('\n'); }

private:
    void add(int depth, const QString& text) { lines << QString(depth, QLatin1Char('\t')) + text; }
    QStringList lines;
};

#endif
