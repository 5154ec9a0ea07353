#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

class QWidget;

// Every message box, file dialog and hand-over to the desktop goes through here,
// so that tests can answer them without a person.
class UiServices {
public:
    enum class Icon { Note, Caution, Question, Stop };

    struct Message {
        QString title;
        QString message;
        QString explanation;
        Icon icon = Icon::Note;
        QStringList buttons{QStringLiteral("OK")};
        int cancelButton = -1; // answer when the box is dismissed
        int defaultButton = 0; // pressed by Return
    };

    struct FileRequest {
        QString title;
        QString prompt;
        QString directory;
        QString suggestedName;
        QString filter; // Qt name filter, "Quarnix Clocks (*.clock)"
    };

    virtual ~UiServices() = default;

    // Shows a modal message box; returns the index of the pressed button.
    virtual int showMessage(const Message& message) = 0;
    // Return the chosen path, or the empty text when the dialog was cancelled.
    virtual QString chooseFileToOpen(const FileRequest& request) = 0;
    virtual QString chooseFileToSave(const FileRequest& request) = 0;
    // Opens a file or web address with the system's default application.
    virtual bool openWithSystem(const QUrl& url) = 0;

    // A plain message with an OK button.
    void inform(const QString& message, const QString& explanation = {}, Icon icon = Icon::Caution);
    // A Yes/No question; true for Yes. No is the default, so that no single key press
    // (Return, Escape) answers Yes.
    bool askYesNo(const QString& title, const QString& message, const QString& explanation = {});

    static UiServices& instance();
    // Replaces the real services (tests); nullptr restores them. Not owned. Returns the
    // replacement it takes the place of, or nullptr for the real services.
    static UiServices* setInstance(UiServices* services);

    // Window that dialogs are shown over; the main window when it exists.
    static QWidget* dialogParent();
};

// The real services: QMessageBox, QFileDialog and QDesktopServices.
class DesktopUiServices : public UiServices {
public:
    int showMessage(const Message& message) override;
    QString chooseFileToOpen(const FileRequest& request) override;
    QString chooseFileToSave(const FileRequest& request) override;
    bool openWithSystem(const QUrl& url) override;
};
