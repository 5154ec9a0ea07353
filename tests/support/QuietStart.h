#pragma once

// What a probe program holds while it starts the program for a test that reads its output:
// settings of a user who has seen What's New, so nothing waits on anyone, and every message the
// program shows written out as "MESSAGE:" and its text.
#include "preferences/KeyValueStore.h"
#include "support/FakeUiServices.h"
#include "support/ScopedPreferenceStore.h"

#include <QString>
#include <cstdio>

struct QuietStart {
    QuietStart() {
        store.setIntegerValue(QStringLiteral("NewVersionCheck"), 1000000);
        ui.onMessage = [](const UiServices::Message& m) {
            std::printf("MESSAGE:%s\n", qPrintable(m.message));
            std::fflush(stdout);
        };
    }

    MemoryStore store;
    ScopedPreferenceStore storeInUse{store};
    FakeUiServices ui;
};
