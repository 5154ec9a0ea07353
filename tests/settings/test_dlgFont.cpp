// The font chooser, shown modally and driven as a user would, writing into the window that
// opened it.
#include "settings/SegmentedControl.h"
#include "settings/dlgFont.h"
#include "settings/dlgName.h"
#include "shell/frmMain.h"
#include "support/ClockEdits.h"
#include "support/FakeUiServices.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontDatabase>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

const cmFont ClockFont(QStringLiteral("Arial"), 0, 12);
const cmFont AnnotationFont(QStringLiteral("Arial"), 0, 10);

class FontChooserTest : public testing::Test {
protected:
    void SetUp() override {
        ClockEdits::changeProperties(frmMain::instance().clock(), [](ClockState::Properties& p) {
            p.clockFont = ClockFont;
            p.annotationFont = AnnotationFont;
        });
        families = QFontDatabase::families();
        ASSERT_GE(families.size(), 2);
    }
    void TearDown() override {
        if (dlgFont::exists())
            delete &dlgFont::instance();
        if (dlgName::exists())
            delete &dlgName::instance();
    }

    // Hands the chooser a font and a target as its callers do, then runs `act` while it is
    // the active modal window. Returns whether it was still open afterwards.
    static bool runChooser(const cmFont& font, qint64 target,
                           const std::function<void(dlgFont&)>& act) {
        dlgFont& chooser = dlgFont::instance();
        chooser.fntChoose = font;
        chooser.iType = target;
        bool stayedOpen = false;
        QTimer::singleShot(0, [&] {
            EXPECT_EQ(QApplication::activeModalWidget(), &chooser);
            EXPECT_TRUE(QTest::qWaitForWindowActive(&chooser));
            act(chooser);
            if (dlgFont::exists() && chooser.isVisible()) {
                stayedOpen = true;
                chooser.done(QDialog::Rejected);
            }
        });
        dlgFont::ShowModal();
        EXPECT_FALSE(dlgFont::exists()) << "a closed chooser is destroyed";
        return stayedOpen;
    }

    static int selectedRow(const QListWidget* list) {
        const auto selected = list->selectedItems();
        return selected.isEmpty() ? -1 : list->row(selected.constFirst());
    }

    static void click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

    QStringList families;
    FakeUiServices ui;
};

TEST_F(FontChooserTest, DesignAndLists) {
    dlgFont& chooser = dlgFont::instance();
    EXPECT_EQ(chooser.windowTitle(), "Select a Font");
    EXPECT_EQ(chooser.size(), QSize(403, 392));
    EXPECT_EQ(chooser.btnOK->objectName(), "btnOK");
    EXPECT_EQ(chooser.btnOK->text(), "&OK");
    EXPECT_TRUE(chooser.btnOK->isDefault());
    EXPECT_EQ(chooser.btnCancel->objectName(), "btnCancel");
    EXPECT_EQ(chooser.btnCancel->text(), "&Cancel");
    EXPECT_EQ(chooser.btnWeight->segment(0)->text(), "Bold");
    EXPECT_EQ(chooser.btnWeight->segment(1)->text(), "Italic");
    EXPECT_EQ(chooser.btnWeight->selectedIndex(), -1);

    // Every installed family, in the font database's order, none selected yet.
    QStringList rows;
    for (int i = 0; i < chooser.lbFontname->count(); ++i)
        rows.append(chooser.lbFontname->item(i)->text());
    EXPECT_EQ(rows, families);
    EXPECT_EQ(selectedRow(chooser.lbFontname), -1);

    ASSERT_EQ(chooser.lbFontSize->count(), 15);
    for (int row = 0; row < 15; ++row)
        EXPECT_EQ(chooser.lbFontSize->item(row)->text(), QString::number(row + 6));
}

struct PreselectionCase {
    QString family;
    qint64 size;
    qint64 weight;
    int familyRow; // -1: no row
    int sizeRow;
    bool bold, italic;
    qint64 weightStored; // after OK without changes
};

TEST_F(FontChooserTest, PreselectionFromTheGivenFont) {
    const int last = static_cast<int>(families.size()) - 1;
    const PreselectionCase cases[] = {
        {families[last].toUpper(), 12, 0, last, 6, false, false, 0},
        {families[1].toLower(), 6, 3, 1, 0, true, true, 3},
        {families[0], 20, 5, 0, 14, true, false, 1},
        {families[0], 14, 2, 0, 8, false, true, 2},
        {QStringLiteral("No Such Family"), 30, 1, -1, -1, true, false, 1},
    };
    for (const PreselectionCase& c : cases) {
        SCOPED_TRACE(c.family.toStdString() + " " + std::to_string(c.size));
        dlgName& properties =
            dlgName::instanceFor(frmMain::instance().clock(), &frmMain::instance());
        const cmFont given(c.family, c.weight, c.size);
        properties.tmpFontClock = given;
        runChooser(given, dlgFont::DialogClockFont, [&](dlgFont& chooser) {
            EXPECT_EQ(selectedRow(chooser.lbFontname), c.familyRow);
            EXPECT_EQ(selectedRow(chooser.lbFontSize), c.sizeRow);
            EXPECT_EQ(chooser.btnWeight->isSelected(0), c.bold);
            EXPECT_EQ(chooser.btnWeight->isSelected(1), c.italic);
            if (c.familyRow >= 0) {
                // The family's row is scrolled to the top, as far as the list scrolls.
                const QScrollBar* bar = chooser.lbFontname->verticalScrollBar();
                EXPECT_EQ(bar->value(), std::min(c.familyRow, bar->maximum()));
            }
            click(chooser.btnOK);
        });
        // A family or size that has no row keeps the working copy's own.
        const QString family = c.familyRow >= 0 ? families[c.familyRow] : c.family;
        const qint64 size = c.sizeRow >= 0 ? c.sizeRow + 6 : c.size;
        EXPECT_EQ(properties.tmpFontClock, cmFont(family, c.weightStored, size));
    }
}

