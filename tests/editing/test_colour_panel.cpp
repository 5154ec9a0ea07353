// The one colour panel: swatch presses, targets, and picking colours while the dialog is modal.
#include "app/tbNew.h"
#include "editing/ColorSwatch.h"
#include "editing/EditingFixture.h"
#include "support/DiagnosticLines.h"
#include "support/EventCount.h"
#include "support/QtPrinters.h"
#include "support/RunAgain.h"
#include "support/WaitFor.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <functional>

namespace {

class ColourPanelTest : public EditingTest {
protected:
    static myNSColorPanel& panel() { return *myNSColorPanel::shared(); }
    // Whether the keyboard goes to `widget`'s window: QWidget::isActiveWindow() also holds for
    // the window a tool window belongs to.
    static bool hasKeyboard(const QWidget* widget) {
        const QWindow* window = widget->window()->windowHandle();
        return window && QGuiApplication::focusWindow() == window;
    }
    // A window that asks for the panel: its two swatches and its description.
    struct Asking {
        QWidget* window;
        ColorSwatch* colour;
        ColorSwatch* textColour;
        QLineEdit* description;
    };
    // Runs `inEach` in the segment dialog (Add Item), then in the inspector of a clock of one
    // segment, beside the main window shown with the keyboard; hands back the inspector.
    contInspector* inTheDialogThenTheInspector(const std::function<void(const Asking&)>& inEach) {
        window().show();
        EXPECT_TRUE(
            waitFor("the main window to take the focus", [] { return hasKeyboard(&window()); }));
        runDialog([] { window().AddItem(); },
                  [&](frmAdd& d) {
                      SCOPED_TRACE("the segment dialog");
                      ASSERT_TRUE(
                          waitFor("the dialog to take the focus", [&] { return hasKeyboard(&d); }));
                      inEach({&d, d.btnColor, d.btnTextColor, d.txtDescription});
                      click(d.btnCancel);
                  });
        SCOPED_TRACE("the inspector");
        setSegments({60});
        clickCard(0);
        contInspector* inspector = window().conSidePanel();
        if (inspector)
            inEach({&window(), inspector->btnColor, inspector->btnTextColor,
                    inspector->txtDescription});
        return inspector;
    }
    // The panel's grid of basic colours (its first colour well).
    static QWidget* basicColours() {
        for (QWidget* child : panel().findChildren<QWidget*>())
            if (QByteArray(child->metaObject()->className()).contains("WellArray"))
                return child;
        return nullptr;
    }
};

TEST_F(ColourPanelTest, CreatedHiddenWithoutATarget) {
    ASSERT_NE(myNSColorPanel::shared(), nullptr);
    EXPECT_FALSE(panel().isVisible());
    EXPECT_EQ(panel().iChoice, 99);
    EXPECT_TRUE(panel().testOption(QColorDialog::NoButtons));
    EXPECT_FALSE(panel().isModal());
}

TEST_F(ColourPanelTest, SwatchesTargetThePanelWhichTakesInputWhileTheDialogIsModal) {
    runDialog([] { window().AddItem(); },
              [](frmAdd& d) {
                  click(d.btnColor);
                  EXPECT_TRUE(panel().isVisible());
                  EXPECT_EQ(panel().iChoice, 0);
                  EXPECT_EQ(panel().rectColor, d.btnColor);
                  EXPECT_EQ(d.btnColor->borderWidth(), 3);
                  EXPECT_EQ(d.btnTextColor->borderWidth(), 1);
                  EXPECT_EQ(d.btnColor->fillColor(), QColor(Qt::white)) << "a press picks nothing";

                  panel().setCurrentColor(QColor(0x20, 0x40, 0x60));
                  EXPECT_EQ(d.btnColor->fillColor(), QColor(0x20, 0x40, 0x60));
                  EXPECT_EQ(panel().chosenColor, QColor(0x20, 0x40, 0x60));

                  click(d.btnTextColor);
                  EXPECT_EQ(panel().iChoice, 1);
                  EXPECT_EQ(d.btnColor->borderWidth(), 1);
                  EXPECT_EQ(d.btnTextColor->borderWidth(), 3);

                  // A real click in the panel's colour grid while the dialog is modal.
                  QWidget* grid = basicColours();
                  ASSERT_NE(grid, nullptr);
                  panel().setCurrentColor(QColor(0x20, 0x40, 0x60));
                  QTest::mouseClick(grid, Qt::LeftButton, {},
                                    QPoint(grid->width() / 16, grid->height() / 12));
                  EXPECT_NE(panel().currentColor(), QColor(0x20, 0x40, 0x60))
                      << "the panel took the click";
                  EXPECT_EQ(d.btnTextColor->fillColor(), panel().currentColor());
                  EXPECT_EQ(d.btnColor->fillColor(), QColor(0x20, 0x40, 0x60));
                  click(d.btnOK);
              });
    EXPECT_FALSE(panel().isVisible());
    EXPECT_EQ(panel().iChoice, 99);
    ASSERT_EQ(rows().count(), 1);
    EXPECT_EQ(rows().cell(0, SegmentRow::Color), "&h00204060");
    EXPECT_EQ(TextForms::colorFromText(rows().cell(0, SegmentRow::TextColor)),
              panel().currentColor());
}

// A press shows the pressed swatch's colour in the panel, not the colour last picked: the same
// colour picked for both swatches of a segment lands in both, in the dialog and the inspector.
TEST_F(ColourPanelTest, ThePanelShowsThePressedSwatchsColourSoEveryPickLands) {
    const QColor red(0xE0, 0x10, 0x10);
    const auto pickTheSameForBoth = [&](ColorSwatch* background, ColorSwatch* text) {
        const QColor textBefore = text->fillColor();
        click(background);
        EXPECT_EQ(panel().currentColor(), background->fillColor());
        panel().setCurrentColor(red);
        EXPECT_EQ(background->fillColor(), red);
        click(text);
        EXPECT_EQ(panel().currentColor(), textBefore) << "the text swatch's, not the last pick";
        EXPECT_EQ(text->fillColor(), textBefore) << "showing a colour picks nothing";
        EXPECT_EQ(panel().chosenColor, red);
        panel().setCurrentColor(red);
        EXPECT_EQ(text->fillColor(), red);
    };
    runDialog([] { window().AddItem(); },
              [&](frmAdd& d) {
                  pickTheSameForBoth(d.btnColor, d.btnTextColor);
                  click(d.btnOK);
              });
    ASSERT_EQ(rows().count(), 1);
    EXPECT_EQ(TextForms::colorFromText(rows().cell(0, SegmentRow::Color)), red);
    EXPECT_EQ(TextForms::colorFromText(rows().cell(0, SegmentRow::TextColor)), red);

    setSegments({60});
    clickCard(1);
    contInspector* inspector = window().conSidePanel();
    ASSERT_NE(inspector, nullptr);
    pickTheSameForBoth(inspector->btnColor, inspector->btnTextColor);
    click(inspector->btnUpdate);
    EXPECT_EQ(TextForms::colorFromText(rows().cell(1, SegmentRow::Color)), red);
    EXPECT_EQ(TextForms::colorFromText(rows().cell(1, SegmentRow::TextColor)), red);
}

TEST_F(ColourPanelTest, CancelAndTheCloseBoxDropPickedColoursAndCloseThePanel) {
    for (bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox ? "close box" : "Cancel");
        setSegments({60});
        window().lbClock()->selectRow(0);
        const std::vector<SegmentRow> before = rows().allRows();
        runDialog([] { window().EditItem(); },
                  [&](frmAdd& d) {
                      click(d.btnColor);
                      const QColor picked(0x99, closeBox ? 0x01 : 0x02, 0x00);
                      panel().setCurrentColor(picked);
                      EXPECT_EQ(d.btnColor->fillColor(), picked);
                      if (closeBox)
                          d.close();
                      else
                          click(d.btnCancel);
                  });
        EXPECT_EQ(rows().allRows(), before);
        EXPECT_FALSE(panel().isVisible());
        EXPECT_EQ(panel().iChoice, 99);
        SetUp();
    }
}

