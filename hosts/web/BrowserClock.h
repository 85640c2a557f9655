#pragma once
// The wall clock of the browser build: the page's Date, so that the game's day counting follows the
// player's own clock and time zone.
#include "platform/Clock.h"

namespace web {

class BrowserClock : public engine::Clock {
public:
    int64_t nowMillis() const override;
};

}  // namespace web
