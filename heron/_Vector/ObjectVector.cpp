#include "heron/_Vector/ObjectVector.h"

#include <algorithm>
#include <string>
#include <utility>

#include "heron/errors/RangeError.h"
#include "runtime/ClassInfo.h"

namespace heron::_Vector {

using runtime::Value;

runtime::Value ObjectVector::Iterator::next() {
    if (!hasNext()) return Value();
    return array->items[static_cast<size_t>(index++)];
}

ObjectVector::ObjectVector(int32_t length, bool fixed, runtime::Ref<runtime::Array> array, bool copyElements)
    : fixed(fixed) {
    if (copyElements) {
        __array = runtime::make<runtime::Array>(array ? array->items : std::vector<Value>{});
    } else {
        __array = array ? std::move(array) : runtime::make<runtime::Array>();
    }
    if (length > 0) {
        checkLength(static_cast<size_t>(length));
        __array->editAsHolder().resize(static_cast<size_t>(length));
    }
}

size_t ObjectVector::fromEnd(int32_t index) const {
    if (index >= 0) return static_cast<size_t>(index);
    return static_cast<size_t>(std::max<int64_t>(0, int64_t{get_length()} + index));
}

Value ObjectVector::get(int32_t index) const {
    return static_cast<uint32_t>(index) < __array->items.size() ? __array->items[static_cast<uint32_t>(index)] : Value();
}

Value ObjectVector::set(int32_t index, Value value) {
    if (index < 0 || (fixed && index >= get_length())) return value;
    auto& items = __array->editAsHolder();
    if (static_cast<size_t>(index) >= items.size()) {
        checkLength(static_cast<size_t>(index) + 1);
        items.resize(static_cast<size_t>(index) + 1);
    }
    items[static_cast<size_t>(index)] = value;
    return value;
}

int32_t ObjectVector::push(Value value) {
    if (!fixed) __array->editAsHolder().push_back(std::move(value));
    return get_length();
}

Value ObjectVector::pop() {
    if (fixed || __array->items.empty()) return Value();
    Value last = std::move(__array->items.back());
    __array->editAsHolder().pop_back();
    return last;
}

void ObjectVector::unshift(Value value) {
    if (fixed) return;
    std::vector<runtime::Value>& items = __array->editAsHolder();
    items.insert(items.begin(), std::move(value));
}

void ObjectVector::insertAt(int32_t index, Value value) {
    if (fixed && index >= get_length()) return;
    auto& items = __array->editAsHolder();
    const size_t at = std::min(fromEnd(index), items.size());
    items.insert(items.begin() + static_cast<std::ptrdiff_t>(at), std::move(value));
}

Value ObjectVector::removeAt(int32_t index) {
    if (fixed && index >= get_length()) return Value();
    auto& items = __array->editAsHolder();
    const size_t at = fromEnd(index);
    if (at >= items.size()) return Value();
    Value removed = std::move(items[at]);
    items.erase(items.begin() + static_cast<std::ptrdiff_t>(at));
    return removed;
}

runtime::Ref<ObjectVector> ObjectVector::splice(int32_t pos, int32_t len) {
    auto& items = __array->editAsHolder();
    auto removed = runtime::make<runtime::Array>();
    const size_t at = fromEnd(pos);
    if (len > 0 && at < items.size()) {
        const size_t count = std::min(static_cast<size_t>(len), items.size() - at);
        const auto first = items.begin() + static_cast<std::ptrdiff_t>(at);
        removed->editAsHolder().assign(std::make_move_iterator(first), std::make_move_iterator(first + static_cast<std::ptrdiff_t>(count)));
        items.erase(first, first + static_cast<std::ptrdiff_t>(count));
    }
    return runtime::make<ObjectVector>(0, false, std::move(removed));
}

int32_t ObjectVector::indexOf(const Value& value, int32_t from) const {
    // Indices below 0 read as null: the first of them matches a null at once.
    if (from < 0) {
        if (value.isNull()) return from;
        from = 0;
    }
    const auto& items = __array->items;
    for (size_t i = static_cast<size_t>(from); i < items.size(); ++i) {
        if (items[i] == value) return static_cast<int32_t>(i);
    }
    return -1;
}

int32_t ObjectVector::set_length(int32_t value) {
    if (fixed) return get_length();
    if (value < 0) throw errors::RangeError(std::string("Vector length cannot be negative"));
    checkLength(static_cast<size_t>(value));
    __array->editAsHolder().resize(static_cast<size_t>(value));
    return get_length();
}

}  // namespace heron::_Vector

RUNTIME_REGISTER_CLASS(heron::_Vector::ObjectVector::Iterator, "heron._Vector._ObjectVector.Iterator", runtime::Object) {
    using Iterator = heron::_Vector::ObjectVector::Iterator;
    c.field("array", &Iterator::array).field("index", &Iterator::index);
    c.method("hasNext", &Iterator::hasNext).method("next", &Iterator::next);
}

RUNTIME_REGISTER_CLASS(heron::_Vector::ObjectVector, "heron._Vector.ObjectVector", runtime::Object) {
    using heron::_Vector::ObjectVector;
    using runtime::Args;
    using runtime::Value;
    c.field("fixed", &ObjectVector::fixed)
        .field("length", [](ObjectVector& v) { return Value(v.get_length()); },
               [](ObjectVector& v, const Value& n) { v.set_length(n.toInt32()); })
        .field("__array", [](ObjectVector& v) { return Value(v.__array); },
               [](ObjectVector& v, const Value& a) {
                   auto array = a.as<runtime::Array>();
                   v.__array = array ? array : runtime::make<runtime::Array>();
               })
        .field("__tempIndex", &ObjectVector::__tempIndex);
    c.property("length", &ObjectVector::get_length, &ObjectVector::set_length);
    c.method("get", &ObjectVector::get)
        .method("set", &ObjectVector::set)
        .method("push", &ObjectVector::push)
        .method("pop", &ObjectVector::pop)
        .method("unshift", &ObjectVector::unshift)
        .method("insertAt", &ObjectVector::insertAt)
        .method("removeAt", &ObjectVector::removeAt)
        .method("splice", &ObjectVector::splice)
        .method("indexOf", 2, [](ObjectVector& v, Args a) {
            return Value(v.indexOf(runtime::arg<Value>(a, 0), runtime::argOr<int32_t>(a, 1, 0)));
        })
        .method("iterator", &ObjectVector::iterator)
        .method("get_length", &ObjectVector::get_length)
        .method("set_length", &ObjectVector::set_length)
        .method("toJSON", 0, [](ObjectVector& v, Args) { return Value(v.__array); });
    c.constructor([](Args a) {
        return runtime::make<ObjectVector>(runtime::argOr<int32_t>(a, 0, 0), runtime::argOr(a, 1, false),
                                           runtime::argOr<runtime::Ref<runtime::Array>>(a, 2, nullptr),
                                           runtime::argOr(a, 3, false));
    });
}
