// Clock Properties and Preferences as the user sees them: in either look, which orientation is
// chosen shows at a glance; in the fonts of this system, every label and control reads whole.
#include "app/frmMain.h"
#include "document/InstalledFonts.h"
#include "preferences/Preferences.h"
#include "settings/dlgFont.h"
#include "settings/dlgName.h"
#include "settings/frmPreferences.h"
#include "support/FakeUiServices.h"
#include "support/LookContrast.h"
#include "support/ScopedPreferenceStore.h"
#include "support/WholeText.h"
#include "ui-kit/SegmentedControl.h"

#include <QAbstractButton>
#include <QFontDatabase>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSlider>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

namespace {

using namespace LookContrast;
using WholeText::ScopedApplicationFont;
using WholeText::systemFontOf;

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

// Every label and control shows its whole text at system fonts of 9 to 14 points, in either
// look: Clock Properties, Preferences and the font chooser.
TEST(DialogLooks, EveryControlReadsWholeAtSystemFontsOf9To14Points) {
    struct Window {
        const char* name;
        std::function<QDialog*()> open;
    };
    const Window windows[] = {
        {"Clock Properties", Dialogs[0].open},
        {"Preferences", Dialogs[1].open},
        {"Select a Font",
         [] {
             return &dlgFont::instanceFor(cmFont(QStringLiteral("Arial"), FontStyle::Bold, 12),
                                          &frmMain::instance());
         }},
    };
    for (const bool dark : {false, true}) {
        const ScopedLook look(dark);
        for (int points = 9; points <= 14; ++points) {
            const ScopedApplicationFont applicationFont(systemFontOf(points));
            for (const Window& w : windows) {
                SCOPED_TRACE(testing::Message() << w.name << ", " << (dark ? "dark" : "light")
                                                << ", " << points << " pt");
                QDialog* dialog = w.open();
                dialog->show();
                ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
                WholeText::expectEveryTextWhole(dialog);
                delete dialog;
            }
        }
    }
}

// At the font the design was made for, the dialogs stand as designed, but for the length
// popup: its "120 Minutes (2 Hours)" is cut at its designed width, and it widens to its right.
TEST(DialogLooks, AtTheDesignFontEveryControlStandsAsDesigned) {
    struct Place {
        const char* control;
        QRect designed;
    };
    const Place clockProperties[] = {
        {"Label1", {40, 13, 83, 20}},
        {"edClockName", {135, 12, 281, 22}},
        {"btnOK", {336, 176, 80, 20}},
        {"btnCancel", {244, 176, 80, 20}},
        {"Label2", {20, 45, 103, 20}},
        {"Label3", {20, 76, 103, 20}},
        {"Label4", {20, 108, 103, 20}},
        {"Label5", {20, 140, 103, 20}},
        {"btnClockFont", {135, 76, 53, 20}},
        {"btnAnnotationFont", {135, 108, 53, 20}},
        {"btnClockOrientation", {134, 140, 172, 24}},
    };
    const Place preferences[] = {
        {"Label1", {44, 15, 100, 20}},           {"cbPaperSize", {156, 14, 142, 20}},
        {"Label2", {20, 46, 124, 20}},           {"cbUpdates", {156, 46, 142, 20}},
        {"btnOK", {334, 267, 80, 22}},           {"btnCancel", {242, 267, 80, 22}},
        {"btnReset", {80, 268, 124, 20}},        {"Label3", {20, 110, 124, 20}},
        {"slRadius", {162, 110, 226, 23}},       {"txtRadius", {400, 110, 34, 20}},
        {"Label4", {44, 142, 103, 20}},          {"Label5", {44, 174, 103, 20}},
        {"btnClockFont", {159, 142, 53, 20}},    {"btnAnnotationFont", {159, 174, 53, 20}},
        {"Label6", {44, 206, 103, 20}},          {"btnOrientation", {158, 206, 172, 24}},
        {"chkOverSchedule", {156, 78, 186, 20}}, {"Label7", {0, 78, 144, 20}},
    };
    const std::pair<const DialogCase&, std::vector<Place>> cases[] = {
        {Dialogs[0], {std::begin(clockProperties), std::end(clockProperties)}},
        {Dialogs[1], {std::begin(preferences), std::end(preferences)}},
    };
    for (const auto& [dialogCase, places] : cases) {
        SCOPED_TRACE(dialogCase.name);
        QDialog* dialog = dialogCase.open();
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
        EXPECT_EQ(dialog->size(), places.size() > 11 ? QSize(434, 309) : QSize(438, 216));
        for (const Place& p : places) {
            const QWidget* control = dialog->findChild<QWidget*>(QLatin1String(p.control));
            ASSERT_NE(control, nullptr) << p.control;
            EXPECT_EQ(control->geometry(), p.designed) << p.control;
        }
        if (auto* properties = qobject_cast<dlgName*>(dialog)) {
            const QRect popup = properties->cboClock->geometry();
            EXPECT_EQ(popup.topLeft(), QPoint(135, 44));
            EXPECT_EQ(popup.height(), 20);
            EXPECT_GT(popup.width(), 142);
        }
        delete dialog;
    }
}

// A document's font of hundreds of points widens neither dialog past its screen: the sample is
// drawn smaller, and the buttons stay where the user reaches them.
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

// A font larger than the chooser offers, as a document or the stored preferences may carry,
// covers nothing: each sample is drawn as large as its row holds, in its own family, and still
// names its real size; OK and Cancel stay whole, in sight and in reach, and OK closes the
// dialog. At the system's font and at 14 points.
TEST(DialogLooks, AFontOfHundredsOfPointsCoversNoOtherControl) {
    const FakeUiServices ui;
    // OK keeps the fonts for the next start: in a store of this test's own.
    MemoryStore store;
    const ScopedPreferenceStore storeInUse(store);
    ClockState& clock = frmMain::instance().clock();
    for (const int applicationPoints : {0, 14}) {
        std::optional<ScopedApplicationFont> applicationFont;
        if (applicationPoints > 0)
            applicationFont.emplace(systemFontOf(applicationPoints));
        for (const qint64 points : {72, 300, 1000}) {
            const cmFont clockFont(QStringLiteral("Liberation Serif"), FontStyle::Bold, points);
            const cmFont annotationFont(QStringLiteral("DejaVu Sans"), FontStyle::Italic, points);
            clock.takeDocument({.name = QStringLiteral("Morning"),
                                .clockFont = clockFont,
                                .annotationFont = annotationFont});
            clock.setDefaultFonts(clockFont, annotationFont);
            for (const DialogCase& c : Dialogs) {
                SCOPED_TRACE(testing::Message() << c.name << ", fonts of " << points << " pt, "
                                                << "system font of " << applicationPoints);
                QDialog* dialog = c.open();
                bool accepted = false;
                QObject::connect(dialog, &QDialog::accepted, [&accepted] { accepted = true; });
                dialog->show();
                ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
                WholeText::expectEveryTextWhole(dialog);
                const std::pair<const char*, const cmFont&> samples[] = {
                    {"lblClockFont", clockFont}, {"lblAnnotationFont", annotationFont}};
                for (const auto& [name, font] : samples) {
                    const auto* sample = dialog->findChild<QLabel*>(QLatin1String(name));
                    ASSERT_NE(sample, nullptr) << name;
                    EXPECT_EQ(sample->text(), FontLabel::pointsText(font)) << name;
                    EXPECT_EQ(sample->font().family(), font.FontName()) << name;
                    EXPECT_LE(sample->font().pointSize(), points) << name;
                }
                auto* ok = dialog->findChild<QPushButton*>(QStringLiteral("btnOK"));
                auto* cancel = dialog->findChild<QPushButton*>(QStringLiteral("btnCancel"));
                ASSERT_NE(ok, nullptr);
                ASSERT_NE(cancel, nullptr);
                for (QPushButton* button : {ok, cancel}) {
                    EXPECT_EQ(dialog->childAt(button->geometry().center()), button)
                        << button->objectName().toStdString() << " is within reach";
                }
                QTest::mouseClick(ok, Qt::LeftButton);
                EXPECT_TRUE(accepted);
                if (dialog->isVisible())
                    delete dialog;
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            }
        }
    }
    Preferences::resetToInitial();
}

// At 14 points "150" is wider than the radius's designed place: as the slider reaches it, and
// as the window opens on it, it shows whole and keeps the window's right margin, as OK does;
// the window keeps its size while the slider moves.
TEST(DialogLooks, TheRadiusKeepsTheWindowsMarginAt14Points) {
    const ScopedApplicationFont applicationFont(systemFontOf(14));
    for (const bool byKeyboard : {true, false}) {
        SCOPED_TRACE(byKeyboard ? "moved to 150 with End" : "opened on 150");
        Preferences::iTextRadius = byKeyboard ? 50 : 150;
        auto* preferences = static_cast<frmPreferences*>(Dialogs[1].open());
        preferences->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(preferences));
        if (byKeyboard) {
            const QRect opened = preferences->geometry();
            preferences->slRadius->setFocus();
            QTest::keyClick(preferences->slRadius, Qt::Key_End);
            EXPECT_EQ(preferences->geometry(), opened);
        }
        ASSERT_EQ(preferences->txtRadius->text(), QStringLiteral("150"));
        WholeText::expectEveryTextWhole(preferences);
        const int okMargin = frmPreferences::DesignSize.width() - (334 + 80);
        EXPECT_GE(preferences->width() - preferences->txtRadius->geometry().right() - 1, okMargin);
        delete preferences;
    }
    Preferences::resetToInitial();
}

