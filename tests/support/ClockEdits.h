#pragma once

// Edits of the open clock that tests make before the behaviour they look at.
#include "document/ClockState.h"

#include <functional>
#include <gtest/gtest.h>

namespace ClockEdits {

// Changes the clock's own values as the Clock Properties dialog does, over-scheduling allowed.
inline void changeProperties(ClockState& clock,
                             const std::function<void(ClockState::Properties&)>& edit) {
    ClockState::Properties properties = clock.properties();
    edit(properties);
    const ClockState::Refusal refusal = clock.setProperties(properties, true);
    EXPECT_FALSE(refusal) << refusal.value_or(QString()).toStdString();
}

// Marks the clock changed as an OK in Clock Properties without any change does.
inline void makeDirty(ClockState& clock) {
    changeProperties(clock, [](ClockState::Properties&) {});
}

} // namespace ClockEdits
