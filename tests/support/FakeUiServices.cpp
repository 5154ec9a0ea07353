/*
 * Takes the place of the current UI services for its lifetime, records each request before
 * answering it, and draws button and file answers from queues that tests fill beforehand.
 */
#include "FakeUiServices.h"

FakeUiServices::FakeUiServices() : previous(UiServices::setInstance(this)) {}

FakeUiServices::~FakeUiServices() {
    // Nested fakes must end in reverse order, or a stale instance is put back.
    UiServices::setInstance(previous);
}

int FakeUiServices::showMessage(const Message& message) {
    messages.append(message);
    // Runs before the queue is read, so it can still script this message's answer.
    if (onMessage)
        onMessage(message);
    if (!buttonAnswers.isEmpty()) {
        const QString caption = buttonAnswers.dequeue();
        const int index = static_cast<int>(message.buttons.indexOf(caption));
        // A caption the message lacks is used up anyway, and the fallback below answers.
        if (index >= 0)
            return index;
    }
    return message.cancelButton >= 0 ? message.cancelButton : 0;
}

QString FakeUiServices::chooseFileToOpen(const FileRequest& request) {
    openRequests.append(request);
    return openAnswers.isEmpty() ? QString() : openAnswers.dequeue();
}

QString FakeUiServices::chooseFileToSave(const FileRequest& request) {
    saveRequests.append(request);
    return saveAnswers.isEmpty() ? QString() : saveAnswers.dequeue();
}

bool FakeUiServices::openWithSystem(const QUrl& url) {
    openedUrls.append(url);
    return systemOpens;
}

QStringList FakeUiServices::messageTexts() const {
    QStringList texts;
    for (const auto& m : messages)
        texts.append(m.message);
    return texts;
}
