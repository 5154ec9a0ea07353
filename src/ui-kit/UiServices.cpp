#include "ui-kit/UiServices.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <algorithm>
#include <utility>

namespace {
UiServices* replacement = nullptr;

QMessageBox::Icon boxIcon(UiServices::Icon icon) {
    switch (icon) {
    case UiServices::Icon::Caution:
        return QMessageBox::Warning;
    case UiServices::Icon::Question:
        return QMessageBox::Question;
    case UiServices::Icon::Stop:
        return QMessageBox::Critical;
    case UiServices::Icon::Note:
        break;
    }
    return QMessageBox::Information;
}

// Room in the title bar for the icon and buttons a window manager puts beside the title, in
// heights of the title's font.
constexpr int TitleBarItems = 10;

// A message box is as wide as its text, and leaves room for its title alone: with a short
// message, the window manager's title bar cuts the title short ("Q… ix"). The box is made as
// wide as the title and the title bar's icon and buttons need, half its screen at most.
void leaveRoomForTheTitle(QMessageBox& box) {
    auto* buttons = box.findChild<QDialogButtonBox*>();
    if (!buttons || !box.layout())
        return;
    QFont font = box.font();
    font.setBold(true);
    const QFontMetrics metrics(font);
    int wanted = metrics.horizontalAdvance(box.windowTitle()) + TitleBarItems * metrics.height();
    if (const QScreen* screen = box.screen())
        wanted = std::min(wanted, screen->availableGeometry().width() / 2);
    const QMargins margins = box.layout()->contentsMargins();
    buttons->setMinimumWidth(
        std::max(buttons->minimumSizeHint().width(), wanted - margins.left() - margins.right()));
}
} // namespace

void UiServices::inform(const QString& message, const QString& explanation, Icon icon) {
    showMessage({QString(), message, explanation, icon, {QStringLiteral("OK")}, 0});
}

bool UiServices::askYesNo(const QString& title, const QString& message,
                          const QString& explanation) {
    Message question{
        title, message, explanation, Icon::Question, {QStringLiteral("Yes"), QStringLiteral("No")}};
    question.cancelButton = question.defaultButton = 1;
    return showMessage(question) == 0;
}

UiServices& UiServices::instance() {
    if (replacement)
        return *replacement;
    static DesktopUiServices desktop;
    return desktop;
}

UiServices* UiServices::setInstance(UiServices* services) {
    return std::exchange(replacement, services);
}

QWidget* UiServices::dialogParent() {
    QWidget* active = QApplication::activeModalWidget();
    if (!active)
        active = QApplication::activeWindow();
    return active;
}

int DesktopUiServices::showMessage(const Message& message) {
    QMessageBox box(dialogParent());
    box.setWindowTitle(message.title.isEmpty() ? QStringLiteral("Quarnix") : message.title);
    box.setIcon(boxIcon(message.icon));
    // Messages carry file names and texts from documents and feeds: shown as written, never
    // read as markup (a name like "<img src=...>" would otherwise load a picture).
    box.setTextFormat(Qt::PlainText);
    box.setText(message.message);
    box.setInformativeText(message.explanation);
    if (auto* explanation = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel")))
        explanation->setTextFormat(Qt::PlainText);
    QList<QPushButton*> buttons;
    for (int i = 0; i < message.buttons.size(); ++i) {
        const auto role =
            i == message.cancelButton ? QMessageBox::RejectRole : QMessageBox::AcceptRole;
        buttons.append(box.addButton(message.buttons[i], role));
    }
    if (message.defaultButton >= 0 && message.defaultButton < buttons.size())
        box.setDefaultButton(buttons[message.defaultButton]);
    if (message.cancelButton >= 0 && message.cancelButton < buttons.size())
        box.setEscapeButton(buttons[message.cancelButton]);
    leaveRoomForTheTitle(box);
    box.exec();
    const int pressed = static_cast<int>(buttons.indexOf(box.clickedButton()));
    return pressed >= 0 ? pressed : std::max(message.cancelButton, 0);
}

QString DesktopUiServices::chooseFileToOpen(const FileRequest& request) {
    return QFileDialog::getOpenFileName(dialogParent(), request.title, request.directory,
                                        request.filter);
}

QString DesktopUiServices::chooseFileToSave(const FileRequest& request) {
    const QString start = request.directory.isEmpty()
                              ? request.suggestedName
                              : QDir(request.directory).filePath(request.suggestedName);
    QFileDialog dialog(dialogParent(), request.title, start, request.filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // A name typed without an ending gets the suggested name's, so the file keeps its type.
    dialog.setDefaultSuffix(QFileInfo(request.suggestedName).suffix());
    if (!request.prompt.isEmpty())
        dialog.setLabelText(QFileDialog::Accept, request.prompt);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

bool DesktopUiServices::openWithSystem(const QUrl& url) {
    return QDesktopServices::openUrl(url);
}
