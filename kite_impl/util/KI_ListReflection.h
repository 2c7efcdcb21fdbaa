// The engine's lists, list nodes and list records as reached by name (kite_impl/util/KI_Handle.h).
// Nodes are never freed (one made by name goes back to its free list), so a node handle refers to
// its node directly; an element read through a
// node is the node's element at each access (null once the node went back to its free list). A
// list made by name is the caller's own: it changes by name, and it keeps every element put into it
// alive for as long as it lives, so an element must come with a handle that keeps its record (one
// read from a public object's ki_inner, or made by name). The engine's own lists, nodes and
// records are read by name and never changed.
#pragma once

#include <initializer_list>
#include <string_view>
#include <type_traits>

#include "kite_impl/KI_Handles.h"
#include "kite_impl/util/KI_TList.h"
#include "kite_impl/util/ZNPList_T.h"
#include "kite_impl/util/ZNPNode_T.h"
#include "runtime/ClassInfo.h"
#include "runtime/ValueConversions.h"

namespace kite_impl::util {

template <class T>
using ZNPListHandle = KI_HandleFor<ZNPList_T<T>>;
template <class T>
using ZNPNodeHandle = KI_HandleFor<ZNPNode_T<T>>;

// Result objects are listed as themselves; every other element is an engine record.
template <class T>
inline constexpr bool kPublicElement = std::is_base_of_v<runtime::Object, T>;

template <class T>
[[nodiscard]] runtime::Value elementValue(std::function<T*()> find, runtime::Ref<runtime::Object> keeper) {
    if constexpr (kPublicElement<T>) {
        return runtime::Value(runtime::Ref<T>(find()));
    } else {
        return handleValue<T>(std::move(find), std::move(keeper));
    }
}

template <class T>
[[nodiscard]] runtime::Value nodeValue(ZNPNode_T<T>* n) {
    return handleValue<ZNPNode_T<T>>([n] { return n; }, nullptr);
}

// The element a value by name stands for (null for null or another class).
template <class T>
[[nodiscard]] T* elementOf(const runtime::Value& v) {
    if constexpr (kPublicElement<T>) {
        return v.as<T>().get();
    } else {
        auto h = v.as<KI_HandleFor<T>>();
        return h ? h->peek() : nullptr;
    }
}

// The element a value by name stands for, taking hold of it for `owner`, a list or node made by
// name; refused when the value's handle does not keep its record alive.
template <class T>
[[nodiscard]] T* heldElement(KI_HandleBase& owner, const runtime::Value& v) {
    if constexpr (kPublicElement<T>) {
        auto e = runtime::fromArgument<runtime::Ref<T>>(v, false);
        owner.hold(e);
        return e.get();
    } else {
        auto h = runtime::fromArgument<runtime::Ref<KI_HandleFor<T>>>(v, false);
        if (!h->pins()) throw runtime::Exception("Cannot hold a record reached through another list");
        owner.hold(h);
        return &h->rec();
    }
}

// A node of `list` named by a value by name (null: none); refused when the node is not in it.
template <class T>
[[nodiscard]] ZNPNode_T<T>* nodeIn(const ZNPList_T<T>& list, const runtime::Value& v) {
    auto h = runtime::fromArgument<runtime::Ref<ZNPNodeHandle<T>>>(v, true);
    if (!h) return nullptr;
    ZNPNode_T<T>* n = &h->rec();
    for (auto* cur = list.head; cur; cur = cur->next)
        if (cur == n) return n;
    throw runtime::Exception("The node is not in this list");
}

template <class T>
void describeNodeClass(KI_RecordClass<ZNPNode_T<T>>& c, bool byName) {
    using H = ZNPNodeHandle<T>;
    using N = ZNPNode_T<T>;
    using runtime::Value;
    // A node made by name comes from its free list and goes back there, as every node does, so
    // that no node is ever freed and a link to one never dangles.
    if (byName) c.constructor([](runtime::Args) { return H::made(N::take(), [](N* n) { N::giveBack(n); }); });
    c.field(
        "next", [](H& h) { return nodeValue<T>(h.rec().next); },
        [](H& h, const Value& v) {
            N& n = h.rec();
            h.ownOnly("next");
            auto other = runtime::fromArgument<runtime::Ref<H>>(v, true);
            n.next = other ? &other->rec() : nullptr;
        });
    c.field(
        "elt",
        [](H& h) {
            return elementValue<T>(
                [s = runtime::Ref<H>(&h)]() -> T* {
                    N* n = s->peek();
                    return n ? n->elt : nullptr;
                },
                nullptr);
        },
        [](H& h, const Value& v) {
            N& n = h.rec();
            h.ownOnly("elt");
            n.elt = elementOf<T>(v) ? heldElement<T>(h, v) : nullptr;
        });
    c.poolHead(&N::ki_pool);
}

// `ops`: the list operations this list class offers by name.
template <class T>
void describeListClass(KI_RecordClass<ZNPList_T<T>>& c, std::initializer_list<std::string_view> ops) {
    using H = ZNPListHandle<T>;
    using L = ZNPList_T<T>;
    using runtime::Args;
    using runtime::Value;
    c.constructor([](Args) { return H::made(std::make_unique<L>()); });
    c.field("head", [](H& h) { return nodeValue<T>(h.rec().head); });
    c.readWriteOwn("modified", &L::modified);
    c.readWriteOwn("pushmod", &L::pushmod);
    c.readWriteOwn("length", &L::length);
    for (const std::string_view op : ops) {
        if (op == "has") {
            c.method("has", 1,
                     [](H& h, Args a) { return Value(h.rec().has(elementOf<T>(runtime::arg<Value>(a, 0)))); });
        } else if (op == "iterator_at") {
            c.method("iterator_at", 1,
                     [](H& h, Args a) { return nodeValue<T>(h.rec().iterator_at(runtime::arg<int32_t>(a, 0))); });
        } else if (op == "add") {
            c.method("add", 1, [](H& h, Args a) {
                L& l = h.rec();
                h.ownOnly("add");
                l.add(heldElement<T>(h, runtime::arg<Value>(a, 0)));
                return runtime::arg<Value>(a, 0);
            });
        } else if (op == "insert") {
            c.method("insert", 2, [](H& h, Args a) {
                L& l = h.rec();
                h.ownOnly("insert");
                ZNPNode_T<T>* cur = nodeIn<T>(l, runtime::arg<Value>(a, 0));
                return nodeValue<T>(l.insert(cur, heldElement<T>(h, runtime::arg<Value>(a, 1))));
            });
        } else if (op == "pop") {
            c.method("pop", 0, [](H& h, Args) {
                L& l = h.rec();
                h.ownOnly("pop");
                l.pop();
                return Value();
            });
        } else if (op == "pop_unsafe") {
            // The element leaves the list but not the list's hold: the handle keeps it as before.
            c.method("pop_unsafe", 0, [](H& h, Args) {
                L& l = h.rec();
                h.ownOnly("pop_unsafe");
                T* e = l.pop_unsafe();
                return elementValue<T>([e] { return e; }, runtime::Ref<runtime::Object>(&h));
            });
        } else if (op == "remove") {
            c.method("remove", 1, [](H& h, Args a) {
                L& l = h.rec();
                h.ownOnly("remove");
                l.remove(elementOf<T>(runtime::arg<Value>(a, 0)));
                return Value();
            });
        } else if (op == "erase") {
            c.method("erase", 1, [](H& h, Args a) {
                L& l = h.rec();
                h.ownOnly("erase");
                return nodeValue<T>(l.erase(nodeIn<T>(l, runtime::arg<Value>(a, 0))));
            });
        } else if (op == "clear") {
            c.method("clear", 0, [](H& h, Args) {
                L& l = h.rec();
                h.ownOnly("clear");
                l.clear();
                return Value();
            });
        } else if (op == "reverse") {
            c.method("reverse", 0, [](H& h, Args) {
                L& l = h.rec();
                h.ownOnly("reverse");
                l.reverse();
                return Value();
            });
        } else {
            throw runtime::Exception("No list operation " + std::string(op));
        }
    }
}

// Both classes of one element type: kite_impl.util.ZNPList_<name> and ZNPNode_<name>.
template <class T>
void registerListClasses(const char* listName, const char* nodeName, std::initializer_list<std::string_view> ops,
                         bool nodeByName) {
    registerRecordClass<ZNPList_T<T>>(listName,
                                      [ops](KI_RecordClass<ZNPList_T<T>>& c) { describeListClass<T>(c, ops); });
    registerRecordClass<ZNPNode_T<T>>(
        nodeName, [nodeByName](KI_RecordClass<ZNPNode_T<T>>& c) { describeNodeClass<T>(c, nodeByName); });
}

}  // namespace kite_impl::util
