#include "heron/_Vector/ObjectVector.h"

#include <utility>

namespace heron::_Vector {

using runtime::Object;
using runtime::Ref;

ObjectVector::ObjectVector(int32_t length, bool fixed) : fixed(fixed) {
    if (length > 0) __array.resize(static_cast<size_t>(length));
}

Ref<Object> ObjectVector::get(int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= __array.size()) return nullptr;
    return __array[static_cast<size_t>(index)];
}

Ref<Object> ObjectVector::set(int32_t index, Ref<Object> value) {
    if (index < 0) return value;
    const auto at = static_cast<size_t>(index);
    if (at < __array.size()) {
        __array[at] = value;
    } else if (at == __array.size() && !fixed) {
        __array.push_back(value);
    }
    return value;
}

int32_t ObjectVector::push(Ref<Object> value) {
    if (!fixed) __array.push_back(std::move(value));
    return get_length();
}

Ref<Object> ObjectVector::pop() {
    if (fixed || __array.empty()) return nullptr;
    Ref<Object> last = std::move(__array.back());
    __array.pop_back();
    return last;
}

int32_t ObjectVector::indexOf(const Object* value, int32_t fromIndex) const {
    for (size_t i = static_cast<size_t>(fromIndex < 0 ? 0 : fromIndex); i < __array.size(); ++i) {
        if (__array[i].get() == value) return static_cast<int32_t>(i);
    }
    return -1;
}

Ref<Object> ObjectVector::removeAt(int32_t index) {
    if (fixed || index < 0 || static_cast<size_t>(index) >= __array.size()) return nullptr;
    Ref<Object> item = std::move(__array[static_cast<size_t>(index)]);
    __array.erase(__array.begin() + index);
    return item;
}

int32_t ObjectVector::set_length(int32_t value) {
    if (!fixed && value >= 0) __array.resize(static_cast<size_t>(value));
    return value;
}

}  // namespace heron::_Vector

RUNTIME_REGISTER_CLASS(heron::_Vector::ObjectVector, "heron._Vector.ObjectVector", runtime::Object) {
    using heron::_Vector::ObjectVector;
    c.field("fixed", &ObjectVector::fixed).field("__array", &ObjectVector::__array);
    c.property("length", &ObjectVector::get_length, &ObjectVector::set_length);
    c.method("get", &ObjectVector::get).method("set", &ObjectVector::set).method("push", &ObjectVector::push);
    c.method("pop", &ObjectVector::pop).method("removeAt", &ObjectVector::removeAt);
    c.method("get_length", &ObjectVector::get_length).method("set_length", &ObjectVector::set_length);
    c.method("indexOf", [](ObjectVector& v, runtime::Args a) -> runtime::Value {
        return v.indexOf(runtime::arg<runtime::Ref<runtime::Object>>(a, 0).get(), runtime::argOr<int32_t>(a, 1, 0));
    });
    c.constructor([](runtime::Args a) {
        return runtime::make<ObjectVector>(runtime::argOr<int32_t>(a, 0, 0), runtime::argOr(a, 1, false));
    });
}
