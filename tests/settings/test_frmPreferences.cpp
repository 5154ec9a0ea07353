// The Preferences window, driven as a user would while it runs modally.
#include "app/frmMain.h"
#include "document/InstalledFonts.h"
#include "editing/contInspector.h"
#include "preferences/Preferences.h"
#include "settings/dlgFont.h"
#include "settings/frmPreferences.h"
#include "support/FakeUiServices.h"
#include "support/ScopedPreferenceStore.h"
#include "support/SegmentListClicks.h"
#include "ui-kit/EventCanvas.h"
#include "ui-kit/SegmentedControl.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The default pair and the pair of the open document differ in family, weight and size, so an
// assertion that reads the wrong pair fails. Clock and annotation fonts differ as well, 12 against
// 10 points in the defaults.
const cmFont ClockFont(QStringLiteral("Arial"), 0, 12);
const cmFont AnnotationFont(QStringLiteral("Arial"), 0, 10);
const cmFont OpenClockFont(QStringLiteral("DejaVu Serif"), 1, 15);
const cmFont OpenAnnotationFont(QStringLiteral("DejaVu Sans"), 2, 9);

// Compared as a whole list with the keys the store recorded, so the order of the writes counts as
// well as their number.
const QStringList TwelveKeys{"PDFPaperSize",       "checkUpdates",       "textRadius",
                             "LastCheck",          "clockFontName",      "clockFontWeight",
                             "clockFontSize",      "annotationFontName", "annotationFontWeight",
                             "annotationFontSize", "AllowOverSchedule",  "orientation"};

// The module's editable values, as a whole.
struct Settings {
    // The member defaults equal the values after Preferences::resetToInitial(), which lets a plain
    // Settings{} stand for "unchanged" in the tests. The tables fill the members by position: {3,
    // 2, 80, 1, true} is paper 3, update schedule 2, radius 80, orientation 1, overscheduling on.
    // A reordering here would silently change them.
    qint64 paperSize = 0, checkUpdates = 0, textRadius = 50, orientation = 0;
    bool overScheduling = false;

    // The list follows the declaration order of the members, not their names, so both must change
    // together.
    static Settings current() {
        return {Preferences::iPaperSize, Preferences::iCheckUpdates, Preferences::iTextRadius,
                Preferences::iOrientation, Preferences::bAllowOverScheduling};
    }
    // Assigns the module's variables directly and leaves the store alone. Tests can therefore set
    // a starting state and still expect writtenKeys to be empty until OK is clicked.
    void apply() const {
        Preferences::iPaperSize = paperSize;
        Preferences::iCheckUpdates = checkUpdates;
        Preferences::iTextRadius = textRadius;
        Preferences::iOrientation = orientation;
        Preferences::bAllowOverScheduling = overScheduling;
    }
    // The defaulted comparison takes in each member, so a field added later is compared without
    // further work, provided current() and apply() handle it too.
    bool operator==(const Settings&) const = default;
};

