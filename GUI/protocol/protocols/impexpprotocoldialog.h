#ifndef IMPEXPPROTOCOLDIALOG_H
#define IMPEXPPROTOCOLDIALOG_H

#include <QDialog>
#include <QString>
#include <QStringList>
#include <QVector>

class ImpExpProtocolsActionSelector;
class ImpExpRowsView;
class QCheckBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QPushButton;

// What the import and export dialogs share: a row per protocol with its name clash settled,
// "Select all", the protocol file chosen through "Browse ...", and Ok only when every row can
// be written. The dialogs only read the file's protocol names; the protocol list does the
// file work with what getWriteInfo tells it. The rows scroll, and the dialog stays on its
// screen however many there are.
class ImpExpProtocolDialog : public QDialog {
    Q_OBJECT

public:
    // Modality 0 is voltage clamp, any other current clamp.
    ImpExpProtocolDialog(int modality, QWidget* parent);
    ~ImpExpProtocolDialog() override;

    ImpExpProtocolDialog(const ImpExpProtocolDialog&) = delete;
    ImpExpProtocolDialog& operator=(const ImpExpProtocolDialog&) = delete;

    // Per row in order: written at all, over the same-named protocol, its name, the name it
    // is written under. Answers the chosen file.
    QString getWriteInfo(QVector<bool>& toBeWritten, QVector<bool>& overwrite, QStringList& names,
                         QStringList& newNames) const;

    // What "Browse ..." does with the answer: an empty one changes nothing.
    void takeFile(const QString& path);
    QString getChosenPath() const;
    QVector<ImpExpProtocolsActionSelector*> getRows() const;
    QCheckBox* getSelectAllBox() const;
    QPushButton* getOkButton() const;
    QLineEdit* getPathEdit() const;
    ImpExpRowsView* getRowsView() const;

public slots:
    void onCheckAcceptability();
    void onBrowse();
    void onSelectAllCbox(bool selected);
    void onCheckSelectAllCbox();

protected:
    void showEvent(QShowEvent* event) override;
    // The file dialog in the given folder; empty when cancelled.
    virtual QString askForFile(const QString& folder) = 0;
    // Reads the chosen file's names of this modality into the rows.
    virtual void checkFileContent() = 0;

    // Title, top label and path label of the flow ("Export" or "Import").
    void setTexts(const QString& flow, const QString& topText, const QString& pathText);
    // The root section of this modality in protocol files.
    QString listSection() const;
    void addRow(ImpExpProtocolsActionSelector* row);
    // The rows added since the last deleteRows() into view, and the dialog fitted to them.
    void showRows();
    // The dialog grown to what the rows ask for, within its screen.
    void fitRows();
    void deleteRows();

    QCheckBox* selectAllBox;
    QDialogButtonBox* buttonBox;
    QLabel* pathLabel;
    QLineEdit* pathEdit;
    QLabel* topLabel;
    ImpExpRowsView* rowsView;
    QPushButton* browseButton;
    int modality;
    QString modalityWord;
    QString chosenPath;
    QString chosenFolder;
    QStringList protocolNames;
    // The names a row's name clashes with: the file's on export, the list's on import.
    QStringList otherNames;
    int rowCount = 0;
    QVector<ImpExpProtocolsActionSelector*> rows;
};

#endif
