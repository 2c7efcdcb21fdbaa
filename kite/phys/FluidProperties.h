// Public fluid properties (declared with the material they resemble).
#pragma once

#include "kite/phys/Material.h"