// Runs the window against an in-memory preference store, with known defaults and an open document
// whose fonts differ from them. The main window and the Preferences module are shared by all tests
// of the process, so SetUp and TearDown bring them back to a known state. Most tests go through
// runWindow(), which opens the window by the real command and acts on it from inside its modal
// loop.
class PreferencesWindowTest : public testing::Test {
protected:
    void SetUp() override {
        // A main window made now reads the preferences at its start; make it before they are set.
        frmMain::instance();
        // The old scope has to end before the store it was made with is replaced, and the new
        // scope begins on the emptied store. Calling SetUp() in the middle of a test is therefore
        // allowed.
        storeInUse.reset(); // SetUp runs again for each case of a table
        store = MemoryStore();
        storeInUse.emplace(store);
        Preferences::resetToInitial();
        // A fixed moment makes the stored LastCheck predictable: the OK test expects "2026-03-04",
        // the date without the time.
        Preferences::dtCheck = QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7));
        ClockState& c = clock();
        // The document gets its own fonts and orientation 0 so that the tests can prove that new
        // defaults do not reach a clock that is already open.
        c.takeDocument(
            {.orientation = 0, .clockFont = OpenClockFont, .annotationFont = OpenAnnotationFont});
        c.setDefaultFonts(ClockFont, AnnotationFont);
    }
    void TearDown() override {
        // A test may end with a window still there, as DesignOfTheWindow does. The chooser goes
        // first because it is opened from the Preferences window. Asking exists() beforehand keeps
        // instance() from being called for a window that is gone.
        if (dlgFont::exists())
            delete &dlgFont::instance();
        if (frmPreferences::exists())
            delete &frmPreferences::instance();
        // The module is put back while the in-memory store is still in use, and that scope ends
        // afterwards.
        Preferences::resetToInitial();
        storeInUse.reset();
    }

    // Fetched anew at each call because the main window can be replaced: the reset test deletes
    // it. A reference kept across that point would dangle.
    static ClockState& clock() { return frmMain::instance().clock(); }

    // Shows the window through the Preferences command and runs `act` once it is the active
    // modal window. Returns whether it was still open after `act` (it is then closed as by
    // Cancel).
    static bool runWindow(const std::function<void(frmPreferences&)>& act) {
        bool stayedOpen = false;
        // Queued before the command runs, because EditPreferences() blocks in the modal loop and
        // this callback is run by that loop. The captures by reference hold since the function
        // does not return until the loop has ended.
        QTimer::singleShot(0, [&] {
            frmPreferences& window = frmPreferences::instance();
            // These are EXPECT and not ASSERT on purpose: an early return from the callback would
            // leave the modal window open and the test would hang.
            EXPECT_EQ(QApplication::activeModalWidget(), &window);
            EXPECT_EQ(window.parentWidget(), &frmMain::instance());
            EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
            act(window);
            // `act` may have closed the window already, so its existence is checked before it is
            // touched. If it is still visible, reject() ends the modal loop; without that
            // EditPreferences() would not return.
            if (frmPreferences::exists() && frmPreferences::instance().isVisible()) {
                stayedOpen = true;
                frmPreferences::instance().reject();
            }
        });
        frmMain::instance().EditPreferences();
        EXPECT_FALSE(frmPreferences::exists()) << "a closed window is destroyed";
        return stayedOpen;
    }

    // Runs `act` on the font chooser once it is the active modal window, while `open` opens it.
    static void inChooser(const std::function<void()>& open,
                          const std::function<void(dlgFont&)>& act) {
        // Works like runWindow() one level deeper: the callback is queued first, then `open`
        // blocks in the chooser's own modal loop, which runs it. There is no closing step here, so
        // `act` has to close the chooser itself, or open() does not come back.
        QTimer::singleShot(0, [&] {
            dlgFont& chooser = dlgFont::instance();
            EXPECT_EQ(QApplication::activeModalWidget(), &chooser);
            EXPECT_TRUE(QTest::qWaitForWindowActive(&chooser));
            act(chooser);
        });
        open();
        EXPECT_FALSE(dlgFont::exists());
    }

    // Sends mouse events instead of calling click() on the button, so the press takes the same
    // path as a user's, through enabling and the modal window.
    static void click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

    // Declared before storeInUse, so it is destroyed after the scope that was built on it.
    MemoryStore store;
    std::optional<ScopedPreferenceStore> storeInUse;
    // Collects the messages the program would display, which lets a test read them through
    // messageTexts() while no message box waits for an answer.
    FakeUiServices ui;
};

