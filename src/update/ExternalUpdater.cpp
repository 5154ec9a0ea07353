/*
 * Answers every load() with null, so callers must test the pointer.
 */
#include "update/ExternalUpdater.h"

std::unique_ptr<ExternalUpdater> ExternalUpdater::load() {
    return nullptr;
}
