// What a framed window still owes its place: fitted again once its frame differs from the one a
// fit counted, never with the frame of a state it leaves, and never after it was maximised.
#include "ui-kit/FrameFollower.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {
const QMargins None;
const QMargins Normal{1, 20, 1, 5};
const QMargins Maximised{0, 19, 0, 0};
const QRect Wanted{120, 120, 920, 700};
} // namespace

TEST(FrameFollower, AFirstShowingIsFittedOnceItsFrameIsKnown) {
    FrameFollower frames;
    frames.fitMade(QRect(), None);
    EXPECT_EQ(frames.frameSeen(Normal), QRect()); // where it stands, frame and all
    EXPECT_FALSE(frames.fitPending());
    EXPECT_EQ(frames.frameSeen(Normal), std::nullopt);
    EXPECT_EQ(frames.normalFrame(), Normal);
}

TEST(FrameFollower, AFitThatCountedTheRightFrameStands) {
    FrameFollower frames;
    frames.fitMade(Wanted, Normal);
    EXPECT_EQ(frames.frameSeen(Normal), std::nullopt);
    EXPECT_FALSE(frames.fitPending());
}

// Back from maximised: the manager gives the frame of the normal state back only later.
TEST(FrameFollower, ARestoredWindowWaitsForAFrameOtherThanTheMaximisedOne) {
    const struct {
        const char* what;
        QMargins counted;
        QMargins restored;
        std::optional<QRect> refit;
    } cases[] = {
        {"the frame counted comes back", Normal, Normal, std::nullopt},
        {"another frame comes back", QMargins(2, 24, 2, 2), Normal, Wanted},
        // Its normal frame was last seen while it was on its way to maximised.
        {"the maximised frame was counted", Maximised, Normal, Wanted},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FrameFollower frames;
        frames.fitMade(Wanted, c.counted, Maximised);
        EXPECT_EQ(frames.frameSeen(Maximised), std::nullopt);
        EXPECT_TRUE(frames.fitPending());
        EXPECT_EQ(frames.frameSeen(c.restored), c.refit);
        EXPECT_FALSE(frames.fitPending());
        EXPECT_EQ(frames.normalFrame(), c.restored);
    }
}

// Maximised again before the manager had restored it: frames it reports on the way, in a
// state called normal for a moment, fit nothing, so the maximise stands.
TEST(FrameFollower, AMaximiseDropsTheFitLeftFromBefore) {
    for (const QMargins& counted : {None, Normal}) {
        FrameFollower frames;
        frames.fitMade(counted.isNull() ? QRect() : Wanted, counted,
                       counted.isNull() ? None : Maximised);
        frames.maximised();
        EXPECT_FALSE(frames.fitPending());
        EXPECT_EQ(frames.frameSeen(QMargins(2, 24, 2, 2)), std::nullopt);
        EXPECT_EQ(frames.frameSeen(Maximised), std::nullopt);
    }
}
