#include "ui-kit/FrameFollower.h"

void FrameFollower::fitMade(const QRect& wanted, const QMargins& leaving) {
    pending = Fit{wanted, leaving};
}

void FrameFollower::maximised() {
    pending.reset();
}

std::optional<QRect> FrameFollower::frameSeen(const QMargins& frame) {
    // Still the frame of the state it leaves: not restored yet, whatever its state is called (a
    // window on its way to maximised may be called normal for a moment). Where the manager gives
    // both states one frame, the place made at once with it stands.
    if (pending && !pending->leaving.isNull() && frame == pending->leaving)
        return std::nullopt;
    normal = frame;
    if (!pending)
        return std::nullopt;
    const QRect wanted = pending->wanted;
    pending.reset();
    return wanted;
}
