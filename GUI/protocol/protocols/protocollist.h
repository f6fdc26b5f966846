#ifndef PROTOCOLLIST_H
#define PROTOCOLLIST_H

#include <QHash>
#include <QListWidget>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVector>

#include <array>

#include "kryltypes.h"
#include "measurement.h"
#include "protocolstatus.h"
#include "protocoltype.h"
// Complete, so that the signals' protocol argument is a known meta-type.
#include "protocolwidget.h"

class ExportProtocolDialog;
class ImportProtocolDialog;
class KrylManager;
class ProtocolManager;
class ProtocolPropertyDialog;
class ProtocolsSettingsDialog;
class QAction;
class QComboBox;
class QDialog;
class QGridLayout;

namespace dvkCommLib {
class CommLib;
}

// The user's protocols of one clamping modality, one row each, and how they run: every start
// goes through the list's own manager. Reads the program's protocol files at construction and
// writes its section of "last" after every change the user accepts and at destruction; a
// program file it could not read is moved aside before anything is written in its place.
// Keeps the stop ("null") protocols, the offset-compensation or resting-potential protocol,
// the last run read back for "save last" and the shortcut digits 0 to 9. GUI thread only.
class ProtocolList : public QListWidget {
    Q_OBJECT

public:
    using ProtocolListStatus_t = ProtocolStatus::ProtocolListStatus_t;
    static constexpr int ShortcutSlots = 10;

    ProtocolList(dvkCommLib::CommLib* lib, ProtocolPropertyDialog* panel, QWidget* dialogParent);
    ~ProtocolList() override;

    ProtocolList(const ProtocolList&) = delete;
    ProtocolList& operator=(const ProtocolList&) = delete;

    // A new protocol of the list's modality with the list's library and panel.
    virtual ProtocolWidget* newGapfreeProtocol(QString name) = 0;
    virtual ProtocolWidget* newEpisodicProtocol(QString name) = 0;

    // Shortcut digits; only the list of the modality in force acts.
    void startProtocol(int digit);
    void recordProtocol(int digit);
    void startVhold0Protocol();
    void startIhold0Protocol();
    void recordIhold0Protocol();
    void setStopProtocolHold(dvkCommLib::Measurement hold);
    void inhibitProtocols(bool inhibit);
    // Shows the list exactly when the modality is its own.
    void setClampingModality(int modality);
    int getListClampingModality() const;
    void saveAndClosePropertyDialog();
    void setSecondaryDevice(bool secondary);
    ProtocolsSettingsDialog* getProtocolsSettingsDialog() const;
    ProtocolManager* getProtocolManager() const;

    // Protocols in row order, and their names in the same order.
    QVector<ProtocolWidget*> getProtocols();
    QStringList getProtocolNames() const;
    ProtocolWidget* findProtocolByName(QString name) const;
    int getShortCutByProtocol(ProtocolWidget* protocol) const;
    void removeProtocol(ProtocolWidget* protocol, QString name);
    void removeProtocolByName(QString name);
    // "Copy of " names: the candidate, or the candidate followed by the first free number.
    QString availableProtocolName(QString candidate) const;
    // The suggestion of the add dialog, "Protocol n": n is shared by both lists for the run
    // and grows once per protocol added under it.
    static int getDefaultNameCounter();

    // The file work of the import and export dialogs' decisions; false when nothing could
    // be read or written.
    bool importProtocols(ImportProtocolDialog* dialog);
    bool exportProtocols(ExportProtocolDialog* dialog);

    // The shortcuts dialog and its rows while it is open.
    QDialog* getShortCutsDialog() const;
    QVector<QComboBox*> getShortCutCombos() const;

    enum ListAction { StartAction, RecordAction, CopyAction, EditAction, EditParametersAction, RemoveAction };
    QAction* getAction(ListAction which) const;

