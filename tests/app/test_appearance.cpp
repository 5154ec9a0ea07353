// Following the system's appearance: each change applies the whole light or dark look.
#include "app/App.h"
#include "app/frmMain.h"
#include "app/tbNew.h"
#include "editing/SegmentListView.h"
#include "editing/contInspector.h"
#include "preferences/Preferences.h"
#include "support/FakeUiServices.h"
#include "support/LookContrast.h"
#include "support/SegmentListClicks.h"
#include "ui-kit/Appearance.h"
#include "ui-kit/ImageResources.h"
#include "ui-kit/RoundedRect.h"

#include "support/QtPrinters.h"
#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QToolButton>

#include "support/MainWindowFixture.h"

#include <gtest/gtest.h>

namespace {

// Tests of the look work on the shared main window: they set the look it opens in, send the change
// a desktop would cause, and read colours and pictures back from the controls.
class AppearanceTest : public MainWindowFixture {
protected:
    // The inspector shown on the one segment of a clock, in the light look.
    static contInspector* lightInspectorOnASegment() {
        // The look is set before the window is asked for, because a window takes the look in force
        // when it opens; changing it later without an event leaves the window as it is.
        Appearance::force(false);
        frmMain& win = frmMain::instance();
        win.clock().takeDocument({.rows = {SegmentRow::ofDuration(60)}});
        // Clicking the first card is what brings up the inspector. Callers check the returned
        // pointer before they use it.
        SegmentListClicks::clickCard(0);
        return win.conSidePanel();
    }
};

// The two ways a switch reaches the program: a palette change sent to the application object, or a
// theme change sent to the main window.
enum class Change { PaletteToApplication, ThemeToWindow };

// Sets the look first and sends the event second, since the handlers read the look while the event
// is delivered. sendEvent() returns after delivery, so callers can check the colours at once, and
// it leaves the event with its caller, so a local one will do.
void switchTo(bool dark, Change change = Change::PaletteToApplication) {
    Appearance::force(dark);
    QEvent event(change == Change::PaletteToApplication ? QEvent::ApplicationPaletteChange
                                                        : QEvent::ThemeChange);
    // The casts give both branches one type, which the conditional operator needs.
    QObject* receiver = change == Change::PaletteToApplication
                            ? static_cast<QObject*>(qApp)
                            : static_cast<QObject*>(&frmMain::instance());
    QCoreApplication::sendEvent(receiver, &event);
}

// Indexed by toolbar position: entry i is the picture expected on item i, so a change in the order
// of the toolbar's items must be repeated here and in LightPictures.
const char* const DarkPictures[tbNew::ItemCount] = {
    "v3_dark_new",      "v3_dark_open",       "v3_dark_save",   "v3_dark_additem",
    "v3_dark_edititem", "v3_dark_deleteitem", "v3_dark_insert", "v3_dark_copy",
    "v3_dark_image",    "v3_dark_properties", "v3_dark_pdf"};
const char* const LightPictures[tbNew::ItemCount] = {
    "v3_new",    "v3_open", "v3_save",  "v3_additem",    "v3_edititem", "v3_deleteitem",
    "v3_insert", "v3_copy", "v3_image", "v3_properties", "v3_pdf"};

// A window opened in one look, the switches it then goes through, and the look expected after the
// last of them. The pictures point to one of the two tables above.
struct SwitchCase {
    const char* name;
    bool openDark;
    std::vector<bool> switches; // true: to dark
    Change change;
    QColor background;
    QColor frames;
    const char* const* pictures;
};

TEST_F(AppearanceTest, EachSwitchAppliesTheWholeLook) {
    // The light background after a switch is 0xD6, while a window that opens light and gets no
    // change has 0xEB. The "light, unchanged" case shows that a change event that stays light
    // brings 0xD6 as well.
    const QColor black(0, 0, 0), darkFrame(0x42, 0x42, 0x42), lightAfter(0xD6, 0xD6, 0xD6),
        white(0xFF, 0xFF, 0xFF);
    const SwitchCase cases[] = {
        {"light to dark",
         false,
         {true},
         Change::PaletteToApplication,
         black,
         darkFrame,
         DarkPictures},
        {"dark to light",
         true,
         {false},
         Change::PaletteToApplication,
         lightAfter,
         white,
         LightPictures},
        {"light, unchanged",
         false,
         {false},
         Change::PaletteToApplication,
         lightAfter,
         white,
         LightPictures},
        {"light, dark, light",
         false,
         {true, false},
         Change::PaletteToApplication,
         lightAfter,
         white,
         LightPictures},
        {"dark, light, dark",
         true,
         {false, true},
         Change::PaletteToApplication,
         black,
         darkFrame,
         DarkPictures},
        {"theme change to dark",
         false,
         {true},
         Change::ThemeToWindow,
         black,
         darkFrame,
         DarkPictures},
    };
    for (const SwitchCase& c : cases) {
        SCOPED_TRACE(c.name);
        Appearance::force(c.openDark);
        frmMain& win = frmMain::instance();
        // The look is checked after the last switch, so "light, dark, light" fails if anything of
        // the dark look stays behind.
        for (bool dark : c.switches)
            switchTo(dark, c.change);
        EXPECT_EQ(win.contentArea()->palette().color(QPalette::Window), c.background);
        for (RoundedRect* frame : {win.rectCanvas(), win.rectListbox(), win.rectLogo()})
            EXPECT_EQ(frame->fillColor(), c.frames);
        // Equal cache keys mean that two icons share the same data, so this compares which picture
        // is set without comparing pixels. It relies on ImageResources::icon() handing out the
        // same icon for the same name.
        for (int i = 0; i < tbNew::ItemCount; ++i)
            EXPECT_EQ(win.tbMain1()->item(i)->icon().cacheKey(),
                      ImageResources::icon(QString::fromLatin1(c.pictures[i])).cacheKey())
                << c.pictures[i];
        // Buttons that need a clock keep their state.
        EXPECT_FALSE(win.tbMain1()->item(tbNew::tbSave)->isEnabled());
        EXPECT_TRUE(win.tbMain1()->item(tbNew::tbOpen)->isEnabled());
        // Without this, instance() would return the window of the case before, already switched,
        // and openDark would have no effect.
        delete &win;
    }
}

// The inspector stays open throughout: the pointer taken before the first switch is used after
// both, so the switch has to recolour the existing panel.
TEST_F(AppearanceTest, AShownInspectorTakesItsColoursToo) {
    contInspector* inspector = lightInspectorOnASegment();
    ASSERT_NE(inspector, nullptr);
    switchTo(true);
    EXPECT_EQ(inspector->RoundRectangle1->fillColor(), QColor(0x55, 0x55, 0x55));
    EXPECT_EQ(inspector->backgroundColor(), QColor(0, 0, 0));
    switchTo(false);
    EXPECT_EQ(inspector->RoundRectangle1->fillColor(), QColor(0xEB, 0xEB, 0xEB));
    EXPECT_EQ(inspector->backgroundColor(), QColor(0xD6, 0xD6, 0xD6));
}

// The labels and the close box switch with the panel's colours, so they read on either grey.
TEST_F(AppearanceTest, AShownInspectorsLabelsFollowTheSwitch) {
    contInspector* inspector = lightInspectorOnASegment();
    ASSERT_NE(inspector, nullptr);
    const QColor closeBoxGrey(0x79, 0x79, 0x79);
    // WindowText is the palette role a QLabel draws its text with.
    const auto textOf = [](const QLabel* label) {
        return label->palette().color(QPalette::WindowText);
    };
    struct Step {
        bool dark;
        QColor text;
        QColor closeBox;
    };
    // Going dark a second time shows that the way back to light does not use up the switch. The
    // close box has its own column because in the light look it is grey where the labels are
    // black.
    for (const Step& step : {Step{true, Qt::white, Qt::white}, Step{false, Qt::black, closeBoxGrey},
                             Step{true, Qt::white, Qt::white}}) {
        SCOPED_TRACE(step.dark ? "to dark" : "to light");
        switchTo(step.dark);
        for (const QLabel* label : {inspector->Label1, inspector->Label2, inspector->Label8,
                                    inspector->txtDuration, inspector->lblUpdated})
            EXPECT_EQ(textOf(label), step.text) << label->objectName().toStdString();
        EXPECT_EQ(textOf(inspector->lblClose), step.closeBox);
        // The palette tells what a label was given; the grabbed picture tells what was drawn,
        // measured against the panel's own fill.
        const QImage shot = inspector->grab().toImage();
        LookContrast::expectReads(LookContrast::inkOf(shot, inspector, inspector->Label2,
                                                      inspector->RoundRectangle1->fillColor()),
                                  step.dark);
    }
}

// Puts the application palette back however the test ends.
class PaletteRestorer {
public:
    // A destructor also runs when a failed ASSERT returns from the test early.
    ~PaletteRestorer() { QApplication::setPalette(saved); }

private:
    // Read when the object is made, so the restorer has to be declared before the test's first
    // setPalette().
    QPalette saved = QApplication::palette();
};

// Starts from the application palette of the moment and replaces two roles; the other roles are
// whatever is in force at the call.
QPalette paletteWith(const QColor& window, const QColor& text) {
    QPalette palette = QApplication::palette();
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    return palette;
}

// Nothing is forced here: the look has to come from the palette itself, by comparing the window
// colour with the text colour. 0xF0 under black text is light, 0x2A under 0xEE is dark.
TEST_F(AppearanceTest, TheApplicationPaletteDecidesAndItsChangeSwitchesTheLook) {
    PaletteRestorer restorer;
    QApplication::setPalette(paletteWith(QColor(0xF0, 0xF0, 0xF0), Qt::black));
    frmMain& win = frmMain::instance();
    ASSERT_FALSE(Appearance::isDarkMode());
    // Reads the colour afresh at each call, so that qWaitFor() can see it change.
    const auto background = [&] {
        return win.contentArea()->palette().color(QPalette::Window);
    };
    EXPECT_EQ(background(), QColor(0xEB, 0xEB, 0xEB));

    // Window darker than its text: dark.
    QApplication::setPalette(paletteWith(QColor(0x2A, 0x2A, 0x2A), QColor(0xEE, 0xEE, 0xEE)));
    EXPECT_TRUE(Appearance::isDarkMode());
    // isDarkMode() answers from the new palette at once, but the window may learn of it through
    // events, so the event loop runs until the background follows. The frames and pictures are
    // then read without another wait: they have to change along with it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return background() == QColor(0, 0, 0); }));
    EXPECT_EQ(win.rectCanvas()->fillColor(), QColor(0x42, 0x42, 0x42));
    EXPECT_EQ(win.tbMain1()->item(tbNew::tbPictureAdd)->icon().cacheKey(),
              ImageResources::icon(QStringLiteral("v3_dark_image")).cacheKey());

    // And back to light.
    QApplication::setPalette(paletteWith(Qt::white, QColor(0x10, 0x10, 0x10)));
    EXPECT_FALSE(Appearance::isDarkMode());
    EXPECT_TRUE(QTest::qWaitFor([&] { return background() == QColor(0xD6, 0xD6, 0xD6); }));
    EXPECT_EQ(win.rectCanvas()->fillColor(), QColor(0xFF, 0xFF, 0xFF));
    EXPECT_EQ(win.tbMain1()->item(tbNew::tbPictureAdd)->icon().cacheKey(),
              ImageResources::icon(QStringLiteral("v3_image")).cacheKey());
}

TEST_F(AppearanceTest, OtherEventsChangeNothing) {
    Appearance::force(false);
    frmMain& win = frmMain::instance();
    // From here on a dark look is waiting to be applied, so a handler that reacted to the wrong
    // event would turn the background black.
    Appearance::force(true);
    QEvent unrelated(QEvent::FontChange);
    QCoreApplication::sendEvent(qApp, &unrelated);
    // 0xEB is the background the window opened with; 0xD6 would mean that the light look had been
    // applied again.
    EXPECT_EQ(win.contentArea()->palette().color(QPalette::Window), QColor(0xEB, 0xEB, 0xEB));
}

// A window narrower than its toolbar offers the buttons that do not fit behind an arrow at the
// toolbar's end: the arrow stands out on the toolbar in either look, the look the window
// opened in and the looks it switches to.
TEST_F(AppearanceTest, TheToolbarsOverflowArrowStandsOutInEitherLook) {
    using namespace LookContrast;
    frmMain& win = frmMain::instance();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&win));
    // At the minimum width the buttons no longer fit, which is what makes the toolbar show its
    // arrow.
    win.resize(frmMain::MinimumSize.width(), win.height());
    QCoreApplication::processEvents();
    // The object name Qt itself gives to the button at the end of a toolbar that overflows.
    auto* arrow = win.tbMain1()->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"));
    ASSERT_NE(arrow, nullptr);
    ASSERT_TRUE(arrow->isVisible()) << "the buttons fit: no arrow to look at";
    for (const bool dark : {true, false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        const ScopedLook look(dark);
        QCoreApplication::processEvents();
        const QImage shown = arrow->grab().toImage();
        // The most frequent colour in the arrow's picture is taken as the toolbar behind it, and
        // the strongest contrast of any pixel to that colour has to reach 3.0.
        const QColor toolbar = dominantColour(shown);
        EXPECT_GE(strongestContrast(shown, toolbar), 3.0) << toolbar.name().toStdString();
    }
}

