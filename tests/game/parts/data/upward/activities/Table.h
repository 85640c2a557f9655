#pragma once
#include "activities/toy/Toy.h"