    // The protocols that are never rows; null when their file did not provide them.
    ProtocolWidget* getNullProtocol(ProtocolType_t type) const;
    ProtocolWidget* getVhold0Protocol() const;
    ProtocolWidget* getIhold0Protocol() const;
    ProtocolWidget* getLastRunProtocol() const;

public slots:
    void onStartProtocol(bool record);
    void onRecordProtocol();
    void onStopProtocol();
    void onSaveLastProtocol();
    void onProtocolEnded();
    void onHoldingDeltaChanged(dvkCommLib::Measurement delta);
    void onPlotting(bool plotting, ProtocolType_t type);
    void onControlsChanged();

    // Editing, from the dock's buttons, the list's actions and its context menu. Add, edit,
    // copy, import and export run their dialogs modally; the shortcuts dialog stays open
    // without blocking.
    void onAddProtocol();
    void onRemoveProtocol();
    void onEditProtocol();
    void onCopyProtocol();
    void onSetProtocolsShortCuts();
    void onImportProtocols();
    void onExportProtocols();
    void onProtocolsSettings();
    void onProtocolNameChanged(QString oldName, QString newName);
    void onItemDoubleClicked(QListWidgetItem* item);
    void onAcceptShortCutsDialog();
    void onRejectShortCutsDialog();

signals:
    void protocolStarted(unsigned int protocolId, ProtocolWidget* protocol);
    void protocolSaveRequest(unsigned int savedRunId, ProtocolWidget* protocol);
    void currentApplied();
    void increaseProtocolId();
    void enableSaveLastProtocol(bool enable);
    void requestCurrentRange(int index);
    void requestVoltageRange(int index);
    void protocolAppliedRange(dvkCommLib::RangedMeasurement_t range);
    void requestSamplingRate(int index);
    void newRecordPath();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

    // What tells the two concrete lists apart.
    struct ListKind {
        int clampingModality;
        const char* rootSection;
    };

    // The derived constructor's reading: "null", the special file, "last" (or "default"),
    // then the stop protocol.
    void loadProgramFiles(const ListKind& kind);

    dvkCommLib::CommLib* lib;
    ProtocolPropertyDialog* panel;
    // Parent of the import and export dialogs.
    QWidget* dialogParent;

private:
    enum ReadingMode { ReadUser, ReadNull, ReadVhold0, ReadIhold0, ReadLastRun };

    // Program files. A file is read whole when the walk closed the list's section (or found
    // none) and every protocol section was read.
    enum FileOutcome { FileMissing, FileReadWhole, FileNotReadWhole };
    struct FileReading {
        FileOutcome outcome = FileMissing;
        bool sectionFound = false;
        KrylLoadFault_t fault = KrylLoadAccepted;
        // The protocols read under another name than their file's: "name", "read as" pairs.
        QStringList renamed;
        // The last number given to each name met again: a name repeated many times is not
        // searched from 1 each time.
        QHash<QString, int> renameNumbers;
    };
    FileReading importProtocols(const QString& path);
    FileReading importProtocols(KrylManager& kryl);
    // One box for a file whose protocols were renamed; `keptAs` names its copy, if any.
    void reportRenamed(const QString& path, const QStringList& renamed, const QString& keptAs);
    // False when the section was reported and skipped.
    bool importProtocol(KrylManager* kryl, KrylStatus_t& status);
    // A protocol read with no mode goes to `row`, or last when it is -1.
    bool importProtocolAs(KrylManager* kryl, const QString& name, KrylStatus_t& status, int row = -1);
    void placeProtocol(ProtocolWidget* protocol, int shortcut, int row = -1);
    // A file only read, the one of `status`.
    void importSpecialProtocol(ReadingMode mode, const QString& baseName, ProtocolListStatus_t status);
    void importLastProtocols();
    // "last" (or "default") as the folder gives it; the run's own section comes first.
    void importLastFromFolder();
    // The section the run holds for this list, in place of the folder's.
    void importHeldProtocols(const QByteArray& section);
    void importLastRunProtocol();
    // The list's section of "last", at destruction and after every change the user accepted:
    // handed to the run, which writes it once the folder takes it.
    void exportLastProtocols();
    // The list's section as "last" would hold it: its protocol sections in row order. False
    // when a protocol could not be written.
    bool sectionText(QByteArray& text);
    // One protocol's section as "last" would hold it; false when it could not be written.
    bool protocolText(ProtocolWidget* protocol, const QString& name, int shortcut, QByteArray& text);
    // Whether "last" no longer holds this list's section as it was read: never read whole,
    // renamed on reading, moved aside, or changed from outside since.
    bool sectionDiffersFromRead() const;
    void exportLastRunProtocol(ProtocolWidget* protocol);
    // A new "protocol" section at the end of the document's section of this list: name,
    // shortcut digit and body.
    bool writeProtocolSection(KrylManager& kryl, ProtocolWidget* protocol, const QString& name, int shortcut);

