#pragma once

#include "ui-kit/UiServices.h"

#include <QList>
#include <QQueue>
#include <QString>
#include <functional>

// Answers every message box and file dialog as the test scripted it, and records each one.
class FakeUiServices : public UiServices {
public:
    FakeUiServices();           // installs itself
    ~FakeUiServices() override; // restores the services it took the place of

    // Answers, used in order. A message without a scripted answer takes its cancel button
    // (or its only button); a file dialog without one is cancelled.
    QQueue<QString> buttonAnswers; // the caption of the button to press
    QQueue<QString> openAnswers;   // paths; an empty text cancels
    QQueue<QString> saveAnswers;

    QList<Message> messages;
    QList<FileRequest> openRequests;
    QList<FileRequest> saveRequests;
    QList<QUrl> openedUrls;
    // What opening with the system reports: false as when no program can show the file.
    bool systemOpens = true;
    // Runs while a message is shown (to look at the application at that moment).
    std::function<void(const Message&)> onMessage;

    int showMessage(const Message& message) override;
    QString chooseFileToOpen(const FileRequest& request) override;
    QString chooseFileToSave(const FileRequest& request) override;
    bool openWithSystem(const QUrl& url) override;

    QStringList messageTexts() const;

private:
    UiServices* previous = nullptr;
};
