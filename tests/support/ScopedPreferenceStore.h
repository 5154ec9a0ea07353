#pragma once

#include "preferences/KeyValueStore.h"
#include "preferences/Preferences.h"

// Puts a store in place of the preferences' store for its lifetime, then gives back the one
// that was there before, so that no later test reaches the user's real settings file.
class ScopedPreferenceStore {
public:
    explicit ScopedPreferenceStore(KeyValueStore& store)
        : previous(Preferences::setStore(&store)) {}
    ~ScopedPreferenceStore() { Preferences::setStore(previous); }
    ScopedPreferenceStore(const ScopedPreferenceStore&) = delete;
    ScopedPreferenceStore& operator=(const ScopedPreferenceStore&) = delete;

private:
    KeyValueStore* previous;
};
