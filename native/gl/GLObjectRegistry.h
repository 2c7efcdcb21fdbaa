// The registry from a GL object name and its kind (1 program, 2 shader, 3 buffer, 4 texture,
// 5 framebuffer, 6 renderbuffer) to the program's handle object for it, so that a name read back
// from GL yields the very handle that created it. The registry holds its handles strongly until
// they are deregistered: a dangling handle could otherwise come back from a lookup.
// Entries: wren_gl_object_register "iioo", wren_gl_object_from_id "iio", wren_gl_object_deregister "ov".
#pragma once

#include <cstdint>
#include <map>
#include <unordered_map>
#include <utility>

#include "runtime/Object.h"
#include "runtime/Value.h"

namespace native::gl {

// The registration value the program keeps in its handle.
class GLObjectRegistration : public runtime::Object {
public:
    GLObjectRegistration(int32_t name, int32_t kind) : name(name), kind(kind) {}
    const int32_t name;
    const int32_t kind;
};

class GLObjectRegistry {
public:
    static GLObjectRegistry& instance();

    // Enters (name, kind) -> handle, replacing what was registered for that pair and any earlier
    // registration of the same handle. Null for a null handle or name 0, which are not entered.
    runtime::Value add(int32_t name, int32_t kind, const runtime::Value& handle);
    // The handle registered for (name, kind), or null.
    [[nodiscard]] runtime::Value find(int32_t name, int32_t kind) const;
    // Removes the handle's registration; a handle that is not registered is ignored.
    void remove(const runtime::Value& handle);
    [[nodiscard]] size_t size() const { return byKey_.size(); }

private:
    using Key = std::pair<int32_t, int32_t>;
    std::map<Key, runtime::Value> byKey_;
    std::unordered_map<const runtime::Object*, Key> byHandle_;
};

}  // namespace native::gl
