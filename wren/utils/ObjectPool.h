// A pool of reusable objects for things made and dropped at a high rate (scratch geometry, touch
// records, shader buffers). `get` lends an object, `release` gives it back; the pool resets it
// with `clean` on the way back and lends it again later. Two slots serve the usual one or two
// objects in flight without touching the list behind them, and neither get nor release allocates
// while a held object or a free slot exists. A capacity (`set_size`) bounds how many objects the
// pool keeps; without one it grows as needed.
//
// Releasing an object that the pool already holds would let two callers get the same object: the
// second release is ignored.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <unordered_map>

#include "runtime/ClassInfo.h"
#include "runtime/Function.h"
#include "runtime/Limits.h"
#include "runtime/Nullable.h"
#include "runtime/Ref.h"

namespace wren::utils {

namespace object_pool_detail {

// Singly linked list with head, tail and count. Nodes that leave the list are kept for the next
// add, so a pool that has reached its working size stops allocating.
template <class T>
class List {
public:
    List() = default;
    List(const List&) = delete;
    List& operator=(const List&) = delete;
    ~List() {
        clear();
        while (spare_) delete std::exchange(spare_, spare_->next);
    }

    [[nodiscard]] int32_t length() const noexcept { return __length; }
    [[nodiscard]] bool isEmpty() const noexcept { return __length == 0; }
    [[nodiscard]] T* first() const noexcept { return head_ ? head_->item.get() : nullptr; }

    void add(runtime::Ref<T> item) {
        Node* n = spare_ ? std::exchange(spare_, spare_->next) : new Node;
        n->item = std::move(item);
        n->next = nullptr;
        (tail_ ? tail_->next : head_) = n;
        tail_ = n;
        ++__length;
    }
    runtime::Ref<T> pop() {
        Node* n = head_;
        if (!n) return nullptr;
        head_ = n->next;
        if (!head_) tail_ = nullptr;
        --__length;
        return recycle(n);
    }
    // Removes the first node holding `item`; false when there is none.
    bool remove(const T* item) {
        Node* prev = nullptr;
        for (Node* n = head_; n; prev = n, n = n->next) {
            if (n->item.get() != item) continue;
            (prev ? prev->next : head_) = n->next;
            if (tail_ == n) tail_ = prev;
            --__length;
            recycle(n);
            return true;
        }
        return false;
    }
    void clear() {
        while (head_) pop();
    }
    template <class F>
    void forEach(F&& f) const {
        for (Node* n = head_; n; n = n->next) f(n->item.get());
    }

private:
    struct Node {
        runtime::Ref<T> item;
        Node* next = nullptr;
    };
    runtime::Ref<T> recycle(Node* n) {
        runtime::Ref<T> item = std::move(n->item);
        n->next = spare_;
        spare_ = n;
        return item;
    }

    Node* head_ = nullptr;
    Node* tail_ = nullptr;
    Node* spare_ = nullptr;
    int32_t __length = 0;
};

}  // namespace object_pool_detail

template <class T>
class ObjectPool : public runtime::Object {
public:
    using Create = runtime::Function<runtime::Ref<T>()>;
    using Clean = runtime::Function<void(T*)>;

    // A null create or clean keeps the pool's own (which makes nothing / does nothing).
    explicit ObjectPool(Create create = nullptr, Clean clean = nullptr, std::optional<int32_t> size = std::nullopt)
        : clean(clean ? std::move(clean) : Clean(&cleanNothing)), create(create ? std::move(create) : Create(&createNothing)) {
        if (size) set_size(size);
    }

    // A held object, or a new one from `create` while the capacity allows; null otherwise.
    runtime::Ref<T> get() {
        if (inactiveObjects > 0) {
            runtime::Ref<T> object;
            if (__inactiveObject0) {
                object = std::move(__inactiveObject0);
            } else if (__inactiveObject1) {
                object = std::move(__inactiveObject1);
            } else {
                object = __inactiveObjectList.pop();
                // Refill both slots so the next gets do not touch the list.
                if (!__inactiveObjectList.isEmpty()) __inactiveObject0 = __inactiveObjectList.pop();
                if (!__inactiveObjectList.isEmpty()) __inactiveObject1 = __inactiveObjectList.pop();
            }
            step(inactiveObjects, -1);
            step(activeObjects, 1);
            markHeld(object.get(), false);
            return object;
        }
        if (__size && activeObjects >= *__size) return nullptr;
        runtime::Ref<T> made = create();
        if (made) {
            __pool.insert_or_assign(made.get(), Entry{made, true, false});
            step(activeObjects, 1);
        }
        return made;
    }

    // The reference count's own release stays reachable beside the pool's.
    using runtime::Object::release;

    // Gives an object back: dropped when the pool is at capacity, else cleaned and held.
    void release(const runtime::Ref<T>& object) {
        if (!object) return;
        auto found = __pool.find(object.get());
        // A caller by name can release anything: a second release is no fault to stop on.
        if (found != __pool.end() && found->second.held) return;
        step(activeObjects, -1);
        if (__size && counted() >= *__size) {
            if (found != __pool.end()) __pool.erase(found);
            return;
        }
        clean(object.get());
        if (found != __pool.end()) {
            found->second.held = true;
        } else {
            // An object the pool did not make: registered so that its double release is caught too.
            __pool.insert_or_assign(object.get(), Entry{object, false, true});
        }
        if (!__inactiveObject0) {
            __inactiveObject0 = object;
        } else if (!__inactiveObject1) {
            __inactiveObject1 = object;
        } else {
            __inactiveObjectList.add(object);
        }
        step(inactiveObjects, 1);
    }

