#pragma once
// Text from outside (a script, a file, the command line) for a message to a terminal.
#include <string>

// Control characters (and the backslash) as escapes (\n, \t, \r, \xNN, \\), so that a message never
// moves the cursor or changes the terminal's state.
std::string escaped(const std::string& text);
