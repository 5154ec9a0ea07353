// What a framed window still owes its place: fitted again once it has a frame of its normal
// state, never with the frame of a state it leaves, and never after it was maximised.
#include "ui-kit/FrameFollower.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {
const QMargins Normal{1, 20, 1, 5};
const QMargins Maximised{0, 19, 0, 0};
const QRect Wanted{120, 120, 920, 700};
} // namespace

TEST(FrameFollower, AFirstShowingIsFittedWhereItStandsOnceItsFrameIsKnown) {
    FrameFollower frames;
    frames.fitMade(QRect());
    EXPECT_EQ(frames.frameSeen(Normal), QRect());
    EXPECT_FALSE(frames.fitPending());
    EXPECT_EQ(frames.frameSeen(Normal), std::nullopt);
    EXPECT_EQ(frames.normalFrame(), Normal);
}

// Under a manager that frames nothing, no state has a frame. The main window never hands the
// follower an empty frame (it waits for one, which X11 gives only once the window shows), so no
// window case can show this: with no state to leave, any frame seen, none too, is the normal
// state's, and the fit is made on it.
TEST(FrameFollower, WithNoStateToLeaveAFitIsMadeOnAnEmptyFrameToo) {
    FrameFollower frames;
    frames.frameSeen(Normal);
    frames.fitMade(QRect());
    EXPECT_EQ(frames.frameSeen(QMargins()), QRect());
    EXPECT_FALSE(frames.fitPending());
    EXPECT_EQ(frames.normalFrame(), QMargins());
}

// Back from maximised: the manager gives the frame of the normal state back only later, and the
// size it restores may come with it.
TEST(FrameFollower, ARestoredWindowIsFittedOnceItHasAFrameOtherThanTheMaximisedOne) {
    FrameFollower frames;
    frames.frameSeen(Normal);
    frames.fitMade(Wanted, Maximised);
    EXPECT_EQ(frames.normalFrame(), Normal);
    EXPECT_EQ(frames.frameSeen(Maximised), std::nullopt);
    EXPECT_TRUE(frames.fitPending());
    EXPECT_EQ(frames.normalFrame(), Normal);
    EXPECT_EQ(frames.frameSeen(Normal), Wanted);
    EXPECT_FALSE(frames.fitPending());
    EXPECT_EQ(frames.frameSeen(Normal), std::nullopt);
}

// Maximised again before the manager had restored it: frames it reports on the way, in a state
// called normal for a moment, fit nothing, so the maximise stands.
TEST(FrameFollower, AMaximiseDropsTheFitLeftFromBefore) {
    const struct {
        const char* what;
        QRect wanted;
        QMargins leaving;
    } fits[] = {{"a first showing", QRect(), QMargins()}, {"Reset Windows", Wanted, Maximised}};
    for (const auto& fit : fits) {
        SCOPED_TRACE(fit.what);
        FrameFollower frames;
        frames.fitMade(fit.wanted, fit.leaving);
        frames.maximised();
        EXPECT_FALSE(frames.fitPending());
        EXPECT_EQ(frames.frameSeen(Normal), std::nullopt);
        EXPECT_EQ(frames.frameSeen(Maximised), std::nullopt);
    }
}
