#pragma once

#include "ui-kit/OneWindow.h"
#include "ui-kit/WebPageViewer.h"
#include "update/ProxyRule.h"

#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <memory>

class DownloadFolder;
class QFile;
class QLabel;
class QProgressBar;
class QPushButton;
class Transfer;
class UpdateWindowLayout;

// "Software Update": offers a newer version with its release notes, and on Install downloads
// the installer with progress, verifies it, hands it to the system and asks to quit. Not modal.
class UpdateWindow : public QWidget, public OneWindow<UpdateWindow> {
    Q_OBJECT
public:
    static constexpr QSize DesignSize{600, 400};
    // Opens a file with the system; returns 0, or an error code when it could not.
    using Opener = std::function<int(const QString& path)>;
    // Tests hand in their own; empty restores the desktop's (through UiServices).
    static void setOpener(Opener opener);
    // Asked once the installer is verified and before it is handed over: whether the program
    // may end for it (the quit question). Without one it may.
    using QuitQuestion = std::function<bool()>;
    void setQuitQuestion(QuitQuestion ask);

    // Texts.
    static QString kUpdateWindowTitle();
    static QString kNewUpdateAvailable();
    static QString kXIsAvailable();
    static QString kReleaseNotesLabel();
    static QString kInstallUpdate();
    static QString kRemindMeLater();
    static QString kSkipThisVersion();
    static QString kCancel();
    static QString kNetworkError();
    static QString kFailedToDownloadFile();
    static QString kFailedToDownloadFile2();
    static QString kFailedToWriteUpdater();
    static QString kFailedToLaunchUpdater();

    // The message of a failed download: kNetworkError, a blank line, "Result: r Response: s"
    // and the detail line (a status of 404, 500 or 503 wins over the result's text).
    static QString networkFailureMessage(int result, long status);
    static QString detailLine(int result, long status);

    // Controls.
    QLabel* Info1 = nullptr;
    QLabel* Info2 = nullptr;
    QLabel* ReleaseNotesLabel = nullptr;
    WebPageViewer* web = nullptr;
    QPushButton* SkipButton = nullptr;
    QPushButton* LaterButton = nullptr;
    QPushButton* InstallButton = nullptr;
    QProgressBar* bar = nullptr;
    QPushButton* CancelButton = nullptr;
    QTimer EnableCancelButtonTimer;
    ProxySetting sock; // the proxy for the download

    // What the feed announced.
    QString DownloadURL;
    qint64 DownloadLength = 0;
    QString DownloadCheckSum;
    QPointer<Transfer> CURLForDownload;

    // Fills the window and shows it; returns at once.
    void Init(const QString& version, const QString& releaseNotesLink,
              const QString& installerAddress, qint64 length, const QString& checksum,
              const QString& appname);

    void InstallButton_Action();
    void EnableCancelButtonTimer_Action();
    void LaterButton_Action();
    void SkipButton_Action();
    void CancelButton_Action();

    void CURLStartDownload();
    void CURLProgress(double completion);
    void CURLDownloadFinished(Transfer* transfer, int result);
    // Verifies the installer file the download wrote, then hands it to the system and asks to
    // quit.
    void SockPageReceived();
    // A free file name in a folder made for this download, where no other user can rename any
    // folder of its path; empty when none could be made.
    QString FindTempFile();

signals:
    // The installer is with the system and the user agreed to quit; it runs once this
    // application has quit.
    void installerOpened();

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class OneWindow<UpdateWindow>;
    UpdateWindow();
    ~UpdateWindow() override;
    void CreateControls();
    // The labels' text colour for the window's background.
    void colourLabels();
    // The labels' fonts, from the window's.
    void fontLabels();
    // Places the controls for the window's size and their texts; the window grows where it is
    // smaller than they need, within its screen.
    void fitText();
    void loadReleaseNotes(const QString& link);
    void Event_Close();
    // Removes the installer and its folder when the download did not end in a launch.
    void discardInstaller();
    // Back from the download view to the three choices.
    void showOffer();

    std::unique_ptr<UpdateWindowLayout> windowLayout;
    QPointer<Transfer> notesTransfer;
    // The installer as it arrives, in a folder of its own; only while it is being downloaded,
    // checked and handed over.
    QFile* installer = nullptr;
    // Locked while this window lives, so that a later start of the program leaves it alone;
    // marked once its installer is handed over, so that the starts after this one do too.
    std::unique_ptr<DownloadFolder> downloadFolder;
    QUrl notesPage;
    QString offeredVersion;
    QuitQuestion mayQuit;
    bool closed = false;
};
