// The Clock Properties dialog, driven as a user would while it runs modally.
#include "app/frmMain.h"
#include "document/ClockLengthCheck.h"
#include "document/InstalledFonts.h"
#include "preferences/Preferences.h"
#include "settings/dlgFont.h"
#include "settings/dlgName.h"
#include "support/FakeUiServices.h"
#include "support/QtPrinters.h"
#include "support/TextInSight.h"
#include "support/WaitFor.h"
#include "ui-kit/SegmentedControl.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

namespace {

// The two fonts differ only in size, 12 against 10, so a clock font and an annotation font that
// got swapped would be noticed.
const cmFont ClockFont(QStringLiteral("Arial"), 0, 12);
const cmFont AnnotationFont(QStringLiteral("Arial"), 0, 10);

// A test opens a clock with openClock, edits it in the dialog through runDialog, then reads the
// result back from clock(). The clock and the preferences are shared by the whole program, so both
// are set anew around each test.
class ClockPropertiesTest : public testing::Test {
protected:
    // Must stay callable more than once: tests that loop over cases call it themselves to begin
    // each round from a clean clock. It does not clear the messages recorded in ui.
    void SetUp() override {
        Preferences::resetToInitial();
        openClock();
    }
    void TearDown() override {
        if (dlgFont::exists())
            delete &dlgFont::instance();
        if (dlgName::exists())
            delete &dlgName::instance();
        // Tests switch preferences such as over-scheduling, and these are static, so they would
        // otherwise carry over into later tests.
        Preferences::resetToInitial();
    }

    static ClockState& clock() { return frmMain::instance().clock(); }

    // A clean clock named Morning, without a document file, as a document with these values
    // opens it; `segments` last so many seconds in all.
    static void openClock(const std::function<void(ClockDocument&)>& more = {},
                          double segments = 0.0) {
        // Fields not named here keep the document's defaults, which the tests rely on: a length of
        // 3600 seconds and orientation 0.
        ClockDocument document{.name = QStringLiteral("Morning"),
                               .clockFont = ClockFont,
                               .annotationFont = AnnotationFont};
        // A single row carries the whole duration, so 2000.0 gives a running time of 2000 seconds.
        // With 0 the clock has no rows at all.
        if (segments > 0.0) {
            SegmentRow row;
            row.setDocumentDuration(segments);
            document.rows = {row};
        }
        // Runs last, so that a test can override any value set above, the rows included.
        if (more)
            more(document);
        clock().takeDocument(std::move(document));
    }

    // Shows the dialog through its entry point and runs `act` once it is the active modal
    // window; `confirmed` is what the entry point reports. Returns whether the dialog was
    // still open after `act` (it is then closed without running either button).
    bool runDialog(const std::function<void(dlgName&)>& act) {
        bool stayedOpen = false;
        // ShowModal blocks until the dialog closes, so the work is queued beforehand and runs from
        // the dialog's event loop. The dialog does not exist before that, which is why it is
        // fetched inside the timer.
        QTimer::singleShot(0, [&] {
            dlgName& dialog = dlgName::instance();
            EXPECT_EQ(QApplication::activeModalWidget(), &dialog);
            EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
            act(dialog);
            // The action may have closed and destroyed the dialog, so it is looked up again and
            // the reference above is not touched.
            if (dlgName::exists() && dlgName::instance().isVisible()) {
                stayedOpen = true;
                // Lets ShowModal return when the action left the dialog open, as after a refused
                // OK. Otherwise the test would hang.
                dlgName::instance().done(QDialog::Rejected);
            }
        });
        // A test that needs over-scheduling has to set the flag before calling runDialog, since it
        // is passed on here.
        confirmed = dlgName::ShowModal(clock(), overScheduling, &frmMain::instance());
        EXPECT_FALSE(dlgName::exists()) << "a closed dialog is destroyed";
        return stayedOpen;
    }

    // The field is emptied by a key press first, because typing an empty name sends no keys and
    // would leave the old one standing. Real key presses also keep the typed name under the
    // field's limit of 30 characters.
    static void typeName(dlgName& dialog, const QString& name) {
        dialog.edClockName->selectAll();
        QTest::keyClick(dialog.edClockName, Qt::Key_Backspace);
        QTest::keyClicks(dialog.edClockName, name);
    }

