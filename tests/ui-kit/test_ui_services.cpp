// The desktop's message boxes, as the user sees them.
#include "support/LocalPictureProbe.h"
#include "ui-kit/UiServices.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// A message names files and texts that come from outside (a document's name, a feed's
// version): markup in them is shown as written, never drawn.
TEST(DesktopUiServicesTest, MarkupInAMessageIsShownAsWritten) {
    const RedPictureFile picture;
    const QString markup = picture.markup();

    struct Case {
        QString message, explanation;
    };
    for (const Case& shown : {Case{markup, QString()}, Case{QStringLiteral("Saved"), markup}}) {
        bool drawnRed = true;
        QString seenText;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            drawnRed = showsRed(box->grab().toImage());
            seenText = box->text() + box->informativeText();
            box->buttons().first()->click();
        });
        DesktopUiServices desktop;
        desktop.showMessage({QString(),
                             shown.message,
                             shown.explanation,
                             UiServices::Icon::Note,
                             {QStringLiteral("OK")},
                             0});
        EXPECT_FALSE(drawnRed) << seenText.toStdString();
        EXPECT_TRUE(seenText.contains(markup));
    }
}

// The message box on screen, found as the user meets it: among the top-level windows.
QMessageBox* shownMessageBox() {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(window); box && box->isVisible())
            return box;
    return nullptr;
}

// A Yes/No question never throws anything away on a single key: Return and Escape both answer
// No; only Yes itself answers Yes.
TEST(DesktopUiServicesTest, AYesNoQuestionAnswersNoToReturnAndEscape) {
    struct Case {
        const char* name;
        std::function<void(QMessageBox*)> answer;
        bool yes;
    };
    const auto pressYes = [](QMessageBox* box) {
        for (QAbstractButton* button : box->buttons())
            if (button->text() == QStringLiteral("Yes"))
                QTest::mouseClick(button, Qt::LeftButton);
    };
    const Case cases[] = {
        {"Return", [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Return); }, false},
        {"Enter", [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Enter); }, false},
        {"Escape", [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); }, false},
        {"Yes", pressYes, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString defaultButton;
        bool answered = false;
        QTimer::singleShot(0, [&] {
            QMessageBox* box = shownMessageBox();
            ASSERT_NE(box, nullptr);
            ASSERT_TRUE(QTest::qWaitForWindowActive(box));
            defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
            c.answer(box);
            answered = !box->isVisible();
            if (!answered)
                box->reject();
        });
        DesktopUiServices desktop;
        EXPECT_EQ(desktop.askYesNo(QString(), QStringLiteral("Throw the changes away?")), c.yes);
        EXPECT_TRUE(answered);
        EXPECT_EQ(defaultButton, QStringLiteral("No"));
    }
}

} // namespace
