// The executable's named resources as byte buffers: every lookup copies the stored bytes into a
// buffer of its own, so a caller may change or keep what it gets. The embedded asset classes and
// the framework's built-in pictures and data read their bytes here.
#pragma once

#include <string_view>

#include "runtime/Ref.h"
#include "wren/utils/Bytes.h"

namespace wren::utils {

class Resource {
public:
    Resource() = delete;

    // A new buffer holding a copy of the resource of exactly that name; null when there is none.
    [[nodiscard]] static runtime::Ref<Bytes> getBytes(std::string_view name);
};

}  // namespace wren::utils