// Builds the window without running it modally and leaves its removal to TearDown().
TEST_F(PreferencesWindowTest, DesignOfTheWindow) {
    frmPreferences& window = frmPreferences::instanceFor(clock(), &frmMain::instance());
    EXPECT_EQ(window.windowTitle(), "Preferences");
    EXPECT_EQ(window.size(), QSize(434, 309));
    // Equal minimum and maximum mean that the user cannot resize the window.
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    EXPECT_EQ(window.btnOK->text(), "OK");
    EXPECT_TRUE(window.btnOK->isDefault());
    EXPECT_EQ(window.btnCancel->text(), "Cancel");
    EXPECT_EQ(window.btnReset->text(), "Reset Windows");
    const QStringList papers{"US Letter", "US Tabloid", "A4", "A3"};
    const QStringList schedules{"On Startup", "Weekly", "Manual"};
    // The counts are asserted first because the loops below index the lists by row.
    ASSERT_EQ(window.cbPaperSize->count(), 4);
    ASSERT_EQ(window.cbUpdates->count(), 3);
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(window.cbPaperSize->itemText(row), papers[row]);
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(window.cbUpdates->itemText(row), schedules[row]);
    EXPECT_EQ(window.cbPaperSize->toolTip(), "Pick the default paper size for the PDF creation.");
    EXPECT_EQ(window.cbUpdates->toolTip(), "Determine when to check for Updates");
    EXPECT_EQ(window.Label6->toolTip(), "Sets the PDF orientation.");
    // These limits are what a stored radius is clamped to on opening: 200 shows as 150 and 10 as
    // 30.
    EXPECT_EQ(window.slRadius->minimum(), 30);
    EXPECT_EQ(window.slRadius->maximum(), 150);
    EXPECT_EQ(window.slRadius->pageStep(), 20);
    EXPECT_EQ(window.btnOrientation->segment(0)->text(), "Portrait");
    EXPECT_EQ(window.btnOrientation->segment(1)->text(), "Landscape");
    EXPECT_EQ(window.chkOverSchedule->text(), "Allow overscheduling");

    // Keyboard focus visits the named controls in this order.
    const QStringList focusOrder{"cbPaperSize",    "cbUpdates",         "btnOK",
                                 "btnCancel",      "btnReset",          "slRadius",
                                 "btnClockFont",   "btnAnnotationFont", "btnOrientation",
                                 "chkOverSchedule"};
    QStringList visited;
    QWidget* w = window.cbPaperSize;
    // The focus chain is a ring through all widgets of the window, including labels and inner
    // parts of controls. The walk starts at the paper size box, keeps the named controls at their
    // first occurrence and ends when it is back at the start.
    do {
        if (focusOrder.contains(w->objectName()) && !visited.contains(w->objectName()))
            visited << w->objectName();
        w = w->nextInFocusChain();
    } while (w != window.cbPaperSize);
    EXPECT_EQ(visited, focusOrder);

    // Looked up by object name and type, so a renamed label fails here with its name in the
    // message.
    const char* names[] = {"Label1", "Label2", "Label3",    "Label4",       "Label5",
                           "Label6", "Label7", "txtRadius", "lblClockFont", "lblAnnotationFont"};
    for (const char* name : names)
        EXPECT_NE(window.findChild<QLabel*>(QLatin1String(name)), nullptr) << name;
}

// `module` is what the preferences hold before the window opens; the other numbers are what the
// controls must show then.
struct OpeningCase {
    const char* name;
    Settings module;
    int paperRow, scheduleRow, slider, orientationSegment;
};

