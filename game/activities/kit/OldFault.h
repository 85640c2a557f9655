#pragma once
// Test builds (BRIDE_FAULT_SWITCH) only: the environment variable BRIDE_OLD_FAULT names one mended fault to
// put back, so that the liveness tests can show they find it. Everywhere else this is always false.
namespace kit {

// True when BRIDE_OLD_FAULT is `name` in a test build.
bool oldFault(const char* name);

}  // namespace kit
