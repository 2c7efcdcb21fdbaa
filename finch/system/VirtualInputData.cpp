#include "finch/system/VirtualInputData.h"

#include "runtime/ClassInfo.h"
#include "wren/utils/Resource.h"

namespace finch::system {

VirtualInputData::VirtualInputData(int32_t) {
    __fromBytes(wren::utils::Resource::getBytes("__ASSET__:file_finch_system_VirtualInputData"));
}

}  // namespace finch::system

RUNTIME_REGISTER_CLASS(finch::system::VirtualInputData, "finch.system.VirtualInputData", heron::utils::ByteArrayData) {
    c.constructor([](runtime::Args a) { return runtime::make<finch::system::VirtualInputData>(runtime::arg<int32_t>(a, 0)); });
}