// A combo row or orientation outside the offers falls back to the first entry, while the radius
// goes to the nearer limit. For {7, 5, 200, 4} the window shows rows 0 and 0, radius 150 and
// Portrait. Cancel must leave the odd values themselves in the module.
TEST_F(PreferencesWindowTest, OpeningShowsTheModuleValues) {
    const OpeningCase cases[] = {
        {"initial values", {}, 0, 0, 50, 0},
        {"stored choices", {3, 2, 80, 1, true}, 3, 2, 80, 1},
        {"ends of the ranges", {2, 1, 30, 0, false}, 2, 1, 30, 0},
        // Values the controls do not offer come only from a hand-edited store.
        {"outside the offers, high", {7, 5, 200, 4, false}, 0, 0, 150, 0},
        {"outside the offers, low", {-1, -2, 10, -1, false}, 0, 0, 30, 0},
    };
    for (const OpeningCase& c : cases) {
        SCOPED_TRACE(c.name);
        c.module.apply();
        runWindow([&](frmPreferences& window) {
            EXPECT_EQ(window.cbPaperSize->currentIndex(), c.paperRow);
            EXPECT_EQ(window.cbUpdates->currentIndex(), c.scheduleRow);
            EXPECT_EQ(window.slRadius->value(), c.slider);
            EXPECT_EQ(window.txtRadius->text(), QString::number(c.slider));
            EXPECT_TRUE(window.btnOrientation->isSelected(c.orientationSegment));
            // With two segments, 1 - n is the other one, so this checks that the choice is
            // exclusive.
            EXPECT_FALSE(window.btnOrientation->isSelected(1 - c.orientationSegment));
            EXPECT_EQ(window.chkOverSchedule->isChecked(), c.module.overScheduling);
            EXPECT_EQ(window.tmpFontClock, ClockFont);
            EXPECT_EQ(window.tmpFontAnnotation, AnnotationFont);
            EXPECT_EQ(window.lblClockFont->text(), "Arial - 12pt");
            EXPECT_EQ(window.lblAnnotationFont->text(), "Arial - 10pt");
            click(window.btnCancel);
        });
        // Showing a clamped value must not write it back: in the fourth case the slider stands at
        // 150 but the module still holds 200.
        EXPECT_EQ(Settings::current(), c.module);
    }
    EXPECT_TRUE(store.writtenKeys.isEmpty());
}

// The weight number codes both styles: 0 is plain, 1 bold, 2 italic and 3 bold italic. The four
// flags spell out what the two numbers must produce.
struct LabelStyleCase {
    qint64 clockWeight, annotationWeight;
    bool clockBold, clockItalic, annotationBold, annotationItalic;
};

// The two labels get different families, sizes and mostly different styles, so a label drawn in
// the other one's font is caught.
TEST_F(PreferencesWindowTest, FontLabelsAreDrawnInTheirFonts) {
    const LabelStyleCase cases[] = {
        {3, 0, true, true, false, false},
        {0, 2, false, false, false, true},
        {2, 0, false, true, false, false},
        {1, 3, true, false, true, true},
    };
    for (const LabelStyleCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.clockWeight << "/" << c.annotationWeight);
        clock().setDefaultFonts(cmFont(QStringLiteral("Helvetica"), c.clockWeight, 14),
                                cmFont(QStringLiteral("Courier"), c.annotationWeight, 8));
        runWindow([&](frmPreferences& window) {
            EXPECT_EQ(window.lblClockFont->text(), "Helvetica - 14pt");
            EXPECT_EQ(window.lblAnnotationFont->text(), "Courier - 8pt");
            const QFont clockShown = window.lblClockFont->font();
            const QFont annotationShown = window.lblAnnotationFont->font();
            // QFont::family() returns the requested name and not the substitute actually drawn, so
            // the check holds on machines without Helvetica or Courier.
            EXPECT_EQ(clockShown.family(), "Helvetica");
            EXPECT_EQ(clockShown.pointSize(), 14);
            EXPECT_EQ(clockShown.bold(), c.clockBold);
            EXPECT_EQ(clockShown.italic(), c.clockItalic);
            EXPECT_EQ(annotationShown.family(), "Courier");
            EXPECT_EQ(annotationShown.pointSize(), 8);
            EXPECT_EQ(annotationShown.bold(), c.annotationBold);
            EXPECT_EQ(annotationShown.italic(), c.annotationItalic);
            click(window.btnCancel);
        });
    }
}

