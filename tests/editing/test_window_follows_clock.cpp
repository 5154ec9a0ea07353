// The main window follows the clock: whatever changes it, the canvas and the status bar repaint.
#include "app/tbNew.h"
#include "document/ClockWriter.h"
#include "editing/EditingFixture.h"
#include "rendering/ClockFace.h"
#include "rendering/ClockFacePainter.h"
#include "settings/dlgName.h"
#include "support/ClockEdits.h"
#include "support/EventCount.h"
#include "ui-kit/Appearance.h"
#include "ui-kit/EventCanvas.h"

#include <QPainter>
#include <QTemporaryDir>

#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

class WindowFollowsClock : public EditingTest {
protected:
    // True when the status bar repaints after `change`, and the canvas too unless the face
    // stays as it was.
    bool repaintsAfter(const std::function<void()>& change, bool faceChanges = true) {
        EventCount canvas(window().Canvas1(), QEvent::Paint),
            status(window().StatusBar(), QEvent::Paint);
        QCoreApplication::processEvents(); // paints that were due already
        canvas.count = status.count = 0;
        change();
        return QTest::qWaitFor(
            [&] { return (canvas.count > 0 || !faceChanges) && status.count > 0; }, 1000);
    }
};

TEST_F(WindowFollowsClock, EveryKindOfChangeRepaintsTheFaceAndTheStatusBar) {
    setSegments({60, 120});
    struct Case {
        const char* name;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"a row set",
         [] {
             clock().replaceSegment(0, SegmentRow::ofDuration(90), false);
         }},
        {"a row added",
         [] {
             clock().addSegment(SegmentRow::ofDuration(30), false);
         }},
        {"a row moved",
         [] {
             clock().moveSegment(0, 1);
         }},
        {"a row removed",
         [] {
             clock().removeSegment(0);
         }},
        {"a duration",
         [] {
             SegmentRow row = rows().row(0);
             row.setDuration(45);
             clock().replaceSegment(0, row, false);
         }},
        {"the clock's own values",
         [] {
             ClockEdits::changeProperties(clock(),
                                          [](ClockState::Properties& p) { p.length = 7200; });
         }},
        {"every row replaced",
         [] {
             clock().takeDocument({.rows = {SegmentRow::ofDuration(10)}});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(repaintsAfter(c.change));
    }
}

TEST_F(WindowFollowsClock, TheClockPropertiesDialogIsFollowedToo) {
    // The face does not show the name; the status bar does.
    EXPECT_TRUE(repaintsAfter(
        [] {
            QTimer::singleShot(0, [] {
                dlgName& dialog = dlgName::instance();
                dialog.edClockName->setText(QStringLiteral("Evening"));
                QTest::mouseClick(dialog.btnOK, Qt::LeftButton);
            });
            window().NameClock();
        },
        false));
    EXPECT_EQ(clock().szClockName(), "Evening");
}

// The logo area repaints when the clock's logo is another, and only then.
TEST_F(WindowFollowsClock, TheLogoAreaFollowsTheLogo) {
    window().resize(frmMain::DesignSize);
    window().show();
    EventCount logo(window().cLogo(), QEvent::Paint);
    const auto repaints = [&](const std::function<void()>& change) {
        for (int i = 0; i < 4; ++i)
            QCoreApplication::processEvents();
        logo.count = 0;
        change();
        return QTest::qWaitFor([&] { return logo.count > 0; }, 300);
    };
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    EXPECT_TRUE(repaints([&] { clock().setLogo(picture, QStringLiteral("uu"), QString()); }));
    EXPECT_FALSE(repaints([] { clock().addSegment(SegmentRow::ofDuration(60), false); }));
    EXPECT_TRUE(repaints([] { clock().clearLogo(); }));
    EXPECT_TRUE(repaints([&] { clock().setLogo(picture, QStringLiteral("uu"), QString()); }));
    EXPECT_TRUE(repaints([] { clock().startNewClock(clock().newClockProperties(0)); }));
}

} // namespace

namespace {

// Each change, driven as a user drives it, paints the clock face exactly once; a change to
// nothing the face shows does not paint it at all.
class OnePaintPerChange : public EditingTest {
protected:
    void SetUp() override {
        EditingTest::SetUp();
        window().resize(frmMain::DesignSize);
        window().show();
        setSegments({60, 120, 180});
        settle();
    }

    // Everything posted has been handled: the window is drawn and quiet.
    static void settle() {
        for (int i = 0; i < 4; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }

    struct Paints {
        int canvas = 0;
        int status = 0;
    };

    // Canvas and status bar paints from `change` until the window is quiet again.
    Paints paintsOf(const std::function<void()>& change) {
        settle();
        EventCount canvas(window().Canvas1(), QEvent::Paint),
            status(window().StatusBar(), QEvent::Paint);
        counted = {&canvas, &status};
        change();
        // After a drag the timing rule follows a moment later.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !window().tmrEdit()->isActive(); }, 2000));
        EXPECT_TRUE(QTest::qWaitFor([&] { return status.count > 0; }, 1000));
        settle();
        counted = {};
        return {canvas.count, status.count};
    }

    // Paints so far belong to what came before the change (a dialog coming up over the
    // window, the inspector making room for it): they are not counted.
    static void countFromHere() {
        settle();
        for (EventCount* counter : counted)
            counter->count = 0;
    }

    static QWidget* button(tbNew::Item item) {
        return window().tbMain1()->widgetForAction(window().tbMain1()->item(item));
    }
    static void press(tbNew::Item item) { QTest::mouseClick(button(item), Qt::LeftButton); }

    // Runs `act` on the modal dialog of type D once a command has brought it up.
    template <typename D> static void onDialog(const std::function<void(D&)>& act) {
        QTimer::singleShot(0, [act] {
            auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            // The dialog fills itself from the clock when it becomes active.
            EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == dialog; }));
            countFromHere();
            act(*dialog);
        });
    }

    static void replaceText(QWidget* field, const QString& text) {
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, text);
    }

    static inline std::array<EventCount*, 2> counted{};
};

