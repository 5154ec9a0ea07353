// Clock Properties and Preferences as the user sees them: in either look, which orientation is
// chosen shows at a glance; in the fonts of this system, every label reads whole.
#include "app/frmMain.h"
#include "document/InstalledFonts.h"
#include "settings/dlgFont.h"
#include "settings/dlgName.h"
#include "settings/frmPreferences.h"
#include "support/LookContrast.h"
#include "ui-kit/SegmentedControl.h"

#include <QAbstractButton>
#include <QFontDatabase>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

using namespace LookContrast;

struct DialogCase {
    const char* name;
    std::function<QDialog*()> open;
    std::function<SegmentedControl*(QDialog*)> orientation;
};

const DialogCase Dialogs[] = {
    {"Clock Properties",
     [] { return &dlgName::instanceFor(frmMain::instance().clock(), false, &frmMain::instance()); },
     [](QDialog* d) {
         return static_cast<dlgName*>(d)->btnClockOrientation;
     }},
    {"Preferences",
     [] { return &frmPreferences::instanceFor(frmMain::instance().clock(), &frmMain::instance()); },
     [](QDialog* d) {
         return static_cast<frmPreferences*>(d)->btnOrientation;
     }},
};

// What a segment shows: its fill, and how its caption stands out on it. The caption lies in the
// middle; the edges hold the frame.
struct SegmentSeen {
    QColor fill;
    double caption;
};

SegmentSeen seen(QAbstractButton* segment) {
    const QImage shown = segment->grab().toImage();
    const QImage middle = shown.copy(shown.rect().adjusted(4, 4, -4, -4));
    const QColor fill = dominantColour(middle);
    return {fill, strongestContrast(middle, fill)};
}

TEST(DialogLooks, TheChosenOrientationStandsOutInEitherLook) {
    for (const bool dark : {false, true}) {
        const ScopedLook look(dark);
        for (const DialogCase& c : Dialogs) {
            QDialog* dialog = c.open();
            dialog->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
            SegmentedControl* orientation = c.orientation(dialog);
            for (const int chosen : {0, 1}) {
                SCOPED_TRACE(testing::Message() << (dark ? "dark, " : "light, ") << c.name
                                                << ", segment " << chosen << " chosen");
                orientation->setSelected(chosen, true);
                const SegmentSeen selected = seen(orientation->segment(chosen));
                const SegmentSeen other = seen(orientation->segment(1 - chosen));
                EXPECT_GE(distance(selected.fill, other.fill), 80.0)
                    << selected.fill.name().toStdString() << " beside "
                    << other.fill.name().toStdString();
                EXPECT_GE(selected.caption, 4.5);
                EXPECT_GE(other.caption, 4.5);
            }
            delete dialog;
        }
    }
}

// The application font for as long as it lives; then the one before.
class ScopedApplicationFont {
public:
    explicit ScopedApplicationFont(const QFont& font) { QApplication::setFont(font); }
    ~ScopedApplicationFont() { QApplication::setFont(saved); }

private:
    QFont saved = QApplication::font();
};

// The installed family whose sample reads widest at `points`, bold and italic.
cmFont widestSample(qint64 points) {
    cmFont widest;
    int widestAdvance = 0;
    for (const QString& family : InstalledFonts::families()) {
        const cmFont font(family, FontStyle::Bold | FontStyle::Italic, points);
        const int advance = QFontMetrics(FontLabel::displayFont(font))
                                .horizontalAdvance(FontLabel::pointsText(font));
        if (advance > widestAdvance) {
            widest = font;
            widestAdvance = advance;
        }
    }
    return widest;
}

// Every label of the dialog shows its whole text: as wide and as high as its font needs, inside
// the dialog, and over no other control.
void expectLabelsWhole(QDialog* dialog) {
    const QList<QWidget*> controls = dialog->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QLabel* label : dialog->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        SCOPED_TRACE(label->objectName().toStdString() + " \"" + label->text().toStdString() +
                     "\"");
        const QFontMetrics metrics = label->fontMetrics();
        const QRect shown = label->contentsRect();
        EXPECT_GE(shown.width(), metrics.horizontalAdvance(label->text()));
        EXPECT_GE(shown.height(), metrics.height());
        EXPECT_TRUE(dialog->rect().contains(label->geometry()))
            << label->geometry().right() << " beyond " << dialog->width();
        for (QWidget* other : controls) {
            if (other != label && other->isVisible()) {
                EXPECT_FALSE(label->geometry().intersects(other->geometry()))
                    << "over " << other->objectName().toStdString();
            }
        }
    }
}

TEST(DialogLooks, EveryLabelReadsWholeInTheFontsOfThisSystem) {
    constexpr qint64 Largest = dlgFont::LargestSize;
    const cmFont samples[][2] = {
        {cmFont(QStringLiteral("Arial"), 0, 12), cmFont(QStringLiteral("Arial"), 0, 10)},
        {cmFont(QStringLiteral("Liberation Serif"), 0, Largest),
         cmFont(QStringLiteral("Liberation Serif"), FontStyle::Bold, Largest)},
        {widestSample(Largest), widestSample(Largest)},
    };
    ClockState& clock = frmMain::instance().clock();
    for (const int points : {9, 11, 14}) {
        QFont system = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
        system.setPointSize(points);
        const ScopedApplicationFont applicationFont(system);
        for (const auto& [clockFont, annotationFont] : samples) {
            clock.takeDocument({.name = QStringLiteral("Morning"),
                                .clockFont = clockFont,
                                .annotationFont = annotationFont});
            clock.setDefaultFonts(clockFont, annotationFont);
            for (const DialogCase& c : Dialogs) {
                SCOPED_TRACE(testing::Message()
                             << c.name << ", " << system.family().toStdString() << " " << points
                             << " pt, " << clockFont.FontName().toStdString() << " "
                             << clockFont.FontSize << " pt");
                QDialog* dialog = c.open();
                dialog->show();
                ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
                expectLabelsWhole(dialog);
                delete dialog;
            }
        }
    }
}

// A document's font of hundreds of points widens neither dialog past its screen: the sample is
// cut at its edge, and the buttons stay where the user reaches them.
TEST(DialogLooks, AHugeFontKeepsTheDialogOnItsScreen) {
    const cmFont huge(QStringLiteral("Liberation Serif"), FontStyle::Bold, 1000);
    ClockState& clock = frmMain::instance().clock();
    clock.takeDocument(
        {.name = QStringLiteral("Morning"), .clockFont = huge, .annotationFont = huge});
    clock.setDefaultFonts(huge, huge);
    for (const DialogCase& c : Dialogs) {
        SCOPED_TRACE(c.name);
        QDialog* dialog = c.open();
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
        EXPECT_LE(dialog->width(), dialog->screen()->availableGeometry().width());
        for (QWidget* control : dialog->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            EXPECT_GE(control->x(), 0) << control->objectName().toStdString();
            EXPECT_LE(control->geometry().right(), dialog->width() - 1)
                << control->objectName().toStdString();
        }
        delete dialog;
    }
}

} // namespace
