#pragma once

#include <gtest/gtest.h>

// The one rule for the main window between tests: a test makes it on first use
// (frmMain::instance()) and may end it itself; whatever is left of it when the test has ended,
// fixture and all, is ended then, so that every test starts from a fresh window, whatever ran
// before it and in whichever order.
class MainWindowLifetime : public testing::EmptyTestEventListener {
public:
    void OnTestEnd(const testing::TestInfo& test) override;
};