    static void click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

    // Records the messages the program would show, so that a refusal can be checked without a box
    // on screen. Tests that loop clear the list themselves before counting. The onMessage hook
    // lets a test put up the real box.
    FakeUiServices ui;
    bool overScheduling = false; // what runDialog hands the dialog
    bool confirmed = false;
};

TEST_F(ClockPropertiesTest, DesignOfTheDialog) {
    // Built without being shown. The font labels checked at the end are therefore filled on
    // construction, not on activation.
    dlgName& dialog = dlgName::instanceFor(clock(), false, &frmMain::instance());
    EXPECT_EQ(dialog.windowTitle(), "Clock Properties");
    EXPECT_EQ(dialog.size(), QSize(438, 216));
    EXPECT_EQ(dialog.btnOK->objectName(), "btnOK");
    EXPECT_EQ(dialog.btnOK->text(), "&O.K.");
    EXPECT_TRUE(dialog.btnOK->isDefault());
    EXPECT_EQ(dialog.btnCancel->objectName(), "btnCancel");
    EXPECT_EQ(dialog.btnCancel->text(), "&Cancel");
    EXPECT_EQ(dialog.edClockName->maxLength(), 30);
    // The rows are not sorted by length, so the other tests pick them by dlgName's row names and
    // not by position.
    const QStringList lengths{"60 Minutes", "30 Minutes", "120 Minutes (2 Hours)"};
    ASSERT_EQ(dialog.cboClock->count(), 3);
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(dialog.cboClock->itemText(row), lengths[row]);
    EXPECT_EQ(dialog.btnClockOrientation->segment(0)->text(), "Portrait");
    EXPECT_EQ(dialog.btnClockOrientation->segment(1)->text(), "Landscape");
    // Looks each widget up by its object name, so a renamed or missing child is reported by that
    // name.
    for (const char* name : {"Label1", "edClockName", "Label2", "cboClock", "Label3", "Label4",
                             "Label5", "btnClockFont", "lblClockFont", "btnAnnotationFont",
                             "lblAnnotationFont", "btnClockOrientation"})
        EXPECT_NE(dialog.findChild<QWidget*>(QLatin1String(name)), nullptr) << name;
    EXPECT_EQ(dialog.lblClockFont->text(), "Arial - 12pt");
    EXPECT_EQ(dialog.lblAnnotationFont->text(), "Arial - 10pt");
}

TEST_F(ClockPropertiesTest, BlankNameIsRefusedAndNothingIsWritten) {
    const bool stayedOpen = runDialog([&](dlgName& dialog) {
        typeName(dialog, QString());
        // The length is changed as well, so that finding 3600 afterwards shows that a refused name
        // holds back the rest of the edit too.
        dialog.cboClock->setCurrentIndex(dlgName::Row120Minutes);
        click(dialog.btnOK);
    });
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(ui.messageTexts(), QStringList{"Clockname cannot be blank"});
    EXPECT_EQ(clock().szClockName(), "Morning");
    EXPECT_EQ(clock().iClock(), 3600);
    EXPECT_FALSE(clock().isDirty());
    // A changed clock adds ":*" to this title, so the bare text is a second sign that the clock is
    // still clean.
    EXPECT_EQ(clock().title(), "Quarnix");
}

TEST_F(ClockPropertiesTest, NameOfSpacesIsAccepted) {
    runDialog([&](dlgName& dialog) {
        // Only an empty name counts as blank. Spaces are neither refused nor trimmed away.
        typeName(dialog, QStringLiteral("   "));
        click(dialog.btnOK);
    });
    EXPECT_TRUE(ui.messages.isEmpty());
    EXPECT_EQ(clock().szClockName(), "   ");
}

// A row to pick against a given running time, and the outcome. In refused cases length and
// remaining are not looked at, so they are simply 0.
struct LengthCase {
    int row;
    double runningTime;
    bool overScheduling;
    const char* refusal; // nullptr when accepted
    qint64 length;
    // The picked length less the running time, negative when the segments run over.
    double remaining;
};

TEST_F(ClockPropertiesTest, LengthsAgainstTheRunningTime) {
    const char* over30 = "Existing clock already exceeds 30 minutes, either delete some entries "
                         "or start a new clock";
    const char* over60 = "Existing clock already exceeds 60 minutes, either allow over "
                         "scheduling in preferences, delete some entries or start a new clock";
    // A running time equal to the length still fits: 1800.0 passes for 30 minutes and 1800.5 does
    // not, whether or not over-scheduling is allowed. For 60 minutes the flag decides: 4000
    // seconds are refused without it, and with it leave 3600 - 4000 = -400. The 120-minute row
    // accepts even 8000 seconds with the flag off, leaving -800.
    const LengthCase cases[] = {
        {dlgName::Row30Minutes, 1800.0, false, nullptr, 1800, 0.0},
        {dlgName::Row30Minutes, 1800.5, false, over30, 0, 0},
        {dlgName::Row30Minutes, 1800.5, true, over30, 0, 0},
        {dlgName::Row60Minutes, 3600.0, false, nullptr, 3600, 0.0},
        {dlgName::Row60Minutes, 4000.0, false, over60, 0, 0},
        {dlgName::Row60Minutes, 4000.0, true, nullptr, 3600, -400.0},
        {dlgName::Row120Minutes, 4000.0, false, nullptr, 7200, 3200.0},
        {dlgName::Row120Minutes, 8000.0, false, nullptr, 7200, -800.0},
    };
    for (const LengthCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.row << ", running " << c.runningTime
                                        << ", over-scheduling " << c.overScheduling);
        // Resets the preferences and the clock for this round. The messages have to be cleared
        // separately, or a refusal from an earlier round would be counted again.
        SetUp();
        ui.messages.clear();
        // The clock starts at 120 minutes, so a 30 or 60 minute pick is a real change and a
        // refusal shows as the length staying at 7200.
        openClock([](ClockDocument& d) { d.length = 7200; }, c.runningTime);
        overScheduling = c.overScheduling;

        const bool stayedOpen = runDialog([&](dlgName& dialog) {
            typeName(dialog, QStringLiteral("Evening"));
            dialog.cboClock->setCurrentIndex(c.row);
            click(dialog.btnOK);
        });

        // A refused length keeps no part of the edit, the name included.
        EXPECT_EQ(clock().szClockName(), c.refusal ? "Morning" : "Evening");
        EXPECT_EQ(stayedOpen, c.refusal != nullptr);
        if (c.refusal) {
            EXPECT_EQ(ui.messageTexts(), QStringList{QString::fromUtf8(c.refusal)});
            EXPECT_EQ(clock().iClock(), 7200);
            // After a refusal the remaining time still follows from the old length: with 4000
            // seconds running, 7200 - 4000 = 3200.
            EXPECT_EQ(clock().iRemainingTime(), 7200.0 - c.runningTime);
        } else {
            EXPECT_TRUE(ui.messages.isEmpty());
            EXPECT_EQ(clock().iClock(), c.length);
            EXPECT_EQ(clock().iRemainingTime(), c.remaining);
            EXPECT_TRUE(confirmed);
        }
        // The running time comes from the segments, so neither outcome may move it.
        EXPECT_EQ(clock().iRunningTime(), c.runningTime);
    }
}

