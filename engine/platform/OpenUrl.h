#pragma once
// Opening a link in the system's browser, without a shell.
#include <functional>
#include <string>
#include <vector>

namespace engine {

// Who handles open-URL: the host sets it (the desktop starts xdg-open, tests record).
using UrlOpener = std::function<bool(const std::string& url)>;
void setUrlOpener(UrlOpener opener);
// Hands the url to the opener; false when none is set or it fails.
bool openUrl(const std::string& url);

// Starts a program with an argument vector (no shell) and does not wait; false if it cannot start.
bool spawnDetached(const std::vector<std::string>& argv);

}  // namespace engine
