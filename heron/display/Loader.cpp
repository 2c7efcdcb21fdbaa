#include "heron/display/Loader.h"

#include <string>

#include "heron/errors/Error.h"
#include "heron/errors/ErrorMessages.h"
#include "runtime/ClassInfo.h"

namespace heron::display {

namespace {
namespace loader_detail {
[[noreturn]] void notImplemented() {
    namespace msg = errors::messages;
    throw errors::Error(std::string(msg::loaderMethod.text), msg::loaderMethod.id);
}
}  // namespace loader_detail
}  // namespace

Loader::Loader() {
    __drawableType = DrawableType::SPRITE;
    contentLoaderInfo = LoaderInfo::create(this);
    uncaughtErrorEvents = contentLoaderInfo->uncaughtErrorEvents;
}

Loader::~Loader() {
    if (contentLoaderInfo && contentLoaderInfo->loader == this) contentLoaderInfo->loader = nullptr;
}

DisplayObject* Loader::addChild(DisplayObject*) { loader_detail::notImplemented(); }

DisplayObject* Loader::addChildAt(DisplayObject*, int32_t) { loader_detail::notImplemented(); }

runtime::Ref<DisplayObject> Loader::removeChildAt(int32_t) { loader_detail::notImplemented(); }

runtime::Ref<DisplayObject> Loader::removeChild(DisplayObject* child) {
    if (child != content.get()) loader_detail::notImplemented();
    return DisplayObjectContainer::removeChild(content.get());
}

}  // namespace heron::display

RUNTIME_REGISTER_CLASS(heron::display::Loader, "heron.display.Loader", heron::display::DisplayObjectContainer) {
    using heron::display::Loader;
    c.field("content", &Loader::content)
        .field("contentLoaderInfo", &Loader::contentLoaderInfo)
        .field("uncaughtErrorEvents", &Loader::uncaughtErrorEvents)
        .field("__unloaded", &Loader::__unloaded);
    c.method("addChild", &Loader::addChild, runtime::mayBeNull<0>)
        .method("addChildAt", &Loader::addChildAt, runtime::mayBeNull<0>)
        .method("removeChild", &Loader::removeChild, runtime::mayBeNull<0>)
        .method("removeChildAt", &Loader::removeChildAt);
    c.constructor([](runtime::Args) { return runtime::make<Loader>(); });
}
