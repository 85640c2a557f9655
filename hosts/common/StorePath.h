#pragma once
// A settings store named on a command line.
#include <string>

// "" when the store's folder is there; else the error to stop with. A named store goes into a folder
// that is there: a mistyped path is an error, not folders made wherever it points (the default path
// makes its own).
std::string namedStoreFolderError(const std::string& store);
