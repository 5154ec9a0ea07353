#pragma once

#include "app/App.h"
#include "app/frmMain.h"
#include "preferences/Preferences.h"
#include "support/FakeUiServices.h"
#include "support/ScopedPreferenceStore.h"
#include "ui-kit/Appearance.h"
#include "ui-kit/ModalWindows.h"

#include <QDialog>
#include <gtest/gtest.h>

// The main window over an in-memory preference store (made on first use, ended after the test:
// MainWindowLifetime.h); the What's New window stays away, since the store says this build was
// seen already.
class MainWindowFixture : public testing::Test {
protected:
    void SetUp() override {
        Preferences::resetToInitial();
        store.setIntegerValue(QStringLiteral("NewVersionCheck"), App::instance().NonReleaseVersion);
    }
    void TearDown() override {
        ModalWindows::setRunner([](QDialog&) {});
        Appearance::force(std::nullopt);
    }

    MemoryStore store;
    ScopedPreferenceStore storeInUse{store};
    FakeUiServices ui;
};
