// The colour swatches from the keyboard: they take the focus, show it, and Space or Return
// presses them as a click does.
#include "editing/ColorSwatch.h"
#include "editing/EditingFixture.h"
#include "support/LookContrast.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>

namespace {

// Drives colour swatches through real key and mouse events, first alone in a small window, then
// inside the segment dialog and the inspector. Small helpers report the focused widget, record a
// round of Tab presses and count the pixels that stand out from a fill colour. The last two tests
// press a swatch by key and read the outcome from the shared colour panel: its target swatch, its
// choice number and the border widths. Tab needs an active window, so the tests that use it wait
// for activation first.
QWidget* focused() {
    return QApplication::focusWidget();
}

// The controls that Tab reaches from `first` until it comes back to it.
QList<QWidget*> tabRound(QWidget* first) {
    QList<QWidget*> reached{first};
    first->setFocus();
    // Twenty presses bound the loop. If Tab never comes back to the start, the list holds 21
    // entries and the comparison with the expected order fails instead of hanging.
    for (int step = 0; step < 20; ++step) {
        QTest::keyClick(focused(), Qt::Key_Tab);
        if (focused() == first)
            break;
        reached.append(focused());
    }
    return reached;
}

// Counts the pixels of the area in which at least one channel is more than 0x60 (96) away from the
// fill. White against the fill C0392B is 63, 198 and 212 apart, so the largest, 212, makes it
// count. Smaller deviations are ignored.
int differingFrom(const QImage& shot, const QRect& area, const QColor& fill) {
    int differing = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c(shot.pixel(x, y));
            const int apart =
                std::max({std::abs(c.red() - fill.red()), std::abs(c.green() - fill.green()),
                          std::abs(c.blue() - fill.blue())});
            differing += apart > 0x60;
        }
    return differing;
}

TEST(ColourSwatchTest, TakesTheFocusAndShowsItWhateverItsFillInEitherLook) {
    struct Look {
        const char* name;
        QPalette palette;
    };
    // The light palette is read here, before the loop sets another one.
    const Look looks[] = {{"light", QApplication::palette()},
                          {"dark", LookContrast::darkDesktopPalette()}};
    for (const Look& look : looks) {
        SCOPED_TRACE(look.name);
        LookContrast::PaletteRestorer restorer;
        QApplication::setPalette(look.palette);
        QWidget window;
        auto* field = new QLineEdit(&window);
        // The field is created before the swatch, so Tab goes from the field to the swatch.
        field->setGeometry(10, 10, 100, 22);
        auto* swatch = new ColorSwatch(&window);
        swatch->setGeometry(10, 40, 67, 22);
        window.resize(200, 80);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        field->setFocus();
        // A click leaves the focus where it was: Return then still reaches the default button.
        QTest::mouseClick(swatch, Qt::LeftButton);
        EXPECT_EQ(focused(), field);
        QTest::keyClick(field, Qt::Key_Tab);
        ASSERT_EQ(focused(), swatch);

        const QColor highlight = swatch->palette().color(QPalette::Highlight);
        // The highlight colour is among the fills because a focus frame drawn in that colour alone
        // would vanish on it.
        for (const QColor& fill :
             {QColor(Qt::white), QColor(Qt::black), highlight, QColor(0xC0, 0x39, 0x2B)}) {
            SCOPED_TRACE(fill.name().toStdString());
            swatch->setFillColor(fill);
            // Inside the black border: the frame's three pixels, and the fill within them.
            const QRect frame = swatch->rect().adjusted(1, 1, -1, -1);
            const QRect within = swatch->rect().adjusted(4, 4, -4, -4);
            const QImage shown = swatch->grab().toImage();
            // The swatch is 67 by 22, so the frame area is 65 by 20 and one ring has 2 * 85 - 4 =
            // 166 pixels. The four corners would otherwise count twice.
            const int framePixels = 2 * (frame.width() + frame.height()) - 4; // one ring
            EXPECT_GE(differingFrom(shown, frame, fill), framePixels);
            EXPECT_EQ(differingFrom(shown, within, fill), 0);
            field->setFocus();
            EXPECT_EQ(differingFrom(swatch->grab().toImage(), frame, fill), 0)
                << "no frame without the focus";
            // Gives the focus back, since the next fill's first picture must show the frame again.
            swatch->setFocus();
        }
    }
}

