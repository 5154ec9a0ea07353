// The desktop's message boxes, as the user sees them.
#include "support/LocalPictureProbe.h"
#include "ui-kit/UiServices.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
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

} // namespace