    // The capacity setter: shrinks or fills the reuse store to match; null makes the pool unbounded.
    // A capacity past the limit of objects made in one call is refused before anything changes.
    std::optional<int32_t> set_size(std::optional<int32_t> value) {
        if (!value) {
            __size.reset();
            return value;
        }
        runtime::limits::within(*value, runtime::limits::MaxObjects, "Pool size");
        // The counts may have been written by name with anything: summed and compared wide.
        const int64_t current = counted();
        __size = value;
        if (current > *value) {
            __removeInactive(static_cast<int32_t>(std::min<int64_t>(current - *value, INT32_MAX)));
        } else {
            // Counts written below zero make no more than the capacity asks.
            for (int64_t i = std::max<int64_t>(current, 0); i < *value; ++i) {
                runtime::Ref<T> made = create();
                if (!made) break;
                __pool.insert_or_assign(made.get(), Entry{made, false, true});
                __inactiveObjectList.add(std::move(made));
                step(inactiveObjects, 1);
            }
        }
        return value;
    }
    [[nodiscard]] std::optional<int32_t> get_size() const noexcept { return __size; }

    // The pool as the registry describes it: its fields and operations by name. The pool of
    // plain objects is also registered as "wren.utils.ObjectPool", for creation by name.
    [[nodiscard]] static const runtime::ClassInfo& classInfo();
    [[nodiscard]] const runtime::ClassInfo* getClass() const override { return &classInfo(); }

    // Drops up to `count` held objects: slot 0, slot 1, then the list from its head.
    void __removeInactive(int32_t count) {
        if (count <= 0 || inactiveObjects == 0) return;
        for (runtime::Ref<T>* slot : {&__inactiveObject0, &__inactiveObject1}) {
            if (!*slot) continue;
            __pool.erase(slot->get());
            *slot = nullptr;
            step(inactiveObjects, -1);
            if (--count == 0 || inactiveObjects == 0) return;
        }
        while (!__inactiveObjectList.isEmpty()) {
            runtime::Ref<T> dropped = __inactiveObjectList.pop();
            __pool.erase(dropped.get());
            step(inactiveObjects, -1);
            if (--count == 0 || inactiveObjects == 0) return;
        }
    }

    int32_t activeObjects = 0;
    int32_t inactiveObjects = 0;
    runtime::Ref<T> __inactiveObject0;
    runtime::Ref<T> __inactiveObject1;
    object_pool_detail::List<T> __inactiveObjectList;
    // Every object the pool made (or was given) and still keeps track of, kept alive here.
    struct Entry {
        runtime::Ref<T> object;
        bool madeByGet = false;
        bool held = false;
    };
    std::unordered_map<const T*, Entry> __pool;
    runtime::Nullable<int32_t> __size;
    Clean clean;
    Create create;

private:
    // Either count may hold anything written by name: summed wide.
    static void step(int32_t& counter, int32_t by) noexcept { counter += by; }
    [[nodiscard]] int64_t counted() const noexcept { return int64_t{activeObjects} + inactiveObjects; }

    static runtime::Ref<T> createNothing() { return nullptr; }
    static void cleanNothing(T*) {}

    void markHeld(const T* object, bool held) {
        auto found = __pool.find(object);
        if (found != __pool.end()) found->second.held = held;
    }
};

template <class T>
const runtime::ClassInfo& ObjectPool<T>::classInfo() {
    using P = ObjectPool<T>;
    static const runtime::ClassInfo& info = runtime::describeClass<P>("wren.utils.ObjectPool", nullptr, [](runtime::ClassBuilder<P>& c) {
        c.field("activeObjects", &P::activeObjects);
        c.field("inactiveObjects", &P::inactiveObjects);
        c.field("__inactiveObject0", &P::__inactiveObject0);
        c.field("__inactiveObject1", &P::__inactiveObject1);
        c.field("__inactiveObjectList", [](P& p) {
            std::vector<runtime::Value> items;
            p.__inactiveObjectList.forEach([&](T* item) { items.emplace_back(item); });
            return runtime::Value::array(std::move(items));
        });
        c.field("__pool", [](P& p) {
            std::vector<runtime::Value> items;
            for (const auto& [object, entry] : p.__pool) items.emplace_back(entry.object);
            return runtime::Value::array(std::move(items));
        });
        c.field("__size", &P::__size);
        c.field("clean", &P::clean).field("create", &P::create).unlisted("clean").unlisted("create");
        c.method("get", 0, [](P& p, runtime::Args) { return runtime::Value(p.get()); });
        c.method("release", 1, [](P& p, runtime::Args a) {
            p.release(runtime::argOr<runtime::Ref<T>>(a, 0, nullptr));
            return runtime::Value();
        });
        c.method("set_size", 1, [](P& p, runtime::Args a) {
            return runtime::toValue(p.set_size(runtime::arg<std::optional<int32_t>>(a, 0)));
        });
        c.method("__removeInactive", 1, [](P& p, runtime::Args a) {
            p.__removeInactive(runtime::arg<int32_t>(a, 0));
            return runtime::Value();
        });
        c.constructor([](runtime::Args a) {
            return runtime::make<P>(runtime::arg<Create>(a, 0), runtime::arg<Clean>(a, 1), runtime::arg<std::optional<int32_t>>(a, 2));
        });
    });
    return info;
}

}  // namespace wren::utils
