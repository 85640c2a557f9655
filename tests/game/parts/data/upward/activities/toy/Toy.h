#pragma once
#include "activities/kit/Tool.h"
#include "core/Math.h"

#include "activities/Table.h"