TEST_F(OnePaintPerChange, EveryCommandDrivenByHandPaintsTheFaceOnce) {
    QTemporaryDir folder;
    const QString document = folder.filePath(QStringLiteral("other.clock"));
    {
        ClockState other;
        other.takeDocument({.rows = {SegmentRow::ofDuration(300), SegmentRow::ofDuration(600),
                                     SegmentRow::ofDuration(900)}});
        ASSERT_TRUE(ClockWriter().writeFile(other, document));
    }

    struct Case {
        const char* name;
        std::function<void()> before; // not counted
        std::function<void()> change;
        int facePaints;
    };
    const Case cases[] = {
        {"Add from the toolbar", [] {},
         [] {
             onDialog<frmAdd>([](frmAdd& d) {
                 QTest::keyClick(d.popMins, Qt::Key_Down);
                 QTest::keyClicks(d.txtDescription, QStringLiteral("Weather"));
                 click(d.btnOK);
             });
             press(tbNew::tbAdd);
         },
         1},
        {"Edit by a double click on a card", [] {},
         [] {
             onDialog<frmAdd>([](frmAdd& d) {
                 replaceText(d.txtDescription, QStringLiteral("Sport"));
                 click(d.btnOK);
             });
             QTest::mouseDClick(window().lbClock()->viewport(), Qt::LeftButton, {}, cardCentre(1));
         },
         1},
        {"Delete from the toolbar", [] { clickCard(0); }, [] { press(tbNew::tbDelete); }, 1},
        {"a card dragged to another place", [] {}, [] { dragCard(0, 2); }, 1},
        {"Update in the inspector", [] { clickCard(1); },
         [] {
             contInspector* inspector = window().conSidePanel();
             replaceText(inspector->txtDescription, QStringLiteral("Travel"));
             QTest::keyClick(inspector->popSecs, Qt::Key_Down);
             click(inspector->btnUpdate);
         },
         1},
        {"notes updated in the inspector", [] {},
         [] {
             contInspector* inspector = window().conSidePanel();
             QTest::keyClicks(inspector->txtNotes, QStringLiteral("Call the studio"));
             click(inspector->btnUpdate);
         },
         0},
        {"the clock made two hours long in its properties", [] {},
         [] {
             onDialog<dlgName>([](dlgName& d) {
                 d.cboClock->setCurrentIndex(dlgName::Row120Minutes);
                 click(d.btnOK);
             });
             press(tbNew::tbProperties);
         },
         1},
        {"the clock renamed in its properties", [] {},
         [] {
             onDialog<dlgName>([](dlgName& d) {
                 replaceText(d.edClockName, QStringLiteral("Evening"));
                 click(d.btnOK);
             });
             press(tbNew::tbProperties);
         },
         0},
        {"another clock opened from the toolbar", [] {},
         [&] {
             ui.buttonAnswers.enqueue(QStringLiteral("Yes")); // the changes made above go
             ui.openAnswers.enqueue(document);
             press(tbNew::tbOpen);
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.before();
        const Paints paints = paintsOf(c.change);
        EXPECT_EQ(paints.canvas, c.facePaints);
        EXPECT_GE(paints.status, 1);
    }
    EXPECT_EQ(clock().iClock(), 3600) << "the opened clock";
    EXPECT_EQ(rows().count(), 3);
    EXPECT_EQ(ui.messages.size(), 1) << ui.messageTexts().join('\n').toStdString();
}

} // namespace

namespace {

// After an edit in the inspector the canvas of a large clock shows the face a whole paint of the
// edited clock gives: nothing of the wedge or its label as it was is left.
TEST_F(WindowFollowsClock, ALargeClockEditedInTheInspectorShowsWhatAWholePaintShows) {
    window().resize(frmMain::DesignSize);
    window().show();
    std::vector<SegmentRow> many;
    for (int i = 0; i < 600; ++i) {
        SegmentRow row;
        row.setDocumentDuration(6.0);
        row[SegmentRow::Description] = QStringLiteral("Local news and sport %1").arg(i);
        row[SegmentRow::Color] = TextForms::colorText(QColor::fromHsv((i * 37) % 360, 90, 240));
        row[SegmentRow::TextColor] = QStringLiteral("&h00000000");
        many.push_back(row);
    }
    clock().takeDocument({.rows = many});
    const auto drawnAndQuiet = [] {
        for (int i = 0; i < 4; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    };
    drawnAndQuiet();
    clickCard(300);
    ASSERT_EQ(window().lbClock()->selectedRow(), 300);
    drawnAndQuiet();
    window().conSidePanel()->txtDescription->setText(QStringLiteral("Weather and travel"));
    click(window().conSidePanel()->btnUpdate);
    drawnAndQuiet();
    ASSERT_EQ(rows().row(300)[SegmentRow::Description], "Weather and travel");

    const QSize canvas = window().Canvas1()->size();
    QImage shown(canvas, QImage::Format_RGB32);
    window().Canvas1()->render(&shown);
    QImage whole(canvas, QImage::Format_RGB32);
    QPainter painter(&whole);
    const bool dark = Appearance::isDarkMode();
    ClockFacePainter::paintBackground(painter, canvas, dark);
    ClockFacePainter(painter, dark, nullptr)
        .paint(ClockFace::layout(clock().iClock(), clock().iRunningTime(), dialSegments(rows()),
                                 canvas),
               canvas);
    painter.end();
    EXPECT_TRUE(shown == whole);
}

} // namespace
