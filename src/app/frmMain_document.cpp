// Document commands of the main window: New, Open, Save, Save As and reading a document.
#include "app/frmMain.h"
#include "document/ClockReader.h"
#include "document/ClockWriter.h"
#include "document/FileTypes.h"
#include "document/InstalledFonts.h"
#include "editing/contInspector.h"
#include "preferences/Preferences.h"
#include "settings/dlgName.h"
#include "ui-kit/UiServices.h"

#include <QDir>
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

// A document that was not read: say which and why.
void reportRefused(const ClockReader& reader, const QString& path) {
    const QString message = reader.failure() == ClockReader::Failure::CannotOpen
                                ? ClockReader::cannotOpenMessage(path)
                                : ClockReader::notAClockMessage();
    UiServices::instance().inform(message, reader.errorString());
}

const QString VersionOneWarning = QStringLiteral(
    "This file was created or last saved in an older version of Quarnix.\n\nWe recommend that "
    "you save this again or do a Save As. Version 2.5 and higher files cannot be opened in older "
    "versions of Quarnix. (Version 1.0 or 2.0)");
const QString MissingFontsWarning =
    QStringLiteral("One or more fonts used by this clock are not on your computer. Arial will "
                   "be used instead");

// When a font the clock would have from the document (or, where it names none, the default)
// is not installed, both fonts become Arial 12; true then.
bool standInForMissingFonts(ClockDocument& document, const ClockState& clock) {
    const cmFont clockFont = document.clockFont.value_or(clock.fntDefaultClock());
    const cmFont annotationFont = document.annotationFont.value_or(clock.fntDefaultAnnotation());
    if (InstalledFonts::isAvailable(clockFont.FontName()) &&
        InstalledFonts::isAvailable(annotationFont.FontName()))
        return false;
    document.clockFont = document.annotationFont = cmFont(QStringLiteral("Arial"), 0, 12);
    return true;
}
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
    // The dialog offers what a new clock starts from, and the new clock takes what is chosen
    // there; the open clock stays as it is until then.
    const std::optional<ClockState::Properties> chosen =
        dlgName::AskForNewClock(state.newClockProperties(Preferences::iOrientation), this);
    if (!chosen)
        return;
    if (conSidePanel_)
        conSidePanel_->takeDown(contInspector::Closing::AfterQuestion);
    state.startNewClock(*chosen);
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
    if (!chosen.isEmpty())
        LoadClock(chosen, DocumentSource::OpenCommand);
}

void frmMain::LoadClock(const QString& path, DocumentSource source) {
    const QString file = QFileInfo(path).absoluteFilePath();
    // The document is read apart from the open clock, which stays whole until it is known
    // to be one.
    ClockReader reader;
    std::optional<ClockDocument> document = reader.readFile(file);
    if (!document) {
        reportRefused(reader, file);
        return;
    }
    const bool fontsStoodIn = standInForMissingFonts(*document, state);
    const bool fromOpen = source == DocumentSource::OpenCommand;
    if (fromOpen && conSidePanel_)
        conSidePanel_->takeDown(contInspector::Closing::AfterQuestion);
    state.takeDocument(std::move(*document), file,
                       fromOpen ? ClockState::OldLogo::Dropped
                                : ClockState::OldLogo::KeptWithoutNewOne);

    UiServices& ui = UiServices::instance();
    if (state.iClockVersion() == 1)
        ui.inform(VersionOneWarning);
    if (reader.logoTooLarge())
        ui.inform(ClockReader::logoTooLargeMessage());
    if (fontsStoodIn)
        ui.inform(MissingFontsWarning);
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