TEST_F(ClockPropertiesTest, CancelAfterRefusedLengthLeavesTheClockAsItWas) {
    // 2000 seconds are more than the 1800 of the 30-minute row, so picking that row makes OK
    // refuse.
    openClock({}, 2000.0);
    runDialog([&](dlgName& dialog) {
        typeName(dialog, QStringLiteral("Evening"));
        dialog.cboClock->setCurrentIndex(dlgName::Row30Minutes);
        dialog.btnClockOrientation->setSelected(1, true);
        // Writes the working copy directly, which is what a choice in the font chooser ends up
        // changing, without having to open the chooser.
        dialog.tmpFontClock = cmFont(QStringLiteral("Nimbus Sans"), 3, 18);
        click(dialog.btnOK);
        // The refused OK must leave the dialog up, or there would be no Cancel to click next.
        EXPECT_TRUE(dialog.isVisible());
        click(dialog.btnCancel);
    });
    EXPECT_FALSE(confirmed);
    EXPECT_EQ(clock().szClockName(), "Morning");
    EXPECT_EQ(clock().iClock(), 3600);
    EXPECT_EQ(clock().iClockOrientation(), 0);
    EXPECT_EQ(clock().fntClock(), ClockFont);
    EXPECT_FALSE(clock().isDirty());
    EXPECT_EQ(clock().title(), "Quarnix");
}

