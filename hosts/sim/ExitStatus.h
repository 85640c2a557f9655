#pragma once
// The driver's exit statuses.

namespace sim {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;     // the run could not go on (store, assets, a shot)
inline constexpr int kExitMalformed = 2;  // a malformed script line or command line

}  // namespace sim