// Stands in for the desktop as Qt 6.4 sees it under the GTK theme: the application starts
// with the platform's palette, and a switch changes what the platform reports and reaches the
// windows as a theme change, while Qt leaves the application palette as it was.
class DesktopStandIn {
public:
    // The function handed over captures this object and returns its current palette, so a later
    // change of the member shows at the next call.
    explicit DesktopStandIn(bool dark) : reported(lookPalette(dark)) {
        Appearance::setPlatformPalette([this] { return reported; });
    }
    // Has to be taken back, or Appearance would keep a function that reads a destroyed object.
    ~DesktopStandIn() { Appearance::setPlatformPalette({}); }
    // The palette is replaced before the event goes out, so that a handler asking for it during
    // delivery gets the new one. The application palette is left alone.
    void switchTo(bool dark) {
        reported = lookPalette(dark);
        QEvent change(QEvent::ThemeChange);
        QCoreApplication::sendEvent(&frmMain::instance(), &change);
        QCoreApplication::processEvents(); // what follows from it reaches the controls
    }
    static QPalette lookPalette(bool dark) {
        QPalette palette = dark ? paletteWith(QColor(0x32, 0x32, 0x32), QColor(0xF0, 0xF0, 0xF0))
                                : paletteWith(QColor(0xEF, 0xEF, 0xEF), Qt::black);
        // Base and Text are the roles that item views such as lists take their background and text
        // from.
        palette.setColor(QPalette::Base, dark ? QColor(0x24, 0x24, 0x24) : QColor(Qt::white));
        palette.setColor(QPalette::Text, dark ? QColor(Qt::white) : QColor(Qt::black));
        return palette;
    }

private:
    QPalette reported;
};

