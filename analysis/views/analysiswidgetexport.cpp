#include "analysiswidget.h"

#include "analysisboxes.h"
#include "analysisexportdialog.h"

#include <QDir>
#include <QFile>
#include <QTextStream>

namespace {

const char* const cannotOpenText = "Cannot open the file for writing";

enum ExistingFileChoice_t { ChoiceOverwrite = 0, ChoiceAppend = 1, ChoiceDoNotSave = 2 };

void warn(const QString& text) {
    showAnalysisBox({text, {}});
}

} // namespace

void AnalysisWidget::onExportAccepted() {
    csvSeparator = exportDialog->getExportSeparatorString();
    const QString folder = exportDialog->getExportPath();
    QFile file(folder + exportDialog->getExportName() + ".csv");

    if (file.exists()) {
        if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
            warn(cannotOpenText);
            return;
        }
        const int choice = showAnalysisBox({QStringLiteral("The file already exists\nWhat do you want to do?"),
                                            {QStringLiteral("Overwrite"), QStringLiteral("Append"),
                                             QStringLiteral("Do not save")}});
        if (choice == ChoiceOverwrite) {
            file.close();
            if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
                writeCsvFile(file);
            } else {
                warn(cannotOpenText);
            }
        } else if (choice == ChoiceAppend) {
            writeCsvFile(file);
        }
        file.close();
        return;
    }

    if (!QDir().mkpath(folder)) {
        warn("Unable to write to dir " + folder);
        return;
    }
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        warn(cannotOpenText);
        return;
    }
    writeCsvFile(file);
    file.close();
}

void AnalysisWidget::writeCsvFile(QFile& file) {
    QTextStream stream(&file);
    // Unit texts carry non-ASCII signs (ohm, superscript two): UTF-8 whatever the locale.
    stream.setCodec("UTF-8");
    saveCsv(stream);
    stream.flush();
}

void AnalysisWidget::saveCsv(QTextStream& stream) {
    stream << "Analysis:" << csvSeparator << analysisTitle << "\n" << getCsvData();
}
