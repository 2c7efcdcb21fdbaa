// Framework code declares its points as FinPoint: the pooled FinBasePoint with its pool operations.
#pragma once

#include "finch/math/FinBasePoint.h"