TEST_F(PreferencesWindowTest, OkWithoutChangesKeepsEveryValueAndWritesAllTwelveKeys) {
    // Each value differs from its initial one, so a control that was not filled on opening would
    // show up as a changed value after OK.
    const Settings stored{2, 1, 80, 1, true};
    stored.apply();
    runWindow([](frmPreferences& window) { click(window.btnOK); });
    EXPECT_EQ(Settings::current(), stored);
    EXPECT_EQ(clock().fntDefaultClock(), ClockFont);
    EXPECT_EQ(clock().fntDefaultAnnotation(), AnnotationFont);
    EXPECT_EQ(store.writtenKeys, TwelveKeys);
    EXPECT_EQ(store.value("textRadius").toLongLong(), 80);
    // LastCheck cannot be edited in the window but is written along with the rest, taken from the
    // date that SetUp() put in dtCheck.
    EXPECT_EQ(store.value("LastCheck").toString(), "2026-03-04");
    EXPECT_FALSE(store.contains("NewVersionCheck"));
}

TEST_F(PreferencesWindowTest, OkWritesTheEditsButLeavesTheOpenClock) {
    const cmFont newClock(QStringLiteral("Nimbus Sans"), 3, 18);
    const cmFont newAnnotation(QStringLiteral("DejaVu Serif"), 2, 7);
    runWindow([&](frmPreferences& window) {
        window.cbPaperSize->setCurrentIndex(2);
        window.cbUpdates->setCurrentIndex(2);
        // The End key moves a focused slider to its maximum, here 150. Using the keyboard also
        // proves that the number beside it follows the user's input.
        window.slRadius->setFocus();
        QTest::keyClick(window.slRadius, Qt::Key_End);
        EXPECT_EQ(window.txtRadius->text(), "150");
        click(window.btnOrientation->segment(1));
        click(window.chkOverSchedule);
        // The working copies are set directly, which leaves the chooser out of this test. OK reads
        // these members, not the labels.
        window.tmpFontClock = newClock;
        window.tmpFontAnnotation = newAnnotation;
        click(window.btnOK);
    });
    // The extra parentheses keep the commas inside the braces from being taken as separate macro
    // arguments.
    EXPECT_EQ(Settings::current(), (Settings{2, 2, 150, 1, true}));
    EXPECT_EQ(clock().fntDefaultClock(), newClock);
    EXPECT_EQ(clock().fntDefaultAnnotation(), newAnnotation);

    EXPECT_EQ(store.writtenKeys, TwelveKeys);
    const std::pair<const char*, QVariant> written[] = {
        {"PDFPaperSize", 2},
        {"checkUpdates", 2},
        {"textRadius", 150},
        {"orientation", 1},
        {"AllowOverSchedule", true},
        {"clockFontName", "Nimbus Sans"},
        {"clockFontWeight", 3},
        {"clockFontSize", 18},
        {"annotationFontName", "DejaVu Serif"},
        {"annotationFontWeight", 2},
        {"annotationFontSize", 7},
    };
    // Compared as text, so it does not matter whether the store holds an int or a 64-bit integer;
    // the boolean becomes "true".
    for (const auto& [key, value] : written)
        EXPECT_EQ(store.value(QLatin1String(key)).toString(), value.toString()) << key;

    // The open clock keeps its own fonts and orientation and stays clean.
    EXPECT_EQ(clock().fntClock(), OpenClockFont);
    EXPECT_EQ(clock().fntAnnotation(), OpenAnnotationFont);
    EXPECT_EQ(clock().iClockOrientation(), 0);
    EXPECT_FALSE(clock().isDirty());
    EXPECT_EQ(clock().title(), "Quarnix");
}

