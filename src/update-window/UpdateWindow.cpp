#include "update-window/UpdateWindow.h"

#include "ui-kit/Appearance.h"
#include "ui-kit/DialogParts.h"
#include "ui-kit/ScreenFit.h"
#include "ui-kit/TextColours.h"
#include "ui-kit/UiServices.h"
#include "ui-kit/WebPageViewer.h"
#include "update-window/UpdateWindowLayout.h"
#include "update/DownloadFolder.h"
#include "update/InstallerFile.h"
#include "update/Transfer.h"
#include "update/TransferEngine.h"
#include "update/UpdaterEngine.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTextBrowser>

namespace {

// The texts' placeholders are filled at their first occurrence only.
QString replaceFirst(QString text, QLatin1String placeholder, const QString& value) {
    const qsizetype at = text.indexOf(placeholder);
    if (at >= 0)
        text.replace(at, placeholder.size(), value);
    return text;
}

int openWithDesktop(const QString& path) {
    return UiServices::instance().openWithSystem(QUrl::fromLocalFile(path)) ? 0 : 1;
}

UpdateWindow::Opener& opener() {
    static UpdateWindow::Opener open = openWithDesktop;
    return open;
}

QString text(const char* source, const char* name) {
    return QCoreApplication::translate("UpdateWindow", source, name);
}

// Text that takes neither focus nor a selection.
QLabel* makeLabel(QWidget* parent, const char* name, const QString& text, QRect geometry) {
    QLabel* label = DialogParts::makeLabel(parent, name, text, geometry);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    label->setFocusPolicy(Qt::NoFocus);
    return label;
}

// The message and the notes' caption stand in the window's font made smaller.
constexpr qreal SmallTextFactor = 0.85;
} // namespace

void UpdateWindow::setOpener(Opener open) {
    opener() = open ? std::move(open) : Opener(openWithDesktop);
}

void UpdateWindow::setQuitQuestion(QuitQuestion ask) {
    mayQuit = std::move(ask);
}

QString UpdateWindow::kUpdateWindowTitle() {
    return text("Software Update", "kUpdateWindowTitle");
}
QString UpdateWindow::kNewUpdateAvailable() {
    return text("A new version of % is available!", "kNewUpdateAvailable");
}
QString UpdateWindow::kXIsAvailable() {
    return text("%1 %2 is now available\u2014you have %3. Would you like to download it now?",
                "kXIsAvailable");
}
QString UpdateWindow::kReleaseNotesLabel() {
    return text("Release notes:", "kReleaseNotesLabel");
}
QString UpdateWindow::kInstallUpdate() {
    return text("Install Update", "kInstallUpdate");
}
QString UpdateWindow::kRemindMeLater() {
    return text("Remind Me Later", "kRemindMeLater");
}
QString UpdateWindow::kSkipThisVersion() {
    return text("Skip This Version", "kSkipThisVersion");
}
QString UpdateWindow::kCancel() {
    return text("Cancel", "kCancel");
}
QString UpdateWindow::kNetworkError() {
    return text("Download failed with a network error.", "kNetworkError");
}
QString UpdateWindow::kFailedToDownloadFile() {
    return text("Failed to download file. We got less bytes than we should.",
                "kFailedToDownloadFile");
}
QString UpdateWindow::kFailedToDownloadFile2() {
    return text("Failed to download file. The file does not match the checksum.",
                "kFailedToDownloadFile2");
}
QString UpdateWindow::kFailedToWriteUpdater() {
    return text("Failed to write the updater to disc. No update was installed. ",
                "kFailedToWriteUpdater");
}
QString UpdateWindow::kFailedToLaunchUpdater() {
    return text("Failed to launch the updater. Error %", "kFailedToLaunchUpdater");
}

QString UpdateWindow::detailLine(int result, long status) {
    switch (status) {
    case 404:
        return QStringLiteral("File not found on server.");
    case 500:
        return QStringLiteral("Internal Server Error.");
    case 503:
        return QStringLiteral("Service Unavailable.");
    default:
        break;
    }
    switch (result) {
    case 5:
        return QStringLiteral("Failed to find IP for proxy server.");
    case 6:
        return QStringLiteral("Failed to find IP for update server.");
    case 7:
        return QStringLiteral("Failed to connect to server.");
    case 27:
        return QStringLiteral("Out of memory.");
    default:
        return {};
    }
}