TEST_F(FontChooserTest, StyleSegmentsMakeTheWeight) {
    const std::tuple<bool, bool, qint64> cases[] = {
        {false, false, 0}, {true, false, 1}, {false, true, 2}, {true, true, 3}};
    for (const auto& [bold, italic, weight] : cases) {
        SCOPED_TRACE(weight);
        dlgName& properties =
            dlgName::instanceFor(frmMain::instance().clock(), &frmMain::instance());
        runChooser(ClockFont, dlgFont::DialogClockFont, [&](dlgFont& chooser) {
            if (bold)
                click(chooser.btnWeight->segment(0));
            if (italic)
                click(chooser.btnWeight->segment(1));
            click(chooser.btnOK);
        });
        EXPECT_EQ(properties.tmpFontClock.FontWeight, weight);
    }
}

struct TargetCase {
    qint64 target;
    int familyRow, sizeRow;
    bool clockWritten, annotationWritten;
};

TEST_F(FontChooserTest, OkWritesOnlyTheNamedTarget) {
    const TargetCase cases[] = {
        {dlgFont::DialogClockFont, 1, 14, true, false},
        {dlgFont::DialogAnnotationFont, 0, 0, false, true},
        // The Preferences window's codes have no window here: nothing of this dialog changes.
        {dlgFont::DefaultClockFont, 1, 3, false, false},
    };
    for (const TargetCase& c : cases) {
        SCOPED_TRACE(c.target);
        dlgName& properties =
            dlgName::instanceFor(frmMain::instance().clock(), &frmMain::instance());
        const QString clockLabel = properties.lblClockFont->text();
        const QString annotationLabel = properties.lblAnnotationFont->text();

        runChooser(ClockFont, c.target, [&](dlgFont& chooser) {
            chooser.lbFontname->setCurrentRow(c.familyRow);
            chooser.lbFontSize->setCurrentRow(c.sizeRow);
            click(chooser.btnWeight->segment(1));
            click(chooser.btnOK);
        });

        const cmFont chosen(families[c.familyRow], 2, c.sizeRow + 6);
        const QString chosenLabel = families[c.familyRow] + " : " + QString::number(c.sizeRow + 6);
        EXPECT_EQ(properties.tmpFontClock, c.clockWritten ? chosen : ClockFont);
        EXPECT_EQ(properties.lblClockFont->text(), c.clockWritten ? chosenLabel : clockLabel);
        EXPECT_EQ(properties.tmpFontAnnotation, c.annotationWritten ? chosen : AnnotationFont);
        EXPECT_EQ(properties.lblAnnotationFont->text(),
                  c.annotationWritten ? chosenLabel : annotationLabel);
        // Only the text changes now; the dialog draws the label in its font when it is active.
        EXPECT_EQ(frmMain::instance().clock().fntClock(), ClockFont);
        delete &properties;
    }
}

TEST_F(FontChooserTest, CancelAndCloseBoxWriteNothing) {
    const std::function<void(dlgFont&)> closes[] = {
        [](dlgFont& d) { click(d.btnCancel); },
        [](dlgFont& d) { QTest::keyClick(&d, Qt::Key_Escape); },
        [](dlgFont& d) { d.close(); },
    };
    for (const auto& close : closes) {
        dlgName& properties =
            dlgName::instanceFor(frmMain::instance().clock(), &frmMain::instance());
        const QString label = properties.lblClockFont->text();
        const bool stayedOpen = runChooser(ClockFont, dlgFont::DialogClockFont, [&](dlgFont& d) {
            d.lbFontname->setCurrentRow(1);
            d.lbFontSize->setCurrentRow(14);
            click(d.btnWeight->segment(0));
            click(d.btnWeight->segment(1));
            close(d);
        });
        EXPECT_FALSE(stayedOpen);
        EXPECT_EQ(properties.tmpFontClock, ClockFont);
        EXPECT_EQ(properties.lblClockFont->text(), label);
    }
}

TEST_F(FontChooserTest, EachShowingStartsFresh) {
    dlgName::instanceFor(frmMain::instance().clock(), &frmMain::instance());
    runChooser(ClockFont, dlgFont::DialogClockFont, [](dlgFont& chooser) {
        click(chooser.btnWeight->segment(0));
        click(chooser.btnCancel);
    });
    runChooser(ClockFont, dlgFont::DialogClockFont, [](dlgFont& chooser) {
        EXPECT_FALSE(chooser.btnWeight->isSelected(0));
        EXPECT_EQ(chooser.lbFontname->count(), QFontDatabase::families().size());
        click(chooser.btnCancel);
    });
}

TEST_F(FontChooserTest, LabelTextForms) {
    const cmFont arial(QStringLiteral("Arial"), 3, 12);
    EXPECT_EQ(FontLabel::colonText(arial), "Arial : 12");
    EXPECT_EQ(FontLabel::pointsText(arial), "Arial - 12pt");
    const QFont shown = FontLabel::displayFont(arial);
    EXPECT_EQ(shown.family(), "Arial");
    EXPECT_EQ(shown.pointSize(), 12);
    EXPECT_TRUE(shown.bold());
    EXPECT_TRUE(shown.italic());
}

} // namespace
