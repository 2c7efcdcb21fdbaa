#include "heron/_Vector/NumberVector.h"

#include <type_traits>

namespace heron::_Vector {

namespace number_vector_detail {

// An element of the dynamic array as the vector reads it, through the runtime's number conversion.
template <class T>
[[nodiscard]] T unbox(const runtime::Value& v) {
    if constexpr (std::is_same_v<T, double>) return v.toFloat();
    else return v.toInt32();
}

}  // namespace number_vector_detail

template <class T>
int32_t NumberVector<T>::push(T value) {
    if (!fixed) append(&value, 1);
    return get_length();
}

template <class T>
void NumberVector<T>::append(const T* values, size_t count) {
    if (dynamic_) {
        for (size_t i = 0; i < count; ++i) dynamic_->editAsHolder().emplace_back(values[i]);
    } else {
        __array.insert(__array.end(), values, values + count);
    }
}

template <class T>
std::vector<T> NumberVector<T>::elements() const {
    if (!dynamic_) return __array;
    std::vector<T> out;
    out.reserve(dynamic_->items.size());
    for (const runtime::Value& item : dynamic_->items) out.push_back(number_vector_detail::unbox<T>(item));
    return out;
}

template <class T>
const runtime::Ref<runtime::Array>& NumberVector<T>::toJSON() {
    if (!dynamic_) {
        std::vector<runtime::Value> items(__array.begin(), __array.end());
        dynamic_ = runtime::make<runtime::Array>(std::move(items));
        std::vector<T>().swap(__array);
    }
    return dynamic_;
}

template <class T>
void NumberVector<T>::setArray(runtime::Ref<runtime::Array> array) {
    std::vector<T>().swap(__array);
    dynamic_ = std::move(array);
}

template <class T>
void NumberVector<T>::resize(size_t n) {
    checkLength(n);
    if (dynamic_) dynamic_->editAsHolder().resize(n, runtime::Value(T{}));
    else __array.resize(n, T{});
}

template <class T>
void NumberVector<T>::release() {
    if (dynamic_) std::vector<runtime::Value>().swap(dynamic_->editAsHolder());
    else std::vector<T>().swap(__array);
}

template <class T>
void NumberVector<T>::store(size_t at, T value) {
    if (at >= size()) resize(at + 1);
    if (dynamic_) dynamic_->editAsHolder()[at] = runtime::Value(value);
    else __array[at] = value;
}

template <class T>
T NumberVector<T>::dynamicGet(int32_t index) const {
    const auto& items = dynamic_->items;
    return static_cast<uint32_t>(index) < items.size() ? number_vector_detail::unbox<T>(items[static_cast<uint32_t>(index)]) : T{};
}

template class NumberVector<double>;
template class NumberVector<int32_t>;

}  // namespace heron::_Vector
