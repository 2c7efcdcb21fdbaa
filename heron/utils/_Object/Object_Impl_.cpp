#include "heron/utils/_Object/Object_Impl_.h"

#include "heron/display/DisplayObjectContainer.h"
#include "runtime/ClassInfo.h"

namespace heron::utils::_Object {

using runtime::Value;

namespace {
namespace object_impl_detail {

bool isNumeric(const Value& v) { return v.isInt() || v.isFloat() || v.isBool(); }

}  // namespace object_impl_detail
}  // namespace

Value Object_Impl_::__get(const Value& object, const std::optional<std::string>& key) {
    if (object.isNull() || !key) return Value();
    // Only records without a class and class values answer the plain field test.
    if ((object.isAnonymous() || object.isClass()) && object.hasField(*key)) return object.field(*key);
    if (auto container = object.as<display::DisplayObjectContainer>()) {
        if (display::DisplayObject* child = container->getChildByName(*key)) return Value(child);
    }
    if (!object.hasField(*key)) return Value();
    return object.getProperty(*key);
}

bool Object_Impl_::__eq(const Value& a, const Value& b) {
    using object_impl_detail::isNumeric;
    if (a.isNull() || b.isNull()) return a.isNull() && b.isNull();
    if (isNumeric(a) && isNumeric(b)) {
        if (a.isFloat() || b.isFloat()) return a.toFloat() == b.toFloat();
        return a.toInt32() == b.toInt32();
    }
    if (a.isString() || b.isString()) {
        if (isNumeric(a) || isNumeric(b)) return false;
        return a.toString() == b.toString();
    }
    if (isNumeric(a) || isNumeric(b)) return false;
    if (a.isClass() || b.isClass()) return a.asClass() == b.asClass();
    return a.asObject().get() == b.asObject().get();
}

}  // namespace heron::utils::_Object

RUNTIME_REGISTER_CLASS(heron::utils::_Object::Object_Impl_, "heron.utils._Object.Object_Impl_", runtime::Object) {
    using heron::utils::_Object::Object_Impl_;
    c.staticMethod("__get", 2, [](runtime::Args a) {
        return Object_Impl_::__get(runtime::arg<runtime::Value>(a, 0), runtime::arg<std::optional<std::string>>(a, 1));
    });
    c.staticMethod("__eq", 2, [](runtime::Args a) {
        return runtime::Value(Object_Impl_::__eq(runtime::arg<runtime::Value>(a, 0), runtime::arg<runtime::Value>(a, 1)));
    });
}
