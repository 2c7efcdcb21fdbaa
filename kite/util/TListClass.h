// Registers the operations of a public typed list by name, for the .cpp of the list: each list
// offers the ones its class carries, by name. An element passed by name must be an element of the
// list's kind: null or another class is the runtime's error, before any hook of the owner runs.
#pragma once

#include <initializer_list>
#include <string_view>

#include "kite/util/TList.h"
#include "kite_impl/KI_Handles.h"
#include "runtime/ClassInfo.h"
#include "runtime/ValueConversions.h"

namespace kite::util {

template <class L>
void registerListOperations(runtime::ClassBuilder<L>& c, std::initializer_list<std::string_view> names) {
    using runtime::Args;
    using runtime::Value;
    using Pub = typename L::Pub;
    auto element = [](Args a) { return runtime::arg<runtime::Ref<Pub>>(a, 0); };
    for (const std::string_view name : names) {
        if (name == "ki_inner") {
            // The list's record, read by name; written never: the record is this list's alone.
            c.field("ki_inner", [](L& l) {
                using Base = TList<typename L::Traits>;
                return kite_impl::innerHandle(static_cast<Base&>(l), &Base::ki_inner);
            });
        } else if (name == "length") {
            c.property("length", &L::get_length, nullptr);
        } else if (name == "at") {
            c.method("at", 1, [](L& l, Args a) { return Value(l.at(runtime::arg<int32_t>(a, 0))); });
        } else if (name == "has") {
            c.method("has", 1, [element](L& l, Args a) { return Value(l.has(element(a).get())); });
        } else if (name == "push") {
            c.method("push", 1, [element](L& l, Args a) { return Value(l.push(element(a).get())); });
        } else if (name == "unshift") {
            c.method("unshift", 1, [element](L& l, Args a) { return Value(l.unshift(element(a).get())); });
        } else if (name == "add") {
            c.method("add", 1, [element](L& l, Args a) { return Value(l.add(element(a).get())); });
        } else if (name == "remove") {
            c.method("remove", 1, [element](L& l, Args a) { return Value(l.remove(element(a).get())); });
        } else if (name == "pop") {
            c.method("pop", 0, [](L& l, Args) { return Value(l.pop()); });
        } else if (name == "shift") {
            c.method("shift", 0, [](L& l, Args) { return Value(l.shift()); });
        } else if (name == "clear") {
            c.method("clear", 0, [](L& l, Args) {
                l.clear();
                return Value();
            });
        } else if (name == "empty") {
            c.method("empty", 0, [](L& l, Args) { return Value(l.empty()); });
        } else if (name == "iterator") {
            c.method("iterator", 0, [](L& l, Args) { return Value(l.iterator()); });
        } else if (name == "toString") {
            c.method("toString", 0, [](L& l, Args) { return Value(l.toString()); });
        } else if (name == "ki_gl") {
            c.method("ki_gl", 0, [](L& l, Args) { return Value(l.ki_gl()); });
        } else if (name == "ki_vm") {
            c.method("ki_vm", 0, [](L& l, Args) {
                l.ki_vm();
                return Value();
            });
        } else {
            throw runtime::Exception("No list operation " + std::string(name));
        }
    }
}

}  // namespace kite::util
