// Document commands of the main window: New, Open, Save, Save As and reading a document.
#include "app/frmMain.h"
#include "document/ClockReader.h"
#include "document/ClockWriter.h"
#include "document/FileTypes.h"
#include "document/InstalledFonts.h"
#include "document/RegularFile.h"
#include "editing/contInspector.h"
#include "preferences/Preferences.h"
#include "settings/dlgName.h"
#include "ui-kit/UiServices.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
// The unsaved-changes question of New and Open; No is the default answer.
bool confirmDiscard(const QString& title, const QString& question) {
    const QString yes = QStringLiteral("Yes");
    const QString no = QStringLiteral("No");
    UiServices::Message message{title, question, {}, UiServices::Icon::Question, {no, yes}, 0};
    return UiServices::instance().showMessage(message) == 1;
}

QString clockFilter() {
    return FileTypes1::QuarnixClocks()->filter();
}

QString nativeName(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// A file the user chose that cannot be read: say which and why.
void reportUnreadable(const QString& path, const QString& reason) {
    UiServices::instance().inform(ClockReader::cannotOpenMessage(path), reason);
}

// Opens a document for reading, or tells the user why it cannot be read. The kind of file
// and its size are known before a byte is read, so a pipe or a device never blocks the window.
bool openDocument(QFile& file, const QString& path) {
    QString reason;
    if (!RegularFile::openForReading(file, path, &reason)) {
        reportUnreadable(path, reason);
        return false;
    }
    if (file.size() > ClockReader::MaxDocumentBytes) {
        UiServices::instance().inform(ClockReader::notAClockMessage(),
                                      ClockReader::tooLargeReason());
        return false;
    }
    return true;
}

const QString VersionOneWarning = QStringLiteral(
    "This file was created or last saved in an older version of Quarnix.\n\nWe recommend that "
    "you save this again or do a Save As. Version 2.5 and higher files cannot be opened in older "
    "versions of Quarnix. (Version 1.0 or 2.0)");
const QString MissingFontsWarning =
    QStringLiteral("One or more fonts used by this clock are not on your computer. Arial will "
                   "be used instead");
} // namespace

bool frmMain::mayReplaceClock(const QString& title, const QString& question) {
    // The inspector's segment belongs to the clock being replaced: its question comes first,
    // but it stays up until the new clock is sure to come.
    if (conSidePanel_ && !conSidePanel_->askToClose())
        return false;
    return !state.isDirty() || confirmDiscard(title, question);
}

void frmMain::NewClock() {
    if (!mayReplaceClock(QStringLiteral("New Clock"),
                         QStringLiteral("Are you sure you want to start a new clock before saving "
                                        "the current one?")))
        return;
    if (!dlgName::ShowModal(state, Preferences::bAllowOverScheduling, this))
        return;
    if (conSidePanel_)
        conSidePanel_->takeDown(contInspector::Closing::AfterQuestion);
    // Only the name typed in the dialog carries over; a new clock starts from the defaults.
    state.startNewClock(Preferences::iOrientation);
}

void frmMain::OpenClock() {
    if (!mayReplaceClock(QStringLiteral("Open Clock"),
                         QStringLiteral("Are you sure you want to open a clock before saving the "
                                        "current one?")))
        return;
    UiServices::FileRequest request;
    request.title = QStringLiteral("Open Clock");
    request.filter = clockFilter();
    const QString chosen = UiServices::instance().chooseFileToOpen(request);
    if (chosen.isEmpty())
        return;
    // A file that cannot even be opened changes nothing of the open clock.
    if (!canOpenDocument(chosen))
        return;
    if (conSidePanel_)
        conSidePanel_->takeDown(contInspector::Closing::AfterQuestion);
    state.beginOpening(QFileInfo(chosen).absoluteFilePath());
    LoadClock();
}

void frmMain::LoadClock() {
    const QString path = state.fClockFile();
    if (path.isEmpty() || !QFileInfo::exists(path))
        return;
    QFile file;
    if (!openDocument(file, path)) {
        state.setDocumentFile(QString()); // never save over a file we could not read
        return;
    }

    ClockReader reader;
    std::optional<ClockDocument> document = reader.read(&file);
    if (document) {
        state.takeDocument(std::move(*document), [](const ClockState& clock) {
            if (clock.iClockVersion() == 1)
                UiServices::instance().inform(VersionOneWarning);
        });
        if (reader.logoTooLarge())
            UiServices::instance().inform(ClockReader::logoTooLargeMessage());
    } else {
        // The refused file is not this clock's document: a later Save must not replace it.
        state.takeUnreadableDocument();
        UiServices::instance().inform(ClockReader::notAClockMessage(), reader.errorString());
    }

    if (!InstalledFonts::isAvailable(state.fntClock().FontName()) ||
        !InstalledFonts::isAvailable(state.fntAnnotation().FontName())) {
        UiServices::instance().inform(MissingFontsWarning);
        state.standInForMissingFonts();
    }
}

bool frmMain::canOpenDocument(const QString& path) {
    QFile file;
    return openDocument(file, path);
}

void frmMain::SaveClock(const QString& file) {
    if (file.isEmpty())
        return;
    const QString path = QFileInfo(file).absoluteFilePath();
    ClockWriter writer;
    if (!writer.writeFile(state, path)) {
        UiServices::instance().inform(
            QStringLiteral("The clock could not be saved to \"%1\".").arg(nativeName(path)),
            writer.errorString(), UiServices::Icon::Stop);
        return;
    }
    state.markSaved(path);
}

void frmMain::SaveAsClock() {
    if (state.rows().count() == 0) {
        UiServices::instance().inform(QStringLiteral("Requires at least one entry to save"));
        return;
    }
    UiServices::FileRequest request;
    request.title = QStringLiteral("Clock Type");
    request.prompt = QStringLiteral("Save Clock");
    request.directory = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    request.suggestedName = QStringLiteral("mainclock.clock");
    request.filter = clockFilter();
    SaveClock(UiServices::instance().chooseFileToSave(request));
}