// Each way of closing is tried after the same set of edits. The loop does not call SetUp() again,
// so an edit that leaked out of one pass would also disturb the next.
TEST_F(PreferencesWindowTest, CancelEscapeAndCloseBoxChangeAndWriteNothing) {
    const std::pair<const char*, std::function<void(frmPreferences&)>> closes[] = {
        {"Cancel",
         [](frmPreferences& w) {
             click(w.btnCancel);
         }},
        {"Escape",
         [](frmPreferences& w) {
             QTest::keyClick(&w, Qt::Key_Escape);
         }},
        {"close box",
         [](frmPreferences& w) {
             w.close();
         }},
    };
    for (const auto& [name, close] : closes) {
        SCOPED_TRACE(name);
        const bool stayedOpen = runWindow([&](frmPreferences& window) {
            window.cbPaperSize->setCurrentIndex(3);
            window.cbUpdates->setCurrentIndex(1);
            window.slRadius->setValue(99);
            click(window.btnOrientation->segment(1));
            click(window.chkOverSchedule);
            window.tmpFontClock = cmFont(QStringLiteral("Nimbus Sans"), 1, 20);
            close(window);
        });
        // False means that the closing action itself worked and runWindow() did not have to reject
        // the window.
        EXPECT_FALSE(stayedOpen);
        EXPECT_EQ(Settings::current(), Settings{});
        EXPECT_EQ(clock().fntDefaultClock(), ClockFont);
        EXPECT_TRUE(store.writtenKeys.isEmpty());
        // The next opening starts again from the module.
        frmPreferences& fresh = frmPreferences::instanceFor(clock(), &frmMain::instance());
        EXPECT_EQ(fresh.cbPaperSize->currentIndex(), 0);
        EXPECT_EQ(fresh.tmpFontClock, ClockFont);
        // Removed by hand because this window was not run modally; the next pass then opens one of
        // its own.
        delete &fresh;
    }
}

// `thenOk` tells how the Preferences window is closed. The chooser itself is confirmed with OK in
// all four cases.
struct ChooserCase {
    const char* name;
    bool clockButton;
    bool thenOk;
};

TEST_F(PreferencesWindowTest, FontButtonsChooseIntoTheWorkingCopyUntilOk) {
    const QStringList families = InstalledFonts::families();
    ASSERT_FALSE(families.isEmpty());
    // Has to match the picks made in the chooser below: list row 0 is the first installed family,
    // size row 10 is 16 points and weight segment 0 is bold, weight 1.
    const cmFont chosen(families[0], 1, 16);
    const ChooserCase cases[] = {
        {"clock font, OK", true, true},
        {"annotation font, OK", false, true},
        {"clock font, Cancel", true, false},
        {"annotation font, Cancel", false, false},
    };
    for (const ChooserCase& c : cases) {
        SCOPED_TRACE(c.name);
        // An OK case leaves a changed default font and written keys behind, so each case starts
        // from a fresh store, the initial preferences and the known fonts.
        SetUp();
        runWindow([&](frmPreferences& window) {
            QPushButton* button = c.clockButton ? window.btnClockFont : window.btnAnnotationFont;
            cmFont& working = c.clockButton ? window.tmpFontClock : window.tmpFontAnnotation;
            cmFont& other = c.clockButton ? window.tmpFontAnnotation : window.tmpFontClock;
            QLabel* label = c.clockButton ? window.lblClockFont : window.lblAnnotationFont;
            // Copies, because `working` and `other` are references into the window and `working`
            // changes when the chooser is confirmed.
            const cmFont before = working;
            const cmFont otherBefore = other;

            inChooser([&] { click(button); },
                      [&](dlgFont& chooser) {
                          // The chooser must start from the working copy that belongs to the
                          // clicked button.
                          EXPECT_EQ(chooser.fntChoose(), before);
                          chooser.lbFontname->setCurrentRow(0);
                          chooser.lbFontSize->setCurrentRow(10);
                          click(chooser.btnWeight->segment(0));
                          click(chooser.btnOK);
                      });
            // The chooser took the activation, so wait until the window has it back before the
            // closing click.
            EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
            EXPECT_EQ(working, chosen);
            EXPECT_EQ(other, otherBefore);
            EXPECT_EQ(label->text(), families[0] + " - 16pt");
            EXPECT_EQ(label->font().pointSize(), 16);
            EXPECT_TRUE(label->font().bold());
            EXPECT_EQ(clock().fntDefaultClock(), ClockFont) << "written only by OK";
            EXPECT_EQ(clock().fntDefaultAnnotation(), AnnotationFont) << "written only by OK";
            click(c.thenOk ? window.btnOK : window.btnCancel);
        });
        const cmFont& changed =
            c.clockButton ? clock().fntDefaultClock() : clock().fntDefaultAnnotation();
        const cmFont& kept =
            c.clockButton ? clock().fntDefaultAnnotation() : clock().fntDefaultClock();
        // The button's own font takes the choice on OK. For "annotation font, Cancel" this expects
        // AnnotationFont again, and the line below expects ClockFont to be untouched.
        EXPECT_EQ(changed, c.thenOk ? chosen : (c.clockButton ? ClockFont : AnnotationFont));
        EXPECT_EQ(kept, c.clockButton ? AnnotationFont : ClockFont);
        EXPECT_EQ(store.writtenKeys.isEmpty(), !c.thenOk);
        if (c.thenOk) {
            const QString prefix = c.clockButton ? "clockFont" : "annotationFont";
            EXPECT_EQ(store.value(prefix + "Name").toString(), families[0]);
            EXPECT_EQ(store.value(prefix + "Size").toLongLong(), 16);
            EXPECT_EQ(store.value(prefix + "Weight").toLongLong(), 1);
        }
        EXPECT_EQ(clock().fntClock(), OpenClockFont);
        EXPECT_EQ(clock().fntAnnotation(), OpenAnnotationFont);
    }
}

