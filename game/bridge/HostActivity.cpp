/*
 * Keeps the unowned host pointer atomic, so threads can swap it.
 */
#include "bridge/HostActivity.h"

#include <atomic>

namespace {
std::atomic<HostActivity*> g_host{nullptr};
}

void setHostActivity(HostActivity* host) { g_host.store(host); }
HostActivity* hostActivity() { return g_host.load(); }
