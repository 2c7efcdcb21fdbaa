#include "native/gl/GLObjectRegistry.h"

#include "runtime/NativeEntry.h"

namespace native::gl {

GLObjectRegistry& GLObjectRegistry::instance() {
    // Never destroyed: the handles it holds are program objects, which must not be released during
    // static destruction after the classes they depend on are gone.
    static auto* registry = new GLObjectRegistry();
    return *registry;
}

runtime::Value GLObjectRegistry::add(int32_t name, int32_t kind, const runtime::Value& handle) {
    const runtime::Object* object = handle.asObject().get();
    if (!object || name == 0) return nullptr;
    Key key{name, kind};
    remove(handle);
    auto previous = byKey_.find(key);
    if (previous != byKey_.end()) {
        byHandle_.erase(previous->second.asObject().get());
        byKey_.erase(previous);
    }
    byKey_.emplace(key, handle);
    byHandle_.emplace(object, key);
    return runtime::Value(runtime::make<GLObjectRegistration>(name, kind));
}

runtime::Value GLObjectRegistry::find(int32_t name, int32_t kind) const {
    auto it = byKey_.find(Key{name, kind});
    return it == byKey_.end() ? runtime::Value() : it->second;
}

void GLObjectRegistry::remove(const runtime::Value& handle) {
    auto it = byHandle_.find(handle.asObject().get());
    if (it == byHandle_.end()) return;
    Key key = it->second;
    byHandle_.erase(it);
    // The map may hold the last reference to the handle, so it is erased last.
    auto node = byKey_.extract(key);
}

namespace {
namespace gl_object_registry_entries {

runtime::Value registerObject(int32_t name, int32_t kind, const runtime::Value& handle) {
    return GLObjectRegistry::instance().add(name, kind, handle);
}
runtime::Value objectFromId(int32_t name, int32_t kind) { return GLObjectRegistry::instance().find(name, kind); }
void deregisterObject(const runtime::Value& handle) { GLObjectRegistry::instance().remove(handle); }

NATIVE_ENTRY(wren_gl_object_register, registerObject);
NATIVE_ENTRY(wren_gl_object_from_id, objectFromId);
NATIVE_ENTRY(wren_gl_object_deregister, deregisterObject);

}  // namespace gl_object_registry_entries
}  // namespace

}  // namespace native::gl