TEST_F(PreferencesWindowTest, ResetWindowsPutsMainWindowAndCanvasBack) {
    frmMain& main = frmMain::instance();
    // A place and size away from the designed ones, so the reset has something to undo.
    main.setGeometry(40, 50, 1100, 820);
    runWindow([&](frmPreferences& window) {
        click(window.btnReset);
        EXPECT_TRUE(window.isVisible()) << "the window stays open";
        EXPECT_EQ(ui.messageTexts(), QStringList{"Reset Done"});
        EXPECT_EQ(main.geometry().topLeft(), QPoint(120, 120));
        EXPECT_EQ(main.centralWidget()->size(), QSize(920, 650));
        // In the 920 by 650 area this leaves a margin of 16 on the right (920 - 316 - 588) and 30
        // at the bottom (650 - 21 - 599).
        EXPECT_EQ(main.Canvas1()->geometry(), QRect(316, 21, 588, 599));
        click(window.btnCancel);
    });
    // Cancel does not undo the reset, and nothing is stored.
    EXPECT_EQ(main.Canvas1()->geometry(), QRect(316, 21, 588, 599));
    EXPECT_TRUE(store.writtenKeys.isEmpty());
    EXPECT_EQ(Settings::current(), Settings{});

    // The canvas keeps the margins of a fresh window when the main window is resized later.
    main.resize(main.width() + 100, main.height() + 40);
    // The growth of 100 by 40 goes wholly to the canvas: 588 + 100 = 688 and 599 + 40 = 639, while
    // the left and top edges stay put.
    EXPECT_EQ(main.Canvas1()->geometry(), QRect(316, 21, 688, 639));
    delete &main; // the next test gets a main window of the designed size
}