    // The protocol as it stands, kept in memory for an edit to restore or for a copy.
    void copyTempProtocol(ProtocolWidget* protocol, QString name, int shortcut);
    // Reads the copy back into `row`, or as the last row when it is -1; it replaces the list's
    // protocol of its name only once read whole.
    void pasteTempProtocol(int row = -1);
    void deleteTempProtocol();

    // Editing.
    void createActions();
    ProtocolWidget* currentProtocol() const;
    // The Save/Discard/Cancel question when the shared panel shows a protocol of this list;
    // false when cancelled.
    bool closePropertyPanel();
    void onEditParameters();

    // Shortcuts dialog.
    void createShortCutsDialog();
    // Rows for the protocols in row order with the given digits (-1 none).
    void fillShortCutsDialog(const QVector<int>& digits);
    void clearShortCutRows();
    void onShortCutRowChanged(int row, int index);
    // Rebuilds an open dialog after the list changed, keeping each protocol's pending digit.
    void followShortCutsDialog();

    // Starts.
    void startSpecial(ProtocolWidget* protocol, bool record);
    // The manager's start; a run that becomes the saved run is kept in "last protocol".
    int startAndKeepRun(ProtocolWidget* protocol, bool record);
    void setNullProtocolHolding(ProtocolWidget* protocol);
    void ensureRecordName();
    void onRowsMoved(int from, int destination);
    // The lookup by name: every protocol read looks its name up, so it must not walk the list.
    void indexName(const QString& name, ProtocolWidget* protocol);
    void unindexName(const QString& name, ProtocolWidget* protocol);

    // "last" as the list read it: whether it held this list's section read whole and unchanged,
    // and how many times the file had been moved aside by then.
    bool sectionReadAsIs = false;
    int lastTimesSetAside = 0;
    // The last run, when the folder did not take it: "save last" reads it from here.
    QByteArray unwrittenRun;
    // While a program file is read into the rows: a name met again is renamed, not replaced.
    FileReading* renaming = nullptr;
    QVector<ProtocolWidget*> protocols;
    QStringList names;
    // The first protocol of each name in `names`.
    QHash<QString, ProtocolWidget*> byName;
    std::array<ProtocolWidget*, ShortcutSlots> shortcuts{};
    QString rootSection;
    int listModality = 0;
    int currentModality = 0;
    bool shown = false;
    ProtocolManager* manager;
    ProtocolWidget* nullGapfree = nullptr;
    ProtocolWidget* nullEpisodic = nullptr;
    ProtocolWidget* vhold0 = nullptr;
    ProtocolWidget* ihold0 = nullptr;
    ProtocolWidget* lastRun = nullptr;
    ReadingMode readingMode = ReadUser;
    ProtocolsSettingsDialog* settingsDialog;
    KrylManager* tempCopy = nullptr;
    QString tempName;
    QDialog* shortCutsDialog = nullptr;
    QGridLayout* shortCutsGrid = nullptr;
    QVector<QComboBox*> shortCutCombos;
    // The protocol of each row of the open dialog, and the digit chosen in it (-1 none).
    QVector<QPointer<ProtocolWidget>> shortCutRowProtocols;
    QVector<int> pendingDigits;
    QAction* actions[6] = {};
    bool plotting = false;
    bool controlsChanged = false;
};

#endif