// The length is the only edit here, so a dirty mark could come from nothing but the refused length
// itself.
TEST_F(ClockPropertiesTest, RefusedLengthWithoutRenameLeavesTheClockClean) {
    openClock({}, 2000.0);
    runDialog([&](dlgName& dialog) {
        dialog.cboClock->setCurrentIndex(dlgName::Row30Minutes);
        click(dialog.btnOK);
        click(dialog.btnCancel);
    });
    EXPECT_FALSE(clock().isDirty());
    EXPECT_EQ(clock().title(), "Quarnix");
}

TEST_F(ClockPropertiesTest, OkCopiesFontsAndOrientationAndMarksTheClock) {
    const cmFont chosenClock(QStringLiteral("Nimbus Sans"), 3, 18);
    const cmFont chosenAnnotation(QStringLiteral("DejaVu Serif"), 2, 9);
    runDialog([&](dlgName& dialog) {
        dialog.tmpFontClock = chosenClock;
        dialog.tmpFontAnnotation = chosenAnnotation;
        click(dialog.btnClockOrientation->segment(1));
        click(dialog.btnOK);
    });
    EXPECT_EQ(clock().fntClock(), chosenClock);
    EXPECT_EQ(clock().fntAnnotation(), chosenAnnotation);
    EXPECT_EQ(clock().iClockOrientation(), 1);
    // The orientation belongs to the clock. Choosing Landscape for it must not change the
    // preference.
    EXPECT_EQ(Preferences::iOrientation, 0);
    EXPECT_TRUE(clock().isDirty());
    EXPECT_EQ(clock().title(), "Quarnix:*");
    // The main window's title follows the clock's title, mark included.
    EXPECT_EQ(frmMain::instance().windowTitle(), "Quarnix:*");

    // A second OK without changes does not mark the title twice.
    runDialog([&](dlgName& dialog) { click(dialog.btnOK); });
    EXPECT_EQ(clock().title(), "Quarnix:*");
    // The next dialog starts from the clock's stored fonts and orientation.
    EXPECT_FALSE(dlgName::exists());
    // This dialog is built but not run, so it stays alive until TearDown deletes it.
    dlgName& fresh = dlgName::instanceFor(clock(), false, &frmMain::instance());
    EXPECT_EQ(fresh.tmpFontClock, chosenClock);
    EXPECT_TRUE(fresh.btnClockOrientation->isSelected(1));
}

// Each way of closing is tried with an edit pending, so the clock shows whether the edit was
// written or dropped.
TEST_F(ClockPropertiesTest, WaysOfClosingAndWhatTheEntryPointReports) {
    struct CloseCase {
        const char* name;
        std::function<void(dlgName&)> close;
        bool canceled;
    };
    const CloseCase cases[] = {
        {"OK", [](dlgName& d) { click(d.btnOK); }, false},
        {"Cancel", [](dlgName& d) { click(d.btnCancel); }, true},
        {"Escape", [](dlgName& d) { QTest::keyClick(&d, Qt::Key_Escape); }, true},
        // The close box dismisses the dialog as Cancel does, so New does not go on.
        {"close box", [](dlgName& d) { d.close(); }, true},
    };
    for (const CloseCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The OK round leaves the clock changed and dirty. Without a fresh clock the Cancel round
        // would find that font and mark still there.
        SetUp();
        const bool stayedOpen = runDialog([&](dlgName& dialog) {
            dialog.tmpFontAnnotation = cmFont(QStringLiteral("Nimbus Sans"), 1, 20);
            c.close(dialog);
        });
        EXPECT_FALSE(stayedOpen);
        EXPECT_EQ(confirmed, !c.canceled);
        // The clock still has its old font exactly when the round was a cancelling one, so one
        // comparison covers both outcomes.
        EXPECT_EQ(clock().fntAnnotation() == AnnotationFont, c.canceled);
        EXPECT_EQ(clock().isDirty(), !c.canceled);
    }
}

