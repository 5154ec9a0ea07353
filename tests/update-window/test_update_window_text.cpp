// The "Software Update" window shows its whole text at the fonts a user may choose for the
// system, in the light and the dark look, on the screens of a desktop and of a laptop, while it
// offers the version and while it downloads, and keeps it whole as its text, its font or its
// size change.
#include "UpdateFixture.h"
#include "support/LookContrast.h"
#include "support/RunAgain.h"
#include "support/WholeText.h"
#include "update/UpdateFeed.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStyleOptionProgressBar>

namespace {

using UpdateWindowText = UpdateFixture;
using LookContrast::ScopedLook;
using WholeText::ScopedApplicationFont;
using WholeText::systemFontOf;

// The longest version a feed may carry: the message wraps onto the most lines with it.
const QByteArray LongestVersion = "4" + QByteArray(UpdateFeed::MaximumVersionLength - 1, 'W');

// The percentage inside the room its style draws it in.
void expectBarWhole(const QProgressBar* bar) {
    const auto option = WholeText::paintedOption<QProgressBar, QStyleOptionProgressBar>(bar);
    const QRect room = bar->style()->subElementRect(QStyle::SE_ProgressBarLabel, &option, bar);
    const QFontMetrics metrics = bar->fontMetrics();
    WholeText::expectWithin(bar, {metrics.horizontalAdvance(bar->text()), metrics.height()}, room,
                            bar->text());
}

// Every shown control of the window shows its whole text (the message each line it wraps onto),
// lies inside the window and over no other; the window lies within its screen.
void expectWindowWhole(const UpdateWindow& window) {
    const QList<QWidget*> controls = window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (const QWidget* control : controls) {
        if (!control->isVisible())
            continue;
        SCOPED_TRACE(WholeText::nameOf(control));
        const auto* label = qobject_cast<const QLabel*>(control);
        if (label && label->wordWrap()) {
            EXPECT_LE(label->heightForWidth(label->width()), label->height())
                << "the last lines are cut";
            EXPECT_LE(label->minimumSizeHint().width(), label->width()) << "a word is cut";
        } else if (const auto* bar = qobject_cast<const QProgressBar*>(control)) {
            expectBarWhole(bar);
        } else {
            WholeText::expectControlWhole(control);
        }
        EXPECT_TRUE(window.rect().contains(control->geometry()))
            << testing::PrintToString(control->geometry()) << " beyond " << window.width() << " x "
            << window.height();
        for (const QWidget* other : controls) {
            if (other != control && other->isVisible()) {
                EXPECT_FALSE(control->geometry().intersects(other->geometry()))
                    << "over " << WholeText::nameOf(other);
            }
        }
    }
    const QScreen* screen = window.screen();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->availableGeometry().contains(window.frameGeometry()))
        << testing::PrintToString(window.frameGeometry()) << " beyond the screen's "
        << testing::PrintToString(screen->availableGeometry());
}

// Both views: the offer, then the download (which fails here, and stays shown). The window opens
// in the middle of its screen at the size its texts need.
TEST_F(UpdateWindowText, EveryViewReadsWholeAtSystemFontsOf9To14Points) {
    serveFeed("3.1");
    for (const bool dark : {false, true}) {
        const ScopedLook look(dark);
        for (int points = 9; points <= 14; ++points) {
            const ScopedApplicationFont applicationFont(systemFontOf(points));
            SCOPED_TRACE(testing::Message()
                         << (dark ? "dark" : "light") << ", " << points << " pt");
            UpdateWindow& window = offered();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
            EXPECT_EQ(window.pos(),
                      window.screen()->availableGeometry().center() - window.rect().center())
                << "opened off the middle of its screen";
            {
                SCOPED_TRACE("offering");
                expectWindowWhole(window);
            }
            window.InstallButton->click();
            ASSERT_TRUE(window.bar->isVisible());
            {
                SCOPED_TRACE("downloading");
                expectWindowWhole(window);
            }
            window.close();
            ASSERT_TRUE(
                waitFor("the update window to close", [] { return !UpdateWindow::exists(); }));
        }
    }
}

