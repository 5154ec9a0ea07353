// The font chooser, shown modally and driven as a user would: handed a font, it hands back the
// font chosen with OK.
#include "app/frmMain.h"
#include "document/InstalledFonts.h"
#include "settings/dlgFont.h"
#include "settings/dlgName.h"
#include "support/ClockEdits.h"
#include "support/FakeUiServices.h"
#include "ui-kit/SegmentedControl.h"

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
#include <optional>

namespace {

// The arguments are family, weight and point size, in that order. Weight 0 is neither bold nor
// italic, so the style buttons start unpressed for this font.
const cmFont ClockFont(QStringLiteral("Arial"), 0, 12);
const cmFont AnnotationFont(QStringLiteral("Arial"), 0, 10);

// Every test shares the one main window and its clock, so SetUp puts known fonts into that clock
// and TearDown removes any dialog a test left standing. Tests that show the chooser go through
// runChooser.
class FontChooserTest : public testing::Test {
protected:
    void SetUp() override {
        ClockEdits::changeProperties(frmMain::instance().clock(), [](ClockState::Properties& p) {
            p.clockFont = ClockFont;
            p.annotationFont = AnnotationFont;
        });
        families = InstalledFonts::families();
        // The tests use rows 0 and 1 by number. A fatal failure here keeps the test body from
        // running and reading past the end of the list.
        ASSERT_GE(families.size(), 2);
    }
    void TearDown() override {
        // A chooser that is never run modally, as in DesignAndLists, does not destroy itself. Left
        // alive, it would still be there when the next test asks for its own.
        if (dlgFont::exists())
            delete &dlgFont::instance();
        if (dlgName::exists())
            delete &dlgName::instance();
    }

    // Hands the chooser a font as its callers do, then runs `act` while it is the active modal
    // window. Returns the font it handed back, none when it handed back nothing; `stayedOpen`
    // tells whether it was still open after `act` (it is then closed as by Cancel).
    static std::optional<cmFont> runChooser(const cmFont& font,
                                            const std::function<void(dlgFont&)>& act,
                                            bool* stayedOpen = nullptr) {
        dlgFont& chooser = dlgFont::instanceFor(font, &frmMain::instance());
        EXPECT_EQ(chooser.fntChoose(), font);
        std::optional<cmFont> chosen;
        // The slot writes to locals of this call, which is sound because the connection ends with
        // the chooser, and the chooser is gone before this function returns.
        QObject::connect(&chooser, &dlgFont::fontChosen, [&](const cmFont& handedBack) {
            EXPECT_TRUE(chooser.isVisible()) << "handed back before the chooser closes";
            EXPECT_FALSE(chosen.has_value()) << "handed back once";
            chosen = handedBack;
        });
        bool open = false;
        // exec() blocks, so the work is queued first and runs from the chooser's own event loop
        // once that has started. Queued after exec(), it would come too late.
        QTimer::singleShot(0, [&] {
            EXPECT_EQ(QApplication::activeModalWidget(), &chooser);
            EXPECT_TRUE(QTest::qWaitForWindowActive(&chooser));
            act(chooser);
            // The action may already have closed and destroyed the chooser, so exists() has to be
            // asked before the reference is used.
            if (dlgFont::exists() && chooser.isVisible()) {
                open = true;
                // Without this, exec() would not return after an action that leaves the chooser
                // open, and the test would hang.
                chooser.done(QDialog::Rejected);
            }
        });
        chooser.exec();
        // From here on the reference dangles, so only the static exists() may be asked.
        EXPECT_FALSE(dlgFont::exists()) << "a closed chooser is destroyed";
        if (stayedOpen)
            *stayedOpen = open;
        return chosen;
    }

    // Goes by the selection and not by the current row, since a list can have a current row with
    // nothing selected. The result is -1 when nothing is selected, the same value the case tables
    // use for no row.
    static int selectedRow(const QListWidget* list) {
        const auto selected = list->selectedItems();
        return selected.isEmpty() ? -1 : list->row(selected.constFirst());
    }

