// The desktop's message boxes, as the user sees them.
#include "shell/UiServices.h"

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// Only exact red counts, so a pixel blended with another colour is missed; a 40 by 40 picture
// drawn unscaled would give 1600.
int redPixels(const QImage& picture) {
    int count = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixelColor(x, y) == QColor(Qt::red))
                ++count;
    return count;
}

// A message names files and texts that come from outside (a document's name, a feed's
// version): markup in them is shown as written, never drawn.
TEST(DesktopUiServicesTest, MarkupInAMessageIsShownAsWritten) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString picture = folder.filePath(QStringLiteral("red.png"));
    QImage red(40, 40, QImage::Format_RGB32);
    red.fill(Qt::red);
    // Without the file on disk, a box that did draw markup would show no red and the test would
    // pass for nothing.
    ASSERT_TRUE(red.save(picture));
    const QString markup =
        QStringLiteral("<img src=\"%1\">").arg(QUrl::fromLocalFile(picture).toString());

    struct Case {
        QString message, explanation;
    };
    // The markup goes once into the message and once into the explanation, since the box holds
    // them as separate texts.
    for (const Case& shown : {Case{markup, QString()}, Case{QStringLiteral("Saved"), markup}}) {
        // Stays -1 if the timer never measures a box, so the zero check below cannot pass by
        // default.
        int drawnRed = -1;
        QString seenText;
        // Queued before showMessage blocks, this runs in the box's own event loop; the click ends
        // that loop and lets showMessage return.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            drawnRed = redPixels(box->grab().toImage());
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
        EXPECT_EQ(drawnRed, 0) << seenText.toStdString();
        // Needs the raw markup, so stripping the tag or escaping its brackets fails here too.
        EXPECT_TRUE(seenText.contains(markup));
    }
}

} // namespace