TEST_F(ClockPropertiesTest, ActivationShowsNameAndLength) {
    // 2400 seconds match none of the three rows, and the dialog then shows the 60-minute one.
    const std::pair<qint64, int> cases[] = {{7200, dlgName::Row120Minutes},
                                            {1800, dlgName::Row30Minutes},
                                            {3600, dlgName::Row60Minutes},
                                            {2400, dlgName::Row60Minutes}};
    for (const auto& [length, row] : cases) {
        SCOPED_TRACE(length);
        openClock([length](ClockDocument& d) { d.length = length; });
        runDialog([&](dlgName& dialog) {
            EXPECT_EQ(dialog.edClockName->text(), "Morning");
            EXPECT_EQ(dialog.cboClock->currentIndex(), row);
            click(dialog.btnCancel);
        });
    }
}

TEST_F(ClockPropertiesTest, StoredNameLongerThanTheKeyboardLimitIsShownWhole) {
    // Ten characters over the field's limit of 30. OK must write back all 40, or merely opening
    // and confirming the dialog would shorten a stored name.
    const QString longName(40, QLatin1Char('x'));
    openClock([&](ClockDocument& d) { d.name = longName; });
    runDialog([&](dlgName& dialog) {
        EXPECT_EQ(dialog.edClockName->text(), longName);
        click(dialog.btnOK);
    });
    EXPECT_EQ(clock().szClockName(), longName);
}

// A stored name longer than the field shows how it begins, selected whole as the dialog opens,
// so that typing still replaces it.
TEST_F(ClockPropertiesTest, ALongNameShowsItsBeginning) {
    // 9 + 20 * 7 = 149 characters, far more than the field can show at once.
    const QString longName = QStringLiteral("Beginning") + QStringLiteral(" and on").repeated(20);
    openClock([&](ClockDocument& d) { d.name = longName; });
    runDialog([&](dlgName& dialog) {
        // A fatal failure only leaves this lambda. runDialog then still closes the dialog, so the
        // test ends normally.
        ASSERT_TRUE(dialog.edClockName->hasFocus());
        EXPECT_TRUE(TextInSight::showsItsBeginning(dialog.edClockName));
        // Selecting the whole text normally puts the cursor at its end and scrolls there, so a
        // full selection with the beginning in sight has to be checked as a pair.
        EXPECT_EQ(dialog.edClockName->selectedText(), longName);
        click(dialog.btnCancel);
    });
}

// A window manager may show the dialog before it hands it the keyboard, or never hand it: a
// long stored name shows its beginning from the field's first paint, not only once the field
// has the keyboard.
TEST_F(ClockPropertiesTest, ALongNameShowsItsBeginningFromTheFirstPaint) {
    // Looks at the field just before it handles its first paint and keeps that one result. Later
    // paints are ignored, since by then the field might have been scrolled into place.
    struct FirstPaint : QObject {
        std::optional<testing::AssertionResult> beginning;
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() == QEvent::Paint && !beginning)
                beginning = TextInSight::showsItsBeginning(static_cast<QLineEdit*>(watched));
            // Lets the event through, so the field still paints itself.
            return false;
        }
    };
    const QString longName = QStringLiteral("Beginning") + QStringLiteral(" and on").repeated(20);
    openClock([&](ClockDocument& d) { d.name = longName; });
    dlgName& dialog = dlgName::instanceFor(clock(), false, &frmMain::instance());
    // Goes out of scope before TearDown deletes the dialog. Qt drops a destroyed filter from the
    // objects it watches, so the field is not left with a dangling one.
    FirstPaint firstPaint;
    dialog.edClockName->installEventFilter(&firstPaint);
    // Has to be set before show(). It stands in for a window manager that shows the dialog without
    // giving it the keyboard.
    dialog.setAttribute(Qt::WA_ShowWithoutActivating);
    // Shown without a modal loop, so the test itself has to keep events running until the paint
    // arrives, which waitFor does.
    dialog.show();
    ASSERT_TRUE(
        waitFor("the name's first paint", [&] { return firstPaint.beginning.has_value(); }));
    EXPECT_TRUE(*firstPaint.beginning);
}