    static void click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

    // An index into this list is also a row of the chooser's family list, which DesignAndLists
    // checks and the other tests rely on.
    QStringList families;
    FakeUiServices ui;
};

TEST_F(FontChooserTest, DesignAndLists) {
    // The chooser is built but not shown, so this sees its state before any preselection. TearDown
    // deletes it.
    dlgFont& chooser = dlgFont::instanceFor(ClockFont, &frmMain::instance());
    EXPECT_EQ(chooser.windowTitle(), "Select a Font");
    EXPECT_EQ(chooser.size(), QSize(403, 392));
    EXPECT_EQ(chooser.parentWidget(), &frmMain::instance());
    EXPECT_EQ(chooser.btnOK->objectName(), "btnOK");
    EXPECT_EQ(chooser.btnOK->text(), "&OK");
    EXPECT_TRUE(chooser.btnOK->isDefault());
    EXPECT_EQ(chooser.btnCancel->objectName(), "btnCancel");
    EXPECT_EQ(chooser.btnCancel->text(), "&Cancel");
    EXPECT_EQ(chooser.btnWeight->segment(0)->text(), "Bold");
    EXPECT_EQ(chooser.btnWeight->segment(1)->text(), "Italic");
    EXPECT_EQ(chooser.btnWeight->selectedIndex(), -1);

    // Every installed family once, in the font database's order, none selected yet.
    QStringList rows;
    for (int i = 0; i < chooser.lbFontname->count(); ++i)
        rows.append(chooser.lbFontname->item(i)->text());
    EXPECT_EQ(rows, families);
    EXPECT_EQ(selectedRow(chooser.lbFontname), -1);

    // Fatal, because item() gives null for a missing row and the loop dereferences it. The rows
    // hold the sizes 6 to 20: row 0 reads 6 and row 14 reads 20.
    ASSERT_EQ(chooser.lbFontSize->count(), 15);
    for (int row = 0; row < 15; ++row)
        EXPECT_EQ(chooser.lbFontSize->item(row)->text(), QString::number(row + 6));
}

// One handed font, the rows and buttons it should bring up, and the weight that OK should give
// back.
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
    // Families match whatever their case, and a size sits at row size - 6, so 12 is row 6 and 20
    // is row 14. Weight 5 shows as Bold alone and comes back as 1, since the two buttons can only
    // make 0 to 3. The last case has neither a family row nor a size row, so both lists stay
    // unselected.
    const PreselectionCase cases[] = {
        {families[last].toUpper(), 12, 0, last, 6, false, false, 0},
        {families[1].toLower(), 6, 3, 1, 0, true, true, 3},
        {families[0], 20, 5, 0, 14, true, false, 1},
        {families[0], 14, 2, 0, 8, false, true, 2},
        {QStringLiteral("No Such Family"), 30, 1, -1, -1, true, false, 1},
    };
    for (const PreselectionCase& c : cases) {
        SCOPED_TRACE(c.family.toStdString() + " " + std::to_string(c.size));
        const cmFont given(c.family, c.weight, c.size);
        const std::optional<cmFont> chosen = runChooser(given, [&](dlgFont& chooser) {
            EXPECT_EQ(selectedRow(chooser.lbFontname), c.familyRow);
            EXPECT_EQ(selectedRow(chooser.lbFontSize), c.sizeRow);
            EXPECT_EQ(chooser.btnWeight->isSelected(0), c.bold);
            EXPECT_EQ(chooser.btnWeight->isSelected(1), c.italic);
            if (c.familyRow >= 0) {
                // The family's row is scrolled to the top, as far as the list scrolls.
                const QScrollBar* bar = chooser.lbFontname->verticalScrollBar();
                // The bar counts rows here. Rows near the end cannot reach the top: with a maximum
                // of 40, row 49 leaves the bar at 40.
                EXPECT_EQ(bar->value(), std::min(c.familyRow, bar->maximum()));
            }
            click(chooser.btnOK);
        });
        // A family or size that has no row keeps the handed font's own.
        const QString family = c.familyRow >= 0 ? families[c.familyRow] : c.family;
        const qint64 size = c.sizeRow >= 0 ? c.sizeRow + 6 : c.size;
        // An empty optional is unequal to every font, so this also fails when nothing was handed
        // back.
        EXPECT_EQ(chosen, cmFont(family, c.weightStored, size));
    }
}

