#pragma once
// The game's global state, under the name hosts and tests know it by. The declarations live on the
// lowest floor (core/Globals.h), so that every part of the game can include them without reaching up.
#include "core/Globals.h"
