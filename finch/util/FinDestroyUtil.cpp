#include "finch/util/FinDestroyUtil.h"

#include "heron/display/BitmapData.h"
#include "heron/display/DisplayObjectContainer.h"
#include "runtime/ClassInfo.h"

namespace finch::util {

std::nullptr_t FinDestroyUtil::dispose(const runtime::Ref<heron::display::BitmapData>& bitmap) {
    if (bitmap) bitmap->dispose();
    return nullptr;
}

runtime::Ref<heron::display::BitmapData> FinDestroyUtil::disposeIfNotEqual(const runtime::Ref<heron::display::BitmapData>& bitmap,
                                                                             double width, double height) {
    if (bitmap && (bitmap->width != width || bitmap->height != height)) {
        bitmap->dispose();
        return nullptr;
    }
    return bitmap;
}

std::nullptr_t FinDestroyUtil::putArray(runtime::Array* array) {
    if (!array) return nullptr;
    std::vector<runtime::Value>& items = array->edit();  // a list that refuses edits is refused before anything is put back
    for (size_t i = 0; i < items.size(); ++i) {
        const runtime::Value item = items[i];
        if (auto* pooled = dynamic_cast<IFinPooled*>(item.asObject().get())) pooled->put();
    }
    items.clear();
    return nullptr;
}

std::nullptr_t FinDestroyUtil::removeChild(heron::display::DisplayObjectContainer* container, heron::display::DisplayObject* child) {
    if (container && child && container->contains(child)) container->removeChild(child);
    return nullptr;
}

}  // namespace finch::util

namespace {

using runtime::Args;
using runtime::Value;

template <class I>
I* interfaceOf(const Value& v) {
    return dynamic_cast<I*>(v.asObject().get());
}

// The array helpers by name work on the runtime's arrays; the elements stay in their order until
// all are released, then the array is emptied.
template <class I, class Release>
Value releaseArray(const Value& v, Release release) {
    runtime::Array* array = v.asArray();
    if (!array) return Value();
    std::vector<Value>& items = array->edit();  // a list that refuses edits is refused before anything is released
    for (size_t i = 0; i < items.size(); ++i) {
        Value item = items[i];
        if (I* object = interfaceOf<I>(item)) release(*object);
    }
    items.clear();
    return Value();
}

}  // namespace

RUNTIME_REGISTER_CLASS(finch::util::FinDestroyUtil, "finch.util.FinDestroyUtil", runtime::Object) {
    using finch::util::FinDestroyUtil;
    using finch::util::IFinDestroyable;
    using finch::util::IFinPooled;
    c.staticMethod("destroy", 1, [](Args a) {
        FinDestroyUtil::destroy(interfaceOf<IFinDestroyable>(runtime::arg<Value>(a, 0)));
        return Value();
    });
    c.staticMethod("destroyArray", 1, [](Args a) {
        return releaseArray<IFinDestroyable>(runtime::arg<Value>(a, 0), [](IFinDestroyable& o) { o.destroy(); });
    });
    c.staticMethod("dispose", 1, [](Args a) {
        FinDestroyUtil::dispose(runtime::argOr<runtime::Ref<heron::display::BitmapData>>(a, 0, nullptr));
        return Value();
    });
    c.staticMethod("disposeIfNotEqual", 3, [](Args a) {
        return Value(
            FinDestroyUtil::disposeIfNotEqual(runtime::argOr<runtime::Ref<heron::display::BitmapData>>(a, 0, nullptr),
                                              runtime::arg<double>(a, 1), runtime::arg<double>(a, 2)));
    });
    c.staticMethod("put", 1, [](Args a) {
        if (IFinPooled* object = interfaceOf<IFinPooled>(runtime::arg<Value>(a, 0))) object->put();
        return Value();
    });
    c.staticMethod("putArray", 1, [](Args a) {
        FinDestroyUtil::putArray(runtime::arg<Value>(a, 0).asArray());
        return Value();
    });
    c.staticMethod("removeChild", 2, [](Args a) {
        FinDestroyUtil::removeChild(runtime::argOr<heron::display::DisplayObjectContainer*>(a, 0, nullptr),
                                    runtime::argOr<heron::display::DisplayObject*>(a, 1, nullptr));
        return Value();
    });
}