TEST_F(FontChooserTest, StyleSegmentsMakeTheWeight) {
    // Bold adds 1 and Italic adds 2, so both together make 3.
    const std::tuple<bool, bool, qint64> cases[] = {
        {false, false, 0}, {true, false, 1}, {false, true, 2}, {true, true, 3}};
    for (const auto& [bold, italic, weight] : cases) {
        SCOPED_TRACE(weight);
        const std::optional<cmFont> chosen = runChooser(ClockFont, [&](dlgFont& chooser) {
            // The handed font has weight 0, so one click presses a segment. The segments switch
            // independently: clicking Italic leaves Bold pressed.
            if (bold)
                click(chooser.btnWeight->segment(0));
            if (italic)
                click(chooser.btnWeight->segment(1));
            click(chooser.btnOK);
        });
        ASSERT_TRUE(chosen.has_value());
        EXPECT_EQ(chosen->FontWeight, weight);
    }
}

struct ChoiceCase {
    int familyRow, sizeRow;
};

TEST_F(FontChooserTest, OkHandsBackTheChoiceAndChangesNothingElse) {
    // Family rows stay at 0 and 1, which SetUp guarantees. The size rows 14, 0 and 3 stand for 20,
    // 6 and 9 points.
    const ChoiceCase cases[] = {{1, 14}, {0, 0}, {1, 3}};
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.familyRow << "/" << c.sizeRow);
        // A Clock Properties dialog is open with its working copies and labels.
        dlgName& properties =
            dlgName::instanceFor(frmMain::instance().clock(), false, &frmMain::instance());
        const QString clockLabel = properties.lblClockFont->text();
        const QString annotationLabel = properties.lblAnnotationFont->text();
        const ClockState& clock = frmMain::instance().clock();
        // A copy, while the clock above is a reference, so the comparison after the chooser closes
        // sets the old value against the live one.
        const cmFont defaultClock = clock.fntDefaultClock();

        const std::optional<cmFont> chosen = runChooser(ClockFont, [&](dlgFont& chooser) {
            chooser.lbFontname->setCurrentRow(c.familyRow);
            chooser.lbFontSize->setCurrentRow(c.sizeRow);
            // Starting from weight 0, pressing only Italic gives the 2 expected below.
            click(chooser.btnWeight->segment(1));
            click(chooser.btnOK);
        });

        EXPECT_EQ(chosen, cmFont(families[c.familyRow], 2, c.sizeRow + 6));
        // What to do with the choice is the caller's: nothing else changed.
        EXPECT_EQ(properties.tmpFontClock, ClockFont);
        EXPECT_EQ(properties.lblClockFont->text(), clockLabel);
        EXPECT_EQ(properties.tmpFontAnnotation, AnnotationFont);
        EXPECT_EQ(properties.lblAnnotationFont->text(), annotationLabel);
        EXPECT_EQ(clock.fntClock(), ClockFont);
        EXPECT_EQ(clock.fntDefaultClock(), defaultClock);
        // Each round needs a dialog built afresh, and this one is never run modally, so it has to
        // be deleted by hand.
        delete &properties;
    }
}