TEST_F(ColourPanelTest, WithoutAPressedSwatchNothingIsColoured) {
    for (int target : {0, 1, 2, 3, 99, 7}) {
        SCOPED_TRACE(target);
        panel().iChoice = target;
        panel().setCurrentColor(QColor(0x10 + target, 0x20, 0x30));
        EXPECT_EQ(panel().chosenColor, QColor(0x10 + target, 0x20, 0x30));
    }
}

TEST_F(ColourPanelTest, InspectorSwatchesTakeThePickedColourOnceHandedOver) {
    setSegments({60});
    clickCard(0);
    contInspector* inspector = window().conSidePanel();
    ASSERT_NE(inspector, nullptr);
    ASSERT_NE(inspector->btnColor, nullptr);
    const QColor text = inspector->btnTextColor->fillColor();
    click(inspector->btnColor);
    EXPECT_EQ(panel().iChoice, 2);
    EXPECT_EQ(panel().rectColor, inspector->btnColor);
    panel().setCurrentColor(QColor(0x01, 0x02, 0x03));
    EXPECT_EQ(inspector->btnColor->fillColor(), QColor(0x01, 0x02, 0x03));
    EXPECT_EQ(inspector->btnTextColor->fillColor(), text);
    click(inspector->btnTextColor);
    EXPECT_EQ(panel().iChoice, 3);
    panel().setCurrentColor(QColor(0x04, 0x05, 0x06));
    EXPECT_EQ(inspector->btnTextColor->fillColor(), QColor(0x04, 0x05, 0x06));
    EXPECT_EQ(inspector->btnColor->fillColor(), QColor(0x01, 0x02, 0x03));

    // Update closes the panel and clears its target: the inspector, still shown, takes no more.
    click(inspector->btnUpdate);
    ASSERT_EQ(window().conSidePanel(), inspector);
    EXPECT_FALSE(panel().isVisible());
    EXPECT_EQ(panel().iChoice, 99);
    panel().setCurrentColor(QColor(0x07, 0x08, 0x09));
    EXPECT_EQ(inspector->btnTextColor->fillColor(), QColor(0x04, 0x05, 0x06));
}