// Handed a clock and a parent, the window writes the defaults of that clock and leaves the
// reset to whoever opened it: it moves no window of its own accord.
TEST_F(PreferencesWindowTest, HandedAClockItWritesItsDefaultsAndAsksForTheReset) {
    frmMain& main = frmMain::instance();
    const QRect mainPlace = main.geometry();
    const QRect canvasPlace = main.Canvas1()->geometry();
    // Declared before `opener`, so it is destroyed later. A window still parented to `opener` goes
    // away with it while the clock it was handed still exists.
    ClockState handed;
    handed.setDefaultFonts(cmFont(QStringLiteral("Courier"), 0, 8),
                           cmFont(QStringLiteral("Courier"), 0, 7));
    QWidget opener;
    frmPreferences& window = frmPreferences::instanceFor(handed, &opener);
    EXPECT_EQ(window.parentWidget(), &opener);
    QStringList events;
    QObject::connect(&window, &frmPreferences::resetWindowsRequested, [&] {
        // Records how many messages had appeared when the signal came. The 0 expected below proves
        // that the request is sent before "Reset Done" is reported, so the opener has acted by
        // then.
        events << QStringLiteral("reset asked, %1 messages").arg(ui.messages.size());
    });
    const cmFont newClock(QStringLiteral("Nimbus Sans"), 3, 18);
    // Queued ahead of exec(), which blocks until the click on OK closes the window.
    QTimer::singleShot(0, [&] {
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        EXPECT_EQ(window.tmpFontClock, cmFont(QStringLiteral("Courier"), 0, 8));
        click(window.btnReset);
        events << ui.messageTexts();
        window.tmpFontClock = newClock;
        click(window.btnOK);
    });
    window.exec();

    EXPECT_EQ(events, (QStringList{"reset asked, 0 messages", "Reset Done"}));
    EXPECT_EQ(main.geometry(), mainPlace);
    EXPECT_EQ(main.Canvas1()->geometry(), canvasPlace);
    EXPECT_EQ(handed.fntDefaultClock(), newClock);
    EXPECT_EQ(handed.fntDefaultAnnotation(), cmFont(QStringLiteral("Courier"), 0, 7));
    EXPECT_EQ(clock().fntDefaultClock(), ClockFont) << "the main window's clock keeps its own";
    EXPECT_EQ(store.value("clockFontName").toString(), "Nimbus Sans");
}

// Changes the overscheduling preference while an inspector is already open and checks that its
// Update button obeys the new value, not the one in force when the inspector was opened.
TEST_F(PreferencesWindowTest, AShownInspectorUpdatesUnderThePreferencesAsChanged) {
    for (const bool allowed : {true, false}) {
        SCOPED_TRACE(allowed);
        // `ui` lives through both passes, so messages of the first would otherwise be counted in
        // the second.
        ui.messages.clear();
        // Starts from the opposite value, so the checkbox really has to be clicked in both passes.
        Preferences::bAllowOverScheduling = !allowed;
        clock().takeDocument({.length = 3600, .rows = {SegmentRow::ofDuration(3600)}});
        frmMain& main = frmMain::instance();
        SegmentListClicks::clickCard(0);
        contInspector* inspector = main.conSidePanel();
        ASSERT_NE(inspector, nullptr);
        // The one segment already fills the hour of 3600 seconds; 30 more make 3630, which is too
        // long unless overscheduling is allowed.
        inspector->popSecs->setCurrentIndex(30); // 60:30 in a clock of 60 minutes

        runWindow([&](frmPreferences& window) {
            if (window.chkOverSchedule->isChecked() != allowed)
                click(window.chkOverSchedule);
            click(window.btnOK);
        });
        click(inspector->btnUpdate);
        // When allowed, the row takes 3630 and no message appears. Otherwise it keeps 3600 and the
        // user gets one message.
        EXPECT_EQ(clock().rows().cellTag(0).toLongLong(), allowed ? 3630 : 3600);
        EXPECT_EQ(ui.messages.size(), allowed ? 0 : 1);
        // The refused edit is still pending in the second pass, so the inspector is closed without
        // asking about it.
        inspector->takeDown(contInspector::Closing::WithoutQuestion);
        // Objects released with deleteLater() are destroyed here and not at some later turn of the
        // event loop, so the next pass does not meet the old inspector.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace
