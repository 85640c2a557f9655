#pragma once
// The settings store of the browser build: one local-storage item per key, written at once.
#include <memory>
#include <string>

#include "platform/SettingsStore.h"

namespace web {

// The keys live under `prefix` in the page's local storage, each value tagged with its type
// ("b:1", "i:31", "f:0.5", "s:APPLOVIN"). An item that does not decode is left out with a log line.
// Where the page has no local storage (disabled, or a private window that refuses it) the store lives
// in memory for the visit and says so once in the log.
std::unique_ptr<engine::SettingsStore> openLocalStorageStore(const std::string& prefix);

}  // namespace web
