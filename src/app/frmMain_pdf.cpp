// The main window's PDF export command.
#include "app/frmMain.h"
#include "document/FileTypes.h"
#include "pdf/ClockPdf.h"
#include "preferences/Preferences.h"
#include "ui-kit/UiServices.h"

#include <QDir>
#include <QUrl>

namespace {
const QString kPdfErrorMessage = QStringLiteral(
    "Sorry, we had an error creating the PDF file. Possibly a font that will not work with the "
    "PDFs etc. Please check the result and maybe try a different font.");
}

void frmMain::CreatePDF(bool withAnnotations) {
    UiServices& ui = UiServices::instance();
    UiServices::FileRequest request;
    request.suggestedName = ClockPdf::suggestedFileName(clock().szClockName());
    request.filter = FileTypes1::Pdf()->filter();
    const QString path = ui.chooseFileToSave(request);
    if (path.isEmpty())
        return;

    const ClockPdf::Settings settings{Preferences::iPaperSize, Preferences::iTextRadius};
    const ClockPdf::Result result = ClockPdf::write(clock(), settings, withAnnotations, path);

    // Nothing was written, so there is nothing to open.
    if (!result.fileError.isEmpty()) {
        ui.inform(QStringLiteral("The PDF file \"%1\" could not be written.")
                      .arg(QDir::toNativeSeparators(path)),
                  result.fileError, UiServices::Icon::Stop);
        return;
    }
    if (result.inError)
        ui.inform(kPdfErrorMessage, {}, UiServices::Icon::Caution);
    // The file stays where it was saved; without a program to show it the user is told where.
    if (!ui.openWithSystem(QUrl::fromLocalFile(path)))
        ui.inform(QStringLiteral("The PDF file was saved to \"%1\", but it could not be shown.")
                      .arg(QDir::toNativeSeparators(path)),
                  QStringLiteral("No program to show PDF files was found on this computer."),
                  UiServices::Icon::Note);
}
