// The main window follows the clock: whatever changes it, the canvas and the status bar repaint.
#include "editing/EditingFixture.h"
#include "settings/dlgName.h"
#include "shell/EventCanvas.h"

#include <QLineEdit>

namespace {

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

class WindowFollowsClock : public EditingTest {
protected:
    // True when both the canvas and the status bar repaint after `change`.
    bool repaintsAfter(const std::function<void()>& change) {
        PaintCounter canvas(window().Canvas1()), status(window().StatusBar());
        QCoreApplication::processEvents(); // paints that were due already
        canvas.paints = status.paints = 0;
        change();
        return QTest::qWaitFor([&] { return canvas.paints > 0 && status.paints > 0; }, 1000);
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
             rows().setRow(0, SegmentRow::ofDuration(90));
         }},
        {"a row added",
         [] {
             rows().appendRow(SegmentRow::ofDuration(30));
         }},
        {"a row moved",
         [] {
             rows().moveRowTo(0, 1);
         }},
        {"a row removed",
         [] {
             rows().removeRowAt(0);
         }},
        {"the timing rule",
         [] {
             clock().ReCalculateTime();
         }},
        {"the clock's own values",
         [] {
             clock().announceChange();
         }},
        {"every row replaced",
         [] {
             rows().setRows({SegmentRow::ofDuration(10)});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(repaintsAfter(c.change));
    }
}

TEST_F(WindowFollowsClock, TheClockPropertiesDialogIsFollowedToo) {
    EXPECT_TRUE(repaintsAfter([] {
        QTimer::singleShot(0, [] {
            dlgName& dialog = dlgName::instance();
            dialog.edClockName->setText(QStringLiteral("Evening"));
            QTest::mouseClick(dialog.btnOK, Qt::LeftButton);
        });
        window().NameClock();
    }));
    EXPECT_EQ(clock().szClockName, "Evening");
}

} // namespace
