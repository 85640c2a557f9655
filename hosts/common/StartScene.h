#pragma once
// The scene a host is asked to start on in place of the splash (bride --start, bride-sim --start, the
// page's ?start=) is checked by name before the game starts, with one message in every host.
#include <string>
#include <vector>

// Empty when `className` is empty (no scene asked for), a registered scene class or one of `extra` (the
// host's own); otherwise the message that names the registered classes.
std::string unknownStartScene(const std::string& className, const std::vector<std::string>& extra = {});
