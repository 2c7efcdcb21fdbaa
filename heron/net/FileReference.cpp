#include "heron/net/FileReference.h"

#include "runtime/ClassInfo.h"

namespace heron::net {

FileReference::FileReference() : EventDispatcher(nullptr) {}

}  // namespace heron::net

RUNTIME_REGISTER_CLASS(heron::net::FileReference, "heron.net.FileReference", heron::events::EventDispatcher) {
    using heron::net::FileReference;
    c.field("creationDate", &FileReference::creationDate)
        .field("modificationDate", &FileReference::modificationDate)
        .field("name", &FileReference::name)
        .field("size", &FileReference::size)
        .field("type", &FileReference::type)
        .field("extension", &FileReference::extension)
        .field("__path", &FileReference::__path);
    c.method("get_extension", &FileReference::get_extension);
}
