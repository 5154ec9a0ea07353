#pragma once

#include <QMargins>
#include <QRect>
#include <optional>

// What a top-level window still owes its place once the windowing system has framed it. A place
// is fitted to the screen frame and all, but X11 frames a window only once it shows, and gives a
// window restored from maximised its own frame and size back only some time after it was asked,
// often with no event to say so: a fit made at once counts a frame it cannot know yet. It is
// made again once the window, in its normal state, has a frame other than the one of the state
// it leaves.
class FrameFollower {
public:
    // A fit to `wanted` (null: where the window stands) made before the frame was known;
    // `leaving` is the frame of the state the window leaves (a maximised window's), or none.
    void fitMade(const QRect& wanted, const QMargins& leaving = {});

    // The window was maximised or made full screen, by the user or the program: a fit left from
    // before may not undo that.
    void maximised();

    // The frame of the window's normal state, as last seen in it: a maximised window has another
    // (no borders).
    QMargins normalFrame() const { return normal; }

    bool fitPending() const { return pending.has_value(); }

    // A frame seen while the window calls itself normal: the place to fit it to again, now that
    // its frame is known, if a fit was left. Null: where it stands.
    std::optional<QRect> frameSeen(const QMargins& frame);

private:
    struct Fit {
        QRect wanted;
        QMargins leaving;
    };
    std::optional<Fit> pending;
    QMargins normal;
};
