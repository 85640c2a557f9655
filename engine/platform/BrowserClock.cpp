// Browser only: the native builds read the system clock.
#if defined(__EMSCRIPTEN__)
#include "platform/BrowserClock.h"

#include <emscripten/html5.h>

#include <cmath>

namespace engine {

int64_t BrowserClock::nowMillis() const { return int64_t(std::floor(emscripten_date_now())); }

}  // namespace engine
#endif
