#pragma once
// The user's pictures folder as the desktop names it (XDG user directories), where the game's saved
// pictures and screenshots go.
#include <string>

namespace desktop {

// $XDG_PICTURES_DIR, else the XDG_PICTURES_DIR line of user-dirs.dirs (in $XDG_CONFIG_HOME or
// ~/.config), else ~/Pictures; "" when there is no home either.
std::string picturesFolder();

// A picture's file name made safe to put into that folder: the last path part, "" when none is left.
std::string pictureFileName(const std::string& asked);

}  // namespace desktop
