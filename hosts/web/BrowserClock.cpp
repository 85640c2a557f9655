/*
 * Gives the page's time in whole milliseconds, rounding any fraction down.
 */
#include "web/BrowserClock.h"

#include <emscripten/html5.h>

#include <cmath>

namespace web {

int64_t BrowserClock::nowMillis() const { return int64_t(std::floor(emscripten_date_now())); }

}  // namespace web
