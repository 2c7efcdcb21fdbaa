#include "source/Constants.h"

#include "runtime/ClassInfo.h"

RUNTIME_REGISTER_CLASS(Constants, "Constants", runtime::Object) { c.staticField("maps", &Constants::maps); }