QString UpdateWindow::networkFailureMessage(int result, long status) {
    return kNetworkError() + QStringLiteral("\n\nResult: ") + QString::number(result) +
           QStringLiteral(" Response: ") + QString::number(status) + u'\n' +
           detailLine(result, status);
}

UpdateWindow::UpdateWindow() {
    setObjectName(QStringLiteral("UpdateWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
    setWindowTitle(kUpdateWindowTitle());
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);
    resize(DesignSize);
    CreateControls();
    // The program can end while the installer arrives (Quit, the error report) and this window
    // is then never closed: what arrived goes as it does on Cancel.
    connect(qApp, &QCoreApplication::aboutToQuit, this, &UpdateWindow::Event_Close);
}

UpdateWindow::~UpdateWindow() {
    discardInstaller();
}

void UpdateWindow::CreateControls() {
    using DialogParts::makeButton;
    Info1 = makeLabel(this, "Info1", kNewUpdateAvailable(), {20, 14, 560, 20});
    Info2 = makeLabel(this, "Info2", kXIsAvailable(), {20, 46, 560, 30});
    Info2->setWordWrap(true);
    Info2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ReleaseNotesLabel =
        makeLabel(this, "ReleaseNotesLabel", kReleaseNotesLabel(), {20, 82, 263, 16});
    fontLabels();

    web = new WebPageViewer(this);
    web->setObjectName(QStringLiteral("web"));
    web->setGeometry(20, 110, 560, 238);
    connect(web, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) {
        // Links leave for the browser, and only over https.
        const QUrl target = notesPage.resolved(link);
        if (TransferEngine::isHttpsAddress(target))
            UiServices::instance().openWithSystem(target);
    });

    SkipButton = makeButton(this, "SkipButton", kSkipThisVersion(), {26, 360, 202, 20});
    connect(SkipButton, &QPushButton::clicked, this, &UpdateWindow::SkipButton_Action);

    LaterButton = makeButton(this, "LaterButton", kRemindMeLater(), {240, 360, 150, 20});
    connect(LaterButton, &QPushButton::clicked, this, &UpdateWindow::LaterButton_Action);

    InstallButton = makeButton(this, "InstallButton", kInstallUpdate(), {402, 360, 178, 20});
    InstallButton->setDefault(true);
    connect(InstallButton, &QPushButton::clicked, this, &UpdateWindow::InstallButton_Action);

    // The download view takes the place of the three choices, on their line.
    const int choicesTop = SkipButton->y();
    bar = new QProgressBar(this);
    bar->setObjectName(QStringLiteral("bar"));
    bar->setGeometry(20, choicesTop, 398, 20);
    bar->setRange(0, 100);
    bar->setValue(0);
    bar->hide();

    CancelButton = makeButton(this, "CancelButton", kCancel(), {430, choicesTop, 150, 20});
    CancelButton->hide();
    connect(CancelButton, &QPushButton::clicked, this, &UpdateWindow::CancelButton_Action);

    EnableCancelButtonTimer.setInterval(2000);
    EnableCancelButtonTimer.setSingleShot(true);
    connect(&EnableCancelButtonTimer, &QTimer::timeout, this,
            &UpdateWindow::EnableCancelButtonTimer_Action);

    setTabOrder(web, InstallButton);
    setTabOrder(InstallButton, LaterButton);
    setTabOrder(LaterButton, SkipButton);
    setTabOrder(SkipButton, CancelButton);
    colourLabels();
    windowLayout = std::make_unique<UpdateWindowLayout>(
        this, UpdateWindowLayout::Controls{{Info1, Info2, ReleaseNotesLabel},
                                           web,
                                           {SkipButton, LaterButton, InstallButton},
                                           bar,
                                           CancelButton});
}

void UpdateWindow::fontLabels() {
    QFont bold = font();
    bold.setBold(true);
    Info1->setFont(bold);
    QFont small = font();
    small.setPointSizeF(small.pointSizeF() * SmallTextFactor);
    Info2->setFont(small);
    ReleaseNotesLabel->setFont(small);
}

void UpdateWindow::fitText() {
    const QSize before = size();
    // A window smaller than its texts need grows, and its resize places the controls again.
    setMinimumSize(windowLayout->apply(before));
    if (isVisible() && size() != before) {
        const QRect onScreen = ScreenFit::onScreen(*this, geometry());
        if (onScreen != geometry())
            setGeometry(onScreen);
    }
}

