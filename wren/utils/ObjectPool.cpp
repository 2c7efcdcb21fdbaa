#include "wren/utils/ObjectPool.h"

#include "runtime/ClassInfo.h"

namespace wren::utils {

namespace {
namespace object_pool_registration {

// Pools made by name hold plain objects.
const bool registered = [] {
    runtime::ClassInfo::registerClass(ObjectPool<runtime::Object>::classInfo());
    return true;
}();

}  // namespace object_pool_registration
}  // namespace

}  // namespace wren::utils
