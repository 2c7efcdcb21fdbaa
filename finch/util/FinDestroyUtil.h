// Null-safe release of framework objects, bitmaps, pooled objects and display children. Each helper
// answers null (unless it says otherwise), so a field is released and cleared in one assignment:
// `_timer = FinDestroyUtil::destroy(_timer);`.
#pragma once

#include <cstddef>
#include <vector>

#include "finch/util/IFinDestroyable.h"
#include "finch/util/IFinPooled.h"
#include "runtime/ClassDecl.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"

namespace heron::display {
class BitmapData;
class DisplayObject;
class DisplayObjectContainer;
}  // namespace heron::display

namespace finch::util {

class FinDestroyUtil : public runtime::Object {
    RUNTIME_CLASS(FinDestroyUtil);

    template <class T>
    static std::nullptr_t destroy(const runtime::Ref<T>& object) {
        if (object) static_cast<IFinDestroyable&>(*object).destroy();
        return nullptr;
    }
    static std::nullptr_t destroy(IFinDestroyable* object) {
        if (object) object->destroy();
        return nullptr;
    }
    // Destroys every element in index order, then empties the array (which stays).
    template <class T>
    static std::nullptr_t destroyArray(std::vector<runtime::Ref<T>>* array) {
        if (!array) return nullptr;
        for (size_t i = 0; i < array->size(); ++i) {
            runtime::Ref<T> item = (*array)[i];
            if (item) static_cast<IFinDestroyable&>(*item).destroy();
        }
        array->clear();
        return nullptr;
    }
    static std::nullptr_t dispose(const runtime::Ref<heron::display::BitmapData>& bitmap);
    // Disposes the bitmap and answers null when its size differs from the given one; otherwise
    // answers the bitmap.
    static runtime::Ref<heron::display::BitmapData> disposeIfNotEqual(const runtime::Ref<heron::display::BitmapData>& bitmap,
                                                                        double width, double height);
    template <class T>
    static std::nullptr_t put(const runtime::Ref<T>& object) {
        if (object) static_cast<IFinPooled&>(*object).put();
        return nullptr;
    }
    template <class T>
    static std::nullptr_t putArray(std::vector<runtime::Ref<T>>* array) {
        if (!array) return nullptr;
        for (size_t i = 0; i < array->size(); ++i) {
            runtime::Ref<T> item = (*array)[i];
            if (item) static_cast<IFinPooled&>(*item).put();
        }
        array->clear();
        return nullptr;
    }
    // The same over one of the runtime's arrays: every element that is pooled goes back.
    static std::nullptr_t putArray(runtime::Array* array);
    // Asks `container` to remove `child` when both are there and the container contains it.
    static std::nullptr_t removeChild(heron::display::DisplayObjectContainer* container, heron::display::DisplayObject* child);

private:
    FinDestroyUtil() = default;
};

}  // namespace finch::util