// The panel stays up when the inspector goes without asking (its segment was deleted, say):
// the closed inspector's swatch is never touched again, and a later inspector takes colours
// only once one of its own swatches is pressed.
TEST_F(ColourPanelTest, AClosedInspectorsSwatchReceivesNothingNorDoesTheNextUntilPressed) {
    setSegments({60, 60, 60});
    clickCard(0);
    QPointer<contInspector> first = window().conSidePanel();
    ASSERT_FALSE(first.isNull());
    click(first->btnColor);
    const QColor before = first->btnColor->fillColor();
    window().tbMain1()->item(tbNew::tbDelete)->trigger();
    ASSERT_EQ(window().conSidePanel(), nullptr);
    ASSERT_TRUE(panel().isVisible());
    EXPECT_EQ(panel().iChoice, 2) << "closing the inspector leaves the panel as it was";

    panel().setCurrentColor(QColor(0x0A, 0x0B, 0x0C)); // the inspector is closing
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(first->btnColor->fillColor(), before);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(first.isNull());
    panel().setCurrentColor(QColor(0x0D, 0x0E, 0x0F)); // and now gone
    EXPECT_EQ(panel().chosenColor, QColor(0x0D, 0x0E, 0x0F));

    clickCard(1);
    contInspector* second = window().conSidePanel();
    ASSERT_NE(second, nullptr);
    const QColor background = second->btnColor->fillColor();
    panel().setCurrentColor(QColor(0x11, 0x12, 0x13));
    EXPECT_EQ(second->btnColor->fillColor(), background);
    EXPECT_TRUE(second->lblUpdated->text().isEmpty()) << "no change the user did not make";
    click(second->btnColor);
    panel().setCurrentColor(QColor(0x14, 0x15, 0x16));
    EXPECT_EQ(second->btnColor->fillColor(), QColor(0x14, 0x15, 0x16));
}

