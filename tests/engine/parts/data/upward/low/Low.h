#pragma once
#include <string>

#include "low/Other.h"
#include "high/High.h"