TEST_F(ClockPropertiesTest, OrientationOutsidePortraitAndLandscapeShowsPortrait) {
    // The two segments stand for 0 and 1, so 5 has no segment of its own. OK then stores what is
    // shown, and the clock ends up with 0.
    openClock([](ClockDocument& d) { d.orientation = 5; });
    runDialog([&](dlgName& dialog) {
        EXPECT_TRUE(dialog.btnClockOrientation->isSelected(0));
        EXPECT_FALSE(dialog.btnClockOrientation->isSelected(1));
        click(dialog.btnOK);
    });
    EXPECT_EQ(clock().iClockOrientation(), 0);
}

TEST_F(ClockPropertiesTest, FontLabelsAreDrawnInTheirFonts) {
    // Each weight with the bold and italic flags it stands for: 1 is bold, 2 is italic and 3 is
    // both.
    const std::pair<qint64, std::pair<bool, bool>> cases[] = {
        {3, {true, true}}, {2, {false, true}}, {1, {true, false}}, {0, {false, false}}};
    for (const auto& [weight, style] : cases) {
        SCOPED_TRACE(weight);
        openClock([weight](ClockDocument& d) {
            d.clockFont = cmFont(QStringLiteral("Helvetica"), weight, 14);
        });
        runDialog([&](dlgName& dialog) {
            EXPECT_EQ(dialog.lblClockFont->text(), "Helvetica - 14pt");
            const QFont shown = dialog.lblClockFont->font();
            // QFont::family() gives the family that was asked for, so this holds even where
            // Helvetica is not installed.
            EXPECT_EQ(shown.family(), "Helvetica");
            EXPECT_EQ(shown.pointSize(), 14);
            EXPECT_EQ(shown.bold(), style.first);
            EXPECT_EQ(shown.italic(), style.second);
            click(dialog.btnCancel);
        });
    }
}

// What the user typed and picked survives the font chooser: the dialog takes the clock's name
// and length once, when it opens.
TEST_F(ClockPropertiesTest, ReturnFromTheFontChooserKeepsWhatWasTypedAndPicked) {
    const QStringList families = InstalledFonts::families();
    // The chooser's row 0 is compared with families[0] below, which needs at least one family.
    ASSERT_FALSE(families.isEmpty());
    runDialog([&](dlgName& dialog) {
        typeName(dialog, QStringLiteral("Evening"));
        dialog.cboClock->setCurrentIndex(dlgName::Row30Minutes);
        click(dialog.btnClockOrientation->segment(1));

        // The click on the font button blocks until the chooser closes, so the chooser's part is
        // queued before it. It runs in a second modal loop inside the dialog's own.
        QTimer::singleShot(0, [&] {
            dlgFont& chooser = dlgFont::instance();
            EXPECT_EQ(QApplication::activeModalWidget(), &chooser);
            EXPECT_TRUE(QTest::qWaitForWindowActive(&chooser));
            EXPECT_EQ(chooser.fntChoose(), AnnotationFont) << "handed the working copy";
            chooser.lbFontname->setCurrentRow(0);
            // Size row 10 is 16 points, as the rows begin at 6. With Bold pressed the result is
            // weight 1 and size 16.
            chooser.lbFontSize->setCurrentRow(10);
            click(chooser.btnWeight->segment(0));
            click(chooser.btnOK);
        });
        click(dialog.btnAnnotationFont);
        EXPECT_FALSE(dlgFont::exists());
        // The dialog is activated a second time here. If it filled its fields on every activation,
        // the edits checked next would be overwritten with the clock's values.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));

        EXPECT_EQ(dialog.edClockName->text(), "Evening");
        EXPECT_EQ(dialog.cboClock->currentIndex(), dlgName::Row30Minutes);
        EXPECT_TRUE(dialog.btnClockOrientation->isSelected(1));
        EXPECT_EQ(dialog.tmpFontAnnotation, cmFont(families[0], 1, 16));
        // A label set after a choice uses the colon form, unlike the "- 10pt" form it had when the
        // dialog opened.
        EXPECT_EQ(dialog.lblAnnotationFont->text(), families[0] + " : 16");
        EXPECT_EQ(dialog.lblAnnotationFont->font().pointSize(), 16);
        EXPECT_TRUE(dialog.lblAnnotationFont->font().bold());
        EXPECT_EQ(dialog.tmpFontClock, ClockFont);
        EXPECT_EQ(clock().fntAnnotation(), AnnotationFont) << "written only by OK";
        click(dialog.btnOK);
    });
    EXPECT_EQ(clock().fntAnnotation(), cmFont(families[0], 1, 16));
    EXPECT_EQ(clock().fntClock(), ClockFont);
    EXPECT_EQ(clock().szClockName(), "Evening");
    EXPECT_EQ(clock().iClock(), 1800);
    EXPECT_EQ(clock().iClockOrientation(), 1);
}