TEST_F(FontChooserTest, CancelAndCloseBoxHandBackNothing) {
    const std::function<void(dlgFont&)> closes[] = {
        [](dlgFont& d) { click(d.btnCancel); },
        [](dlgFont& d) { QTest::keyClick(&d, Qt::Key_Escape); },
        [](dlgFont& d) { d.close(); },
    };
    for (const auto& close : closes) {
        // Starts as true so that the check below passes only if runChooser really reported the
        // chooser closed.
        bool stayedOpen = true;
        const std::optional<cmFont> chosen = runChooser(
            ClockFont,
            [&](dlgFont& d) {
                // Every part of the font is changed before closing, so nothing being handed back
                // cannot be put down to nothing having been chosen.
                d.lbFontname->setCurrentRow(1);
                d.lbFontSize->setCurrentRow(14);
                click(d.btnWeight->segment(0));
                click(d.btnWeight->segment(1));
                close(d);
            },
            &stayedOpen);
        EXPECT_FALSE(stayedOpen);
        EXPECT_FALSE(chosen.has_value());
    }
}

TEST_F(FontChooserTest, EachShowingStartsFresh) {
    runChooser(ClockFont, [](dlgFont& chooser) {
        click(chooser.btnWeight->segment(0));
        click(chooser.btnCancel);
    });
    // The second chooser is a new object, since runChooser has checked that the first was
    // destroyed. The Bold press must not carry over, and the family list must be filled once, not
    // added to.
    runChooser(ClockFont, [](dlgFont& chooser) {
        EXPECT_FALSE(chooser.btnWeight->isSelected(0));
        EXPECT_EQ(chooser.lbFontname->count(), InstalledFonts::families().size());
        click(chooser.btnCancel);
    });
}

// Debian's fonts-urw-base35 installs C059 from two foundries, which the font database lists as
// "C059 [UKWN]" and "C059 [urw]": the chooser lists and hands back the family, "C059", and
// preselects it for a font kept with a foundry.
TEST_F(FontChooserTest, AFamilyOfTwoFoundriesIsOneRowByItsPlainName) {
    // Fails outright on a machine without both foundries, because the rest would prove nothing
    // there.
    const QStringList database = QFontDatabase::families();
    ASSERT_TRUE(database.contains("C059 [urw]") && database.contains("C059 [UKWN]"))
        << "needs C059 from two foundries (fonts-urw-base35)";
    for (const char* handedName : {"C059 [urw]", "C059"}) {
        SCOPED_TRACE(handedName);
        const std::optional<cmFont> chosen =
            runChooser(cmFont(QString::fromLatin1(handedName), 0, 12), [](dlgFont& chooser) {
                QStringList rows;
                for (int i = 0; i < chooser.lbFontname->count(); ++i)
                    rows.append(chooser.lbFontname->item(i)->text());
                // The filter keeps each row that contains the text, so a leftover row such as
                // "C059 [urw]" would show up here beside the plain one.
                EXPECT_EQ(rows.filter(QStringLiteral("C059")), QStringList{"C059"});
                EXPECT_EQ(selectedRow(chooser.lbFontname), rows.indexOf(QStringLiteral("C059")));
                click(chooser.btnOK);
            });
        ASSERT_TRUE(chosen.has_value());
        EXPECT_EQ(chosen->FontName(), "C059");
    }
}

TEST_F(FontChooserTest, LabelTextForms) {
    const cmFont arial(QStringLiteral("Arial"), 3, 12);
    // The Clock Properties dialog shows both forms: the one with points when it opens, and the one
    // with a colon after a font has been chosen.
    EXPECT_EQ(FontLabel::colonText(arial), "Arial : 12");
    EXPECT_EQ(FontLabel::pointsText(arial), "Arial - 12pt");
    const QFont shown = FontLabel::displayFont(arial);
    EXPECT_EQ(shown.family(), "Arial");
    EXPECT_EQ(shown.pointSize(), 12);
    EXPECT_TRUE(shown.bold());
    EXPECT_TRUE(shown.italic());
}

} // namespace