TEST_F(AppearanceTest, ASwitchOfTheDesktopIsFollowedWhereQtLeavesTheApplicationPaletteBehind) {
    const QColor darkArea(0x42, 0x42, 0x42);
    for (bool startDark : {false, true}) {
        SCOPED_TRACE(startDark ? "started dark" : "started light");
        PaletteRestorer restorer;
        // Stays as it is for the whole round. Started light, the application keeps 0xEF under
        // black while the platform reports 0x32 under 0xF0, and isDarkMode() has to go by the
        // latter.
        QApplication::setPalette(DesktopStandIn::lookPalette(startDark));
        DesktopStandIn desktop(startDark);
        frmMain& win = frmMain::instance();
        SegmentRow row = SegmentRow::ofDuration(60);
        row[SegmentRow::Description] = QStringLiteral("News");
        win.clock().takeDocument({.rows = {row}});
        ASSERT_EQ(Appearance::isDarkMode(), startDark);

        // First away from the starting look, then back to it, so each round covers both
        // directions.
        for (bool dark : {!startDark, startDark}) {
            SCOPED_TRACE(dark ? "to dark" : "to light");
            desktop.switchTo(dark);
            EXPECT_EQ(Appearance::isDarkMode(), dark);
            EXPECT_EQ(win.contentArea()->palette().color(QPalette::Window),
                      dark ? QColor(0, 0, 0) : QColor(0xD6, 0xD6, 0xD6));
            EXPECT_EQ(win.rectCanvas()->fillColor(), dark ? darkArea : QColor(Qt::white));
            for (int i = 0; i < tbNew::ItemCount; ++i)
                EXPECT_EQ(win.tbMain1()->item(i)->icon().cacheKey(),
                          ImageResources::icon(
                              QString::fromLatin1(dark ? DarkPictures[i] : LightPictures[i]))
                              .cacheKey())
                    << i;
            // The list paints its card and the area below it in the new look: dark grey, or
            // the light background the controls take from the platform's palette.
            const QImage list = win.lbClock()->viewport()->grab().toImage();
            // One point in the top left corner, on the card, and one 5 pixels above the bottom
            // edge, below the single row.
            for (const QPoint at : {QPoint(1, 1), QPoint(10, list.height() - 5)}) {
                const QColor shown = list.pixelColor(at);
                if (dark)
                    EXPECT_EQ(shown, darkArea);
                else
                    EXPECT_GT(shown.lightness(), 0xC0) << shown.name().toStdString();
            }
        }
        delete &win;
    }
}

} // namespace