// A refusal is a message box of the desktop's, which takes the activation from the dialog and
// hands it back: the name typed and the length picked are still there to correct.
TEST_F(ClockPropertiesTest, ARefusalKeepsWhatWasTypedAndPicked) {
    openClock({}, 2000.0);
    // Passes the message on to the real desktop service, so an actual box takes the activation
    // away. showMessage blocks while the box is up, so the key press that closes it is queued
    // first.
    ui.onMessage = [](const UiServices::Message& message) {
        QTimer::singleShot(0, [] {
            // The cast gives null if another window is the active modal one, and the check below
            // then stops before the key press.
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            EXPECT_TRUE(QTest::qWaitForWindowActive(box));
            QTest::keyClick(box, Qt::Key_Return);
        });
        DesktopUiServices().showMessage(message);
    };
    runDialog([&](dlgName& dialog) {
        typeName(dialog, QStringLiteral("Evening"));
        dialog.cboClock->setCurrentIndex(dlgName::Row30Minutes);
        click(dialog.btnOK);
        ASSERT_EQ(ui.messageTexts(), QStringList{ClockLengthCheck::Over30Message});
        // The window system hands the activation back when the box closes; this platform
        // has to be asked.
        dialog.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));

        EXPECT_EQ(dialog.edClockName->text(), "Evening");
        EXPECT_EQ(dialog.cboClock->currentIndex(), dlgName::Row30Minutes);
        // The 2000 running seconds fit into 3600, so this second OK is accepted without
        // over-scheduling.
        dialog.cboClock->setCurrentIndex(dlgName::Row60Minutes);
        click(dialog.btnOK);
    });
    EXPECT_TRUE(confirmed);
    EXPECT_EQ(clock().szClockName(), "Evening");
    EXPECT_EQ(clock().iClock(), 3600);
}

TEST_F(ClockPropertiesTest, NameClockShowsTheDialog) {
    // runDialog is not used here because it calls ShowModal itself, and this test is about
    // NameClock doing so. NameClock blocks too, so the typing is queued ahead of it.
    QTimer::singleShot(0, [&] {
        dlgName& dialog = dlgName::instance();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
        typeName(dialog, QStringLiteral("Noon"));
        click(dialog.btnOK);
    });
    frmMain::instance().NameClock();
    EXPECT_EQ(clock().szClockName(), "Noon");
    EXPECT_FALSE(dlgName::exists());
}

TEST_F(ClockPropertiesTest, NameClockHandsTheDialogTheOverSchedulingPreference) {
    for (const bool allowed : {false, true}) {
        SCOPED_TRACE(allowed);
        ui.messages.clear();
        // 4000 seconds fit the clock's 7200 but not the 3600 picked below, so the outcome depends
        // on the preference alone: the length becomes 3600 when allowed, and otherwise stays 7200
        // with one message.
        openClock([](ClockDocument& d) { d.length = 7200; }, 4000.0);
        Preferences::bAllowOverScheduling = allowed;
        QTimer::singleShot(0, [&] {
            dlgName& dialog = dlgName::instance();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
            dialog.cboClock->setCurrentIndex(dlgName::Row60Minutes);
            click(dialog.btnOK);
            // After an accepted OK the dialog may already be gone, so it is asked for before the
            // reference is used. After a refusal it has to be closed here, or NameClock would not
            // return.
            if (dlgName::exists())
                dialog.done(QDialog::Rejected);
        });
        frmMain::instance().NameClock();
        EXPECT_EQ(clock().iClock(), allowed ? 3600 : 7200);
        EXPECT_EQ(ui.messages.size(), allowed ? 0 : 1);
    }
}

} // namespace