// The panel takes the keyboard wherever it is opened from, at its first showing and when it is
// already up behind the window that asks again: Escape, pressed for the panel, closes it and
// nothing else, and the edits of the window that asked stay as they were.
TEST_F(ColourPanelTest, ThePanelTakesTheKeyboardAndEscapeClosesItAlone) {
    const auto escapeClosesThePanelAlone = [this](QWidget* asking, ColorSwatch* swatch,
                                                  QLineEdit* description) {
        for (const bool alreadyUp : {false, true}) {
            SCOPED_TRACE(alreadyUp ? "the panel already up" : "the panel's first showing");
            if (alreadyUp) {
                click(swatch);
                asking->activateWindow();
                ASSERT_TRUE(
                    waitFor("the window to take the focus", [&] { return hasKeyboard(asking); }));
                ASSERT_TRUE(panel().isVisible());
            }
            description->setFocus();
            // Typing goes after the text, which shows from its start.
            QTest::keyClick(description, Qt::Key_End);
            QTest::keyClicks(description, QStringLiteral(" edited"));
            click(swatch);
            ASSERT_TRUE(
                waitFor("the panel to take the keyboard", [] { return hasKeyboard(&panel()); }));
            // A key goes where the keyboard is.
            QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Escape);
            EXPECT_FALSE(panel().isVisible());
            EXPECT_TRUE(ui.messages.isEmpty()) << ui.messageTexts().join(u'|').toStdString();
            EXPECT_TRUE(asking->isVisible());
            EXPECT_TRUE(description->text().endsWith(QStringLiteral(" edited")));
        }
    };
    contInspector* inspector = inTheDialogThenTheInspector([&](const Asking& asking) {
        // The dialog's colour, the inspector's text colour.
        const bool inDialog = asking.window != &window();
        escapeClosesThePanelAlone(asking.window, inDialog ? asking.colour : asking.textColour,
                                  asking.description);
    });
    ASSERT_NE(inspector, nullptr);
    EXPECT_EQ(window().conSidePanel(), inspector);
    EXPECT_EQ(inspector->lblUpdated->text(), contInspector::kChanged);
}

// The window that asked for the panel, given the focus without a click in it (Alt+Tab, or the
// window manager activating it), brings the panel back in front of it.
TEST_F(ColourPanelTest, TheWindowThatAskedTakingTheFocusBringsThePanelBackInFront) {
    const auto focusedAgainRaisesThePanel = [](QWidget* asking, ColorSwatch* swatch) {
        click(swatch);
        ASSERT_TRUE(panel().isVisible());
        ASSERT_TRUE(
            waitFor("the panel to take the keyboard", [] { return hasKeyboard(&panel()); }));
        // Each raise tells the window it moved in the stacking order.
        const EventCount raises(&panel(), QEvent::ZOrderChange);
        asking->activateWindow(); // as the window manager hands it the focus
        ASSERT_TRUE(waitFor("the window to take the focus", [&] { return hasKeyboard(asking); }));
        EXPECT_GE(raises.count, 1);
    };
    const contInspector* inspector = inTheDialogThenTheInspector([&](const Asking& asking) {
        // The dialog's text colour, the inspector's colour.
        const bool inDialog = asking.window != &window();
        focusedAgainRaisesThePanel(asking.window, inDialog ? asking.textColour : asking.colour);
    });
    ASSERT_NE(inspector, nullptr);
}

