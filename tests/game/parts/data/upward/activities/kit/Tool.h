#pragma once
#include "scenes/Frame.h"