TEST(UpdateWindowTextOnSmallScreens, EveryViewReadsWholeOnEach) {
    RunAgain::expectPassingOnSmallScreens(
        QStringLiteral("UpdateWindowText.EveryView*"), [](const char*, const QString& output) {
            EXPECT_TRUE(output.contains(QLatin1String("PASSED  ] 1 test"))) << output.toStdString();
        });
}

// At its design size and font the window stands as designed, in both views.
TEST_F(UpdateWindowText, AtTheDesignFontEveryControlStandsAsDesigned) {
    serveFeed("3.1");
    for (const int points : {9, 10}) {
        const ScopedApplicationFont applicationFont(systemFontOf(points));
        SCOPED_TRACE(testing::Message() << points << " pt");
        UpdateWindow& window = offered();
        window.InstallButton->click(); // the download view's controls are placed too
        EXPECT_EQ(window.size(), UpdateWindow::DesignSize);
        const std::pair<QWidget*, QRect> places[] = {
            {window.Info1, {20, 14, 560, 20}},
            {window.Info2, {20, 46, 560, 30}},
            {window.ReleaseNotesLabel, {20, 82, 263, 16}},
            {window.web, {20, 110, 560, 238}},
            {window.SkipButton, {26, 360, 202, 20}},
            {window.LaterButton, {240, 360, 150, 20}},
            {window.InstallButton, {402, 360, 178, 20}},
            {window.bar, {20, 360, 398, 20}},
            {window.CancelButton, {430, 360, 150, 20}},
        };
        for (const auto& [control, designed] : places)
            EXPECT_EQ(control->geometry(), designed) << WholeText::nameOf(control);
        window.close();
        ASSERT_TRUE(waitFor("the update window to close", [] { return !UpdateWindow::exists(); }));
    }
}

// The user resizes the window, smaller than its texts need too: the message wraps onto more
// lines the narrower it is, and the window keeps what its texts need.
TEST_F(UpdateWindowText, KeepsItsTextWholeAsTheUserResizesIt) {
    const ScopedApplicationFont applicationFont(systemFontOf(14));
    serveFeed(LongestVersion);
    UpdateWindow& window = offered();
    for (const QSize asked : {QSize(64, 64), QSize(1200, 700), QSize(620, 300), QSize(600, 400)}) {
        SCOPED_TRACE(testing::PrintToString(asked));
        window.resize(asked);
        ASSERT_TRUE(waitFor("the size asked for or the least that holds the texts", [&] {
            return window.size() == asked.expandedTo(window.minimumSize());
        }));
        expectWindowWhole(window);
    }
}

// A font the user switches to while the window is open: its labels take it too. The
// application hands a new font to its windows a moment later.
TEST_F(UpdateWindowText, FollowsTheSystemFontWhileOpen) {
    serveFeed("3.1");
    UpdateWindow& window = offered();
    const QFont designFont = window.font();
    // In the screen's corner, where the wider window would stand beyond it.
    const QRect screen = window.screen()->availableGeometry();
    window.move(screen.bottomRight() - window.frameGeometry().bottomRight() + window.pos());
    ASSERT_EQ(window.frameGeometry().bottomRight(), screen.bottomRight());
    {
        const ScopedApplicationFont applicationFont(systemFontOf(14));
        ASSERT_TRUE(waitFor("the new font", [&] { return window.font().pointSize() == 14; }));
        EXPECT_EQ(window.Info1->font().pointSize(), 14);
        EXPECT_TRUE(window.Info1->font().bold());
        EXPECT_DOUBLE_EQ(window.Info2->font().pointSizeF(), 14 * 0.85);
        expectWindowWhole(window);
    }
    ASSERT_TRUE(waitFor("the font before", [&] { return window.font() == designFont; }));
    // The window keeps the width it took; its controls stand again as anchored in it.
    const int wider = window.width() - UpdateWindow::DesignSize.width();
    EXPECT_EQ(window.InstallButton->geometry(), QRect(402 + wider, 360, 178, 20));
    EXPECT_EQ(window.Info2->geometry(), QRect(20, 46, 560 + wider, 30));
    expectWindowWhole(window);
}

} // namespace