// The font chooser's sizes show whole beside the list's scroll bar, without a scroll bar
// across, at system fonts of 9 to 14 points, in either look: "20" lies within the list.
TEST(DialogLooks, TheFontSizesNeedNoScrollingSidewaysAt9To14Points) {
    for (const bool dark : {false, true}) {
        const ScopedLook look(dark);
        for (int points = 9; points <= 14; ++points) {
            SCOPED_TRACE(testing::Message() << (dark ? "dark, " : "light, ") << points << " pt");
            const ScopedApplicationFont applicationFont(systemFontOf(points));
            dlgFont& chooser =
                dlgFont::instanceFor(cmFont(QStringLiteral("Arial"), 0, 20), &frmMain::instance());
            chooser.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&chooser));
            QListWidget* sizes = chooser.lbFontSize;
            EXPECT_TRUE(sizes->verticalScrollBar()->isVisible());
            EXPECT_FALSE(sizes->horizontalScrollBar()->isVisible());
            QListWidgetItem* widest = sizes->item(sizes->count() - 1);
            ASSERT_EQ(widest->text(), QStringLiteral("20"));
            sizes->scrollToItem(widest);
            EXPECT_TRUE(sizes->viewport()->rect().contains(sizes->visualItemRect(widest)))
                << testing::PrintToString(sizes->visualItemRect(widest)) << " beyond "
                << sizes->viewport()->width();
            WholeText::expectEveryTextWhole(&chooser);
            delete &chooser;
        }
    }
}

} // namespace