TEST_F(ColourPanelTest, SwatchPressesAreDiagnosticLinesForADeveloperOnly) {
    setSegments({60});
    for (const bool turnedOn : {false, true}) {
        SCOPED_TRACE(turnedOn);
        DiagnosticLines log(turnedOn);
        runDialog([] { window().AddItem(); },
                  [](frmAdd& d) {
                      click(d.btnColor);
                      click(d.btnTextColor);
                      click(d.btnCancel);
                  });
        clickCard(0);
        contInspector* inspector = window().conSidePanel();
        ASSERT_NE(inspector, nullptr);
        click(inspector->btnTextColor);
        inspector->takeDown(contInspector::Closing::WithoutQuestion);
        myNSColorPanel::closeShared();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        QStringList presses;
        for (const QString& line : log.lines)
            if (line.endsWith(QStringLiteral(" Clicked")) || line.contains(QStringLiteral("Show")))
                presses.append(line);
        const QStringList shown{"btnColor Clicked",      "Color Panel MBS Shown",
                                "ColPicker Show Called", "btnTextColor Clicked",
                                "btnTextColor Clicked",  "Color Panel MBS Shown",
                                "ColPicker Show Called"};
        EXPECT_EQ(presses, turnedOn ? shown : QStringList());
        EXPECT_EQ(log.lines.isEmpty(), !turnedOn);
    }
}

// The panel comes up on the screen beside the window that asked for it, never over the buttons
// that end the editing: the segment dialog wherever it stands, and the inspector in the main
// window.
class ColourPanelPlaceTest : public ColourPanelTest {
protected:
    static QRect onScreen(const QWidget* widget) {
        return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
    }
    static QRect screen() { return QGuiApplication::primaryScreen()->availableGeometry(); }
    static std::string text(const QRect& r) { return testing::PrintToString(r); }
    static void expectClearOf(const std::vector<const QWidget*>& buttons) {
        const QRect place = panel().frameGeometry();
        EXPECT_TRUE(screen().contains(place)) << text(place) << " on " << text(screen());
        for (const QWidget* button : buttons)
            EXPECT_FALSE(place.intersects(onScreen(button)))
                << button->objectName().toStdString() << " " << text(onScreen(button)) << " under "
                << text(place);
    }
    // The panel called up by the Color swatch of the inspector of a one-segment clock.
    contInspector* pressColourInTheInspector() {
        window().show();
        setSegments({60});
        clickCard(0);
        contInspector* inspector = window().conSidePanel();
        if (inspector != nullptr)
            click(inspector->btnColor);
        return inspector;
    }
};

TEST_F(ColourPanelPlaceTest, BesideTheSegmentDialogWhereverItStands) {
    enum class Stand { Centred, Left, Right, Top, Bottom };
    for (Stand stand : {Stand::Centred, Stand::Left, Stand::Right, Stand::Top, Stand::Bottom}) {
        SCOPED_TRACE(static_cast<int>(stand));
        runDialog([] { window().AddItem(); },
                  [&](frmAdd& d) {
                      const QRect s = screen();
                      QRect frame = d.frameGeometry();
                      frame.moveCenter(s.center());
                      if (stand == Stand::Left)
                          frame.moveLeft(s.left());
                      if (stand == Stand::Right)
                          frame.moveRight(s.right());
                      if (stand == Stand::Top)
                          frame.moveTop(s.top());
                      if (stand == Stand::Bottom)
                          frame.moveBottom(s.bottom());
                      d.move(frame.topLeft());
                      click(d.btnTextColor);
                      ASSERT_TRUE(panel().isVisible());
                      expectClearOf({d.btnOK, d.btnCancel});
                      click(d.btnCancel);
                  });
        EXPECT_FALSE(panel().isVisible());
    }
}

TEST_F(ColourPanelPlaceTest, ClearOfTheInspectorsButtons) {
    contInspector* inspector = pressColourInTheInspector();
    ASSERT_NE(inspector, nullptr);
    ASSERT_TRUE(panel().isVisible());
    expectClearOf(
        {inspector->btnUpdate, inspector->btnCancel, inspector->btnColor, inspector->btnTextColor});
}

