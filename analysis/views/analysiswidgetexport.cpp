#include "analysiswidget.h"

#include "analysisboxes.h"
#include "analysisexportdialog.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTextStream>

namespace {

const char* const cannotOpenText = "Cannot open the file for writing";

enum ExistingFileChoice_t { ChoiceOverwrite = 0, ChoiceAppend = 1, ChoiceDoNotSave = 2 };

void warn(const QString& text) {
    showAnalysisBox({text, {}});
}

void warnNotWritten(const QString& path, const QString& reason) {
    warn(QStringLiteral("Couldn't write the export file\n%1\n\n%2").arg(QDir::toNativeSeparators(path), reason));
}

// Drops what was written so far, leaving the file as it was.
void failWriting(QSaveFile& file, const QString& path) {
    const QString reason = file.errorString(); // cancelling puts its own text there
    file.cancelWriting();
    warnNotWritten(path, reason);
}

} // namespace

void AnalysisWidget::onExportAccepted() {
    csvSeparator = exportDialog->getExportSeparatorString();
    const QString folder = exportDialog->getExportPath();
    const QString path = folder + exportDialog->getExportName() + ".csv";

    if (QFile::exists(path)) {
        // Asked before the user chooses, so a file that cannot take the export is said at once.
        QFile existing(path);
        if (!existing.open(QIODevice::WriteOnly | QIODevice::Append)) {
            warn(cannotOpenText);
            return;
        }
        existing.close();
        const int choice = showAnalysisBox({QStringLiteral("The file already exists\nWhat do you want to do?"),
                                            {QStringLiteral("Overwrite"), QStringLiteral("Append"),
                                             QStringLiteral("Do not save")}});
        if (choice == ChoiceOverwrite) {
            writeCsvFile(path, QByteArray());
        } else if (choice == ChoiceAppend) {
            // The old blocks go into the new file too: a failed append keeps the old file as it was.
            if (!existing.open(QIODevice::ReadOnly)) {
                warnNotWritten(path, existing.errorString());
                return;
            }
            const QByteArray kept = existing.readAll();
            if (existing.error() != QFileDevice::NoError) {
                warnNotWritten(path, existing.errorString());
                return;
            }
            existing.close();
            writeCsvFile(path, kept);
        }
        return;
    }

    if (!QDir().mkpath(folder)) {
        warn("Unable to write to dir " + folder);
        return;
    }
    writeCsvFile(path, QByteArray());
}

void AnalysisWidget::writeCsvFile(const QString& path, const QByteArray& kept) {
    // Whole or not at all: the file takes its new contents only when all of them are written.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        warn(cannotOpenText);
        return;
    }
    if (!kept.isEmpty() && file.write(kept) != kept.size()) {
        failWriting(file, path);
        return;
    }
    QTextStream stream(&file);
    // Unit texts carry non-ASCII signs (ohm, superscript two): UTF-8 whatever the locale.
    stream.setCodec("UTF-8");
    saveCsv(stream);
    stream.flush();
    if (stream.status() != QTextStream::Ok) {
        failWriting(file, path);
        return;
    }
    if (!file.commit()) {
        warnNotWritten(path, file.errorString());
    }
}

void AnalysisWidget::saveCsv(QTextStream& stream) {
    stream << "Analysis:" << csvSeparator << analysisTitle << "\n" << getCsvData();
}