void UpdateWindow::colourLabels() {
    // Black on the light background; on a dark one (the window takes the look's own), the
    // look's text colour, which stands out on it.
    const QPalette& look = palette();
    const QColor text =
        Appearance::readsDark(look) ? look.color(QPalette::WindowText) : QColor(Qt::black);
    for (QLabel* label : {Info1, Info2, ReleaseNotesLabel})
        TextColours::setColour(label, QPalette::WindowText, text);
}

void UpdateWindow::Init(const QString& version, const QString& releaseNotesLink,
                        const QString& installerAddress, qint64 length, const QString& checksum,
                        const QString& appname) {
    setWindowTitle(kUpdateWindowTitle());
    DownloadURL = installerAddress;
    DownloadLength = length;
    DownloadCheckSum = checksum;
    offeredVersion = version;
    Info1->setText(replaceFirst(kNewUpdateAvailable(), QLatin1String("%"), appname));
    QString offer = kXIsAvailable();
    offer = replaceFirst(offer, QLatin1String("%3"), UpdaterEngine::instance().runningVersion);
    offer = replaceFirst(offer, QLatin1String("%2"), version);
    offer = replaceFirst(offer, QLatin1String("%1"), appname);
    Info2->setText(offer);
    fitText();
    loadReleaseNotes(releaseNotesLink);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    show();
    raise();
    activateWindow();
}

void UpdateWindow::loadReleaseNotes(const QString& link) {
    // Without a link there is no page: the viewer stays empty.
    if (link.isEmpty())
        return;
    // Only pages we fetch ourselves over https are shown.
    const QUrl page(link);
    if (!TransferEngine::isHttpsAddress(page)) {
        web->showLoadFailure();
        return;
    }
    notesPage = page;
    UpdaterEngine& checker = UpdaterEngine::instance();
    Transfer* transfer =
        checker.newTransfer(link, checker.proxyFor(page), PageMarkup::MaximumPageBytes);
    connect(transfer, &Transfer::finished, this, [this, transfer] {
        if (closed)
            return;
        if (transfer->succeeded())
            web->showPage(transfer->body());
        else
            web->showLoadFailure();
    });
    TransferEngine::instance().CURLRun(transfer);
    notesTransfer = transfer;
}

void UpdateWindow::InstallButton_Action() {
    InstallButton->hide();
    LaterButton->hide();
    SkipButton->hide();
    bar->show();
    CancelButton->setEnabled(false);
    CancelButton->show();
    EnableCancelButtonTimer.start();
    sock = UpdaterEngine::instance().proxyFor(QUrl(DownloadURL));
    CURLStartDownload();
}

void UpdateWindow::EnableCancelButtonTimer_Action() {
    CancelButton->setEnabled(true);
}

void UpdateWindow::LaterButton_Action() {
    UpdaterEngine::instance().setLastUpdateVersion(QString());
    close();
}

void UpdateWindow::SkipButton_Action() {
    // Kept, so that the checks nobody asked for pass over this version until a newer one comes.
    UpdaterEngine::instance().setSkippedUpdateVersion(offeredVersion);
    close();
}

void UpdateWindow::CancelButton_Action() {
    close();
}

void UpdateWindow::CURLStartDownload() {
    UpdaterEngine& checker = UpdaterEngine::instance();
    // Written to its file as it arrives: memory stays small whatever length the feed announces.
    installer = new QFile(FindTempFile(), this);
    if (!InstallerFile::create(*installer)) {
        discardInstaller();
        checker.setLastUpdateVersion(QString());
        UiServices::instance().inform(kFailedToWriteUpdater());
        return;
    }
    // The body may not grow past the announced length: a longer one stops the transfer.
    Transfer* transfer =
        checker.newTransfer(DownloadURL, sock, std::max<qint64>(DownloadLength, 0));
    transfer->setBodyDevice(installer);
    transfer->setFailureLog(checker.logFile);
    connect(
        transfer, &Transfer::progress, this,
        [this](qint64, qint64, qint64, qint64, double completion) { CURLProgress(completion); });
    connect(transfer, &Transfer::finished, this,
            [this, transfer](int result) { CURLDownloadFinished(transfer, result); });
    TransferEngine::instance().CURLRun(transfer);
    CURLForDownload = transfer;
}

void UpdateWindow::CURLProgress(double completion) {
    if (!closed)
        bar->setValue(static_cast<int>(completion));
}