TEST(ColourSwatchTest, SpaceOrReturnPressesItAsAClickDoes) {
    ColorSwatch swatch;
    QSignalSpy presses(&swatch, &ColorSwatch::pressed);
    QTest::mouseClick(&swatch, Qt::LeftButton);
    ASSERT_EQ(presses.count(), 1);
    struct Case {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool autoRepeat;
        int presses;
    };
    // An auto-repeated press counts for nothing, so holding Space down does not press again and
    // again. The keypad modifier is accepted because Enter on the keypad carries it; Ctrl is not.
    const Case cases[] = {
        {"Space", Qt::Key_Space, Qt::NoModifier, false, 1},
        {"Return", Qt::Key_Return, Qt::NoModifier, false, 1},
        {"Enter", Qt::Key_Enter, Qt::KeypadModifier, false, 1},
        {"Space held down", Qt::Key_Space, Qt::NoModifier, true, 0},
        {"Ctrl+Return", Qt::Key_Return, Qt::ControlModifier, false, 0},
        {"a letter", Qt::Key_A, Qt::NoModifier, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        presses.clear();
        // The event is built by hand because QTest::keyClick has no way to mark a key as
        // auto-repeated. It goes straight to the swatch, which is not shown and needs no focus
        // here.
        QKeyEvent key(QEvent::KeyPress, c.key, c.modifiers, QString(), c.autoRepeat);
        QApplication::sendEvent(&swatch, &key);
        EXPECT_EQ(presses.count(), c.presses);
    }
}

class SwatchKeysTest : public EditingTest {
protected:
    static myNSColorPanel& panel() { return *myNSColorPanel::shared(); }
};

TEST_F(SwatchKeysTest, InTheSegmentDialogTabReachesTheSwatchesAndTheirKeysTargetThePanel) {
    runDialog([] { window().AddItem(); },
              [](frmAdd& d) {
                  d.activateWindow();
                  ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
                  // The list must match in order as well as content; the Tab after btnOK leads
                  // back to popMins and ends the round.
                  EXPECT_EQ(tabRound(d.popMins),
                            (QList<QWidget*>{d.popMins, d.popSecs, d.btnColor, d.txtDescription,
                                             d.btnTextColor, d.txtAnnotation, d.chkShowAnnotation,
                                             d.txtNotes, d.btnCancel, d.btnOK}));

                  QTest::keyClick(d.btnColor, Qt::Key_Space);
                  EXPECT_TRUE(panel().isVisible());
                  EXPECT_EQ(panel().iChoice, 0);
                  EXPECT_EQ(panel().rectColor, d.btnColor);
                  // A border of 3 marks the swatch that the panel targets; it returns to 1 when
                  // the other swatch takes over.
                  EXPECT_EQ(d.btnColor->borderWidth(), 3);

                  // Return presses the swatch, not the dialog's default button.
                  QTest::keyClick(d.btnTextColor, Qt::Key_Return);
                  EXPECT_EQ(panel().iChoice, 1);
                  EXPECT_EQ(panel().rectColor, d.btnTextColor);
                  EXPECT_EQ(d.btnColor->borderWidth(), 1);
                  EXPECT_EQ(d.btnTextColor->borderWidth(), 3);
                  EXPECT_TRUE(d.isVisible());
                  // A colour set in the panel must arrive at the targeted swatch.
                  panel().setCurrentColor(QColor(0x20, 0x40, 0x60));
                  EXPECT_EQ(d.btnTextColor->fillColor(), QColor(0x20, 0x40, 0x60));
                  click(d.btnCancel);
              });
    EXPECT_EQ(rows().count(), 0);
}

TEST_F(SwatchKeysTest, InTheInspectorTabReachesTheSwatchesAndTheirKeysTargetThePanel) {
    setSegments({60});
    frmMain& w = window();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    clickCard(0);
    contInspector* inspector = w.conSidePanel();
    ASSERT_NE(inspector, nullptr);
    // The inspector is part of the main window, so the round also passes through the segment list
    // before it returns.
    EXPECT_EQ(tabRound(inspector->popMins),
              (QList<QWidget*>{inspector->popMins, inspector->popSecs, inspector->btnColor,
                               inspector->btnTextColor, inspector->txtAnnotation,
                               inspector->chkShowAnnotation, inspector->txtNotes,
                               inspector->txtDescription, inspector->btnCancel,
                               inspector->btnUpdate, w.lbClock()}));
    // Taken before the presses, so that a Return that reached Update would show as a difference in
    // the rows.
    const std::vector<SegmentRow> before = rows().allRows();

    QTest::keyClick(inspector->btnColor, Qt::Key_Space);
    EXPECT_TRUE(panel().isVisible());
    EXPECT_EQ(panel().iChoice, 2);
    EXPECT_EQ(panel().rectColor, inspector->btnColor);
    EXPECT_EQ(inspector->lblUpdated->text(), contInspector::kChanged) << "a press is an edit";

    // Return presses the swatch, not Update.
    QTest::keyClick(inspector->btnTextColor, Qt::Key_Return);
    EXPECT_EQ(panel().iChoice, 3);
    EXPECT_EQ(panel().rectColor, inspector->btnTextColor);
    EXPECT_EQ(rows().allRows(), before);
    EXPECT_EQ(w.conSidePanel(), inspector);
    EXPECT_TRUE(ui.messages.isEmpty());
}

} // namespace