// A press while the panel is up places it as its first showing would: after the main window
// has moved, it does not stay over the inspector's fields.
TEST_F(ColourPanelPlaceTest, EveryPressPlacesItAsItsFirstShowingDoes) {
    contInspector* inspector = pressColourInTheInspector();
    ASSERT_NE(inspector, nullptr);
    ASSERT_TRUE(panel().isVisible());
    const QRect first = panel().frameGeometry();

    window().move(window().pos() + QPoint(100, 40));
    QCoreApplication::processEvents();
    click(inspector->btnTextColor);
    const QRect second = panel().frameGeometry();
    EXPECT_NE(second, first);
    expectClearOf({static_cast<const QWidget*>(inspector->popMins), inspector->btnColor,
                   inspector->txtDescription, inspector->btnUpdate, inspector->btnCancel});

    panel().closePanel();
    click(inspector->btnTextColor);
    EXPECT_EQ(panel().frameGeometry(), second) << "as if it came up now";
}

// Where the screen has room beside the window, the panel covers none of it, wherever the
// window stands.
TEST_F(ColourPanelPlaceTest, BesideAWindowWithRoomOnEitherSide) {
    for (bool atLeft : {true, false}) {
        SCOPED_TRACE(atLeft ? "window at the left" : "window at the right");
        QWidget asking;
        asking.resize(160, 120);
        auto* pressed = new ColorSwatch(&asking);
        auto* other = new ColorSwatch(&asking);
        pressed->setGeometry(10, 10, 60, 20);
        other->setGeometry(10, 40, 60, 20);
        asking.show();
        QRect frame = asking.frameGeometry();
        frame.moveCenter(screen().center());
        if (atLeft)
            frame.moveLeft(screen().left());
        else
            frame.moveRight(screen().right());
        asking.move(frame.topLeft());
        panel().takeSwatchPress(pressed, other, myNSColorPanel::InspectorBackground);
        ASSERT_TRUE(panel().isVisible());
        EXPECT_TRUE(screen().contains(panel().frameGeometry()));
        EXPECT_FALSE(panel().frameGeometry().intersects(asking.frameGeometry()));
        panel().closePanel();
    }
}

// Where nothing fits beside the asking window, the panel stands beside its OK and Cancel, never
// over them, even where they are what a panel with no room anywhere would cover: the top of
// the screen, on the side away from the window's centre.
TEST_F(ColourPanelPlaceTest, WithNoRoomBesideTheWindowClearOfItsOKAndCancel) {
    QWidget asking;
    asking.setGeometry(screen().adjusted(100, 100, -100, -100));
    auto* pressed = new ColorSwatch(&asking);
    auto* other = new ColorSwatch(&asking);
    pressed->setGeometry(10, 10, 60, 20);
    other->setGeometry(10, 40, 60, 20);
    auto* ok = new QPushButton(QStringLiteral("OK"), &asking);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), &asking);
    ok->setGeometry(asking.width() - 90, 10, 80, 20);
    cancel->setGeometry(asking.width() - 180, 10, 80, 20);
    asking.show();
    panel().takeSwatchPress(pressed, other, myNSColorPanel::DialogBackground);
    ASSERT_TRUE(panel().isVisible());
    EXPECT_TRUE(panel().frameGeometry().intersects(asking.frameGeometry()))
        << "no room beside the window";
    expectClearOf({ok, cancel});
    panel().closePanel();
}

// The same places on screens smaller than the tests' desktop, where the panel no longer fits
// beside the segment dialog or the main window.
TEST(ColourPanelOnSmallScreens, KeepsClearOfTheButtons) {
    RunAgain::expectPassingOnSmallScreens(QStringLiteral("ColourPanelPlaceTest.*"));
}

} // namespace
