#include "ui-kit/FrameFollower.h"

void FrameFollower::fitMade(const QRect& wanted, const QMargins& counted, const QMargins& leaving) {
    pending = Fit{wanted, counted, leaving};
}

void FrameFollower::maximised() {
    pending.reset();
}

std::optional<QRect> FrameFollower::frameSeen(const QMargins& frame) {
    if (!pending) {
        normal = frame;
        return std::nullopt;
    }
    // Still the frame of the state it leaves: not restored yet, whatever its state is called (a
    // window on its way to maximised may be called normal for a moment). Where the manager gives
    // both states one frame, the place made with it stands.
    if (!pending->leaving.isNull() && frame == pending->leaving)
        return std::nullopt;
    const Fit fit = *pending;
    pending.reset();
    normal = frame;
    if (frame == fit.counted)
        return std::nullopt;
    return fit.wanted;
}
