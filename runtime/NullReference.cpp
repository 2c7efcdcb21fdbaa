#include "runtime/NullReference.h"

#include "runtime/Exception.h"

namespace runtime {

void throwNullReference() { throw Exception("Null Object Reference"); }

}  // namespace runtime
