/*
 * Reads the README's "Screens" section into a ReadmeScreens. The section runs from its heading to
 * the next second-level heading, and its whitespace is collapsed. Each of five fixed sentences is
 * then matched by a regular expression, and the numbers it captures fill one field. A sentence
 * that does not match adds its pattern to `missing` and leaves its field at zero, so a caller
 * should look at `missing` before trusting the sizes.
 */
#include "readmescreens.h"

#include <QFile>
#include <QRegularExpression>

namespace {

// The section's text with its line breaks and runs of spaces made single spaces.
QString screensSection(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return QString();
    }
    // An unreadable file or a README without the heading gives empty text, so all five patterns
    // end up in `missing`.
    const QString text = QString::fromUtf8(file.readAll());
    const int start = text.indexOf(QLatin1String("\n## Screens\n"));
    if (start < 0) {
        return QString();
    }
    // Searching from start + 1 skips the section's own heading; with no later heading, mid(start,
    // -1) takes the rest of the file.
    const int end = text.indexOf(QLatin1String("\n## "), start + 1);
    // simplified() joins a sentence wrapped over two README lines, so the patterns can be written
    // with single spaces.
    return text.mid(start, end < 0 ? -1 : end - start).simplified();
}

// The numbers `pattern` captures in `text`; empty, and the sentence noted missing, when absent.
QList<int> numbers(const QString& text, const QString& pattern, QStringList& missing) {
    const QRegularExpressionMatch match = QRegularExpression(pattern).match(text);
    QList<int> found;
    if (!match.hasMatch()) {
        missing << pattern;
        // Two zeros, so that value(0) and value(1) both read 0 for a missing sentence.
        return {0, 0};
    }
    // Group 0 is the whole match, so only groups 1 up to the last captured one give numbers.
    for (int i = 1; i <= match.lastCapturedIndex(); i++) {
        found << match.captured(i).toInt();
    }
    return found;
}

} // namespace

ReadmeScreens readReadmeScreens(const QString& path) {
    ReadmeScreens r;
    const QString text = screensSection(path);
    QList<int> n =
        numbers(text, QStringLiteral(R"(The smallest screen the window fits is (\d+) x (\d+)\.)"), r.missing);
    r.smallest = QSize(n.value(0), n.value(1));
    n = numbers(
        text, QStringLiteral(R"(narrower than about (\d+) pixels, the top row of docks runs across the whole window;)"),
        r.missing);
    r.topRowAcrossBelowWidth = n.value(0);
    n = numbers(text, QStringLiteral(R"(up to about (\d+) pixels high, the "Labbook" is a tab beside "Compensations")"),
                r.missing);
    r.labbookTabUpToHeight = n.value(0);
    n = numbers(
        text,
        QStringLiteral(R"(on (\d+) x (\d+) the plot window's control bar takes two rows, and the "Timer" keeps )"
                       R"(its place at the right end of the top row\.)"),
        r.missing);
    r.twoRowBar = QSize(n.value(0), n.value(1));
    n = numbers(text, QStringLiteral(R"(On (\d+) x (\d+) the arrangement is the one described below, unchanged\.)"),
                r.missing);
    r.unchanged = QSize(n.value(0), n.value(1));
    return r;
}