void UpdateWindow::CURLDownloadFinished(Transfer* transfer, int result) {
    CURLForDownload = nullptr;
    if (closed)
        return; // the transfer has left its trace in the log when it failed
    if (transfer->succeeded()) {
        SockPageReceived();
        return;
    }
    discardInstaller();
    if (transfer->bodyTooLong()) {
        UiServices::instance().inform(kFailedToDownloadFile());
        return;
    }
    UpdaterEngine::instance().setLastUpdateVersion(QString());
    if (transfer->bodyNotStored()) {
        UiServices::instance().inform(kFailedToWriteUpdater());
        return;
    }
    if (result == Transfer::AbortedResult)
        return;
    UiServices::instance().inform(networkFailureMessage(result, transfer->responseCode()));
}

void UpdateWindow::SockPageReceived() {
    // What is still buffered must reach the disc before the file is measured.
    if (!installer->flush()) {
        discardInstaller();
        UpdaterEngine::instance().setLastUpdateVersion(QString());
        UiServices::instance().inform(kFailedToWriteUpdater());
        return;
    }
    switch (InstallerFile::verify(*installer, DownloadLength, DownloadCheckSum)) {
    case InstallerFile::Verdict::WrongLength:
        discardInstaller();
        UiServices::instance().inform(kFailedToDownloadFile());
        return;
    case InstallerFile::Verdict::WrongChecksum:
        discardInstaller();
        UiServices::instance().inform(kFailedToDownloadFile2());
        return;
    case InstallerFile::Verdict::Sound:
        break;
    }
    // An installer handed over runs beside the open clock unless the program ends: the user
    // agrees to that first. Answered No, nothing is handed over and the offer stands again.
    const QPointer<UpdateWindow> self(this);
    const bool quit = !mayQuit || mayQuit();
    if (!self || closed)
        return; // closed while the question was shown: the installer went with the window
    if (!quit) {
        discardInstaller();
        showOffer();
        return;
    }
    // Handed over under the path whose folders were checked, as one argument, never through a
    // shell; closed first, since a file open for writing cannot be started.
    const QString file = installer->fileName();
    installer->close();
    // Marked first: the system may read the file long after this program has ended, and the
    // starts to come must leave it. Without a mark it is handed over all the same.
    downloadFolder->markHandedOver();
    const int error = opener()(file);
    if (error != 0) {
        // What the system did not take goes: a retry downloads it afresh.
        discardInstaller();
        UiServices::instance().inform(
            replaceFirst(kFailedToLaunchUpdater(), QLatin1String("%"), QString::number(error)));
        return;
    }
    // The installer stays for the system to run.
    delete installer;
    installer = nullptr;
    emit installerOpened();
}

QString UpdateWindow::FindTempFile() {
    downloadFolder = DownloadFolder::make();
    return downloadFolder ? InstallerFile::FindTempFile(downloadFolder->path()) : QString();
}

void UpdateWindow::Event_Close() {
    closed = true;
    if (CURLForDownload)
        CURLForDownload->cancel();
    if (notesTransfer)
        notesTransfer->cancel();
    discardInstaller();
}

void UpdateWindow::showOffer() {
    EnableCancelButtonTimer.stop();
    bar->hide();
    bar->setValue(0);
    CancelButton->hide();
    SkipButton->show();
    LaterButton->show();
    InstallButton->show();
}

void UpdateWindow::discardInstaller() {
    if (!installer)
        return;
    delete installer; // closes it
    installer = nullptr;
    if (downloadFolder)
        downloadFolder->remove();
    downloadFolder.reset();
}

void UpdateWindow::closeEvent(QCloseEvent* event) {
    Event_Close();
    event->accept();
}

void UpdateWindow::changeEvent(QEvent* event) {
    // A switch of the look reaches the window as a new palette.
    if (event->type() == QEvent::PaletteChange)
        colourLabels();
    // The labels keep their sizes against the window's font, and every text its room.
    if (event->type() == QEvent::FontChange && windowLayout) {
        fontLabels();
        fitText();
    }
    QWidget::changeEvent(event);
}

void UpdateWindow::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (InstallButton->isVisible()) {
            InstallButton->click();
            return;
        }
        break;
    case Qt::Key_Escape:
        // Remind Me Later while offering, Cancel (once enabled) while downloading.
        if (LaterButton->isVisible())
            LaterButton->click();
        else if (CancelButton->isVisible())
            CancelButton->click();
        return;
    default:
        break;
    }
    QWidget::keyPressEvent(event);
}

void UpdateWindow::resizeEvent(QResizeEvent* event) {
    fitText();
    QWidget::resizeEvent(event);
}
