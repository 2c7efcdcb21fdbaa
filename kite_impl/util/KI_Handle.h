// By-name handles on the engine's internal records. Records are plain structs that the engine links
// by raw pointers and owns; a caller by name reaches one only through a handle, a small runtime
// object registered under the record's dotted name. A handle finds its record at every access
// through a path that lives at least as long as the handle: a public object it keeps alive (whose
// record it is), a list record it keeps alive, or a list node or pooled record, which the engine
// never frees. Where the path leads to no record any more, the access is the runtime's null
// reference, never a read of freed memory.
//
// A record the engine reaches is changed by name only where the change cannot put the engine out
// of step (a flag it re-reads, a value it recomputes before use); a record made by name (new) is the
// caller's own, and its handle takes every write it offers. Links between records are never
// written by name into records the engine reaches.
#pragma once

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"
#include "runtime/NullReference.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"

namespace kite_impl::util {

class KI_HandleBase : public runtime::Object {
public:
    // Made by name: the engine reaches nothing of the record.
    [[nodiscard]] bool ki_own() const noexcept { return own_ != nullptr; }
    // Refuses, as the runtime's error, a change that only a record made by name may take.
    void ownOnly(const char* what) const {
        if (!own_) throw runtime::Exception(std::string("Cannot change the engine's own record by name: ") + what);
    }
    // The object whose life bounds the record's; handles reached through this one keep it.
    [[nodiscard]] const runtime::Ref<runtime::Object>& keeper() const noexcept { return keeper_; }
    // Keeps `o` alive as long as the handle: what a record made by name refers to.
    void hold(runtime::Ref<runtime::Object> o) {
        if (o) held_.push_back(std::move(o));
    }
    // Whether the handle keeps its record alive by itself (made by name, or kept through the
    // public object that owns it), so that a record made by name may refer to it.
    [[nodiscard]] bool pins() const noexcept { return own_ || keeper_; }
    // The record was made by name but belongs to an object the handle keeps (a public list made
    // with it): the caller's own all the same.
    void markOwn() {
        if (!own_) own_ = std::make_shared<char>(0);
    }

protected:
    runtime::Ref<runtime::Object> keeper_;
    std::shared_ptr<void> own_;
    std::vector<runtime::Ref<runtime::Object>> held_;
};

template <class R, class Base = KI_HandleBase>
class KI_Handle : public Base {
public:
    using Record = R;

    KI_Handle() = default;
    // The record `find` leads to at each access; `keeper` keeps that path alive.
    KI_Handle(std::function<R*()> find, runtime::Ref<runtime::Object> keeper) {
        bind_(std::move(find), std::move(keeper));
    }
    // A record that lives as long as `keeper` (null for records the engine never frees).
    KI_Handle(R* record, runtime::Ref<runtime::Object> keeper) {
        bind_([record] { return record; }, std::move(keeper));
    }

    // A handle owning a record made by name.
    template <class H = KI_Handle>
    [[nodiscard]] static runtime::Ref<H> made(std::unique_ptr<R> record) {
        R* r = record.get();
        auto h = runtime::make<H>(r, nullptr);
        h->own_ = std::shared_ptr<void>(record.release(), [](void* p) { delete static_cast<R*>(p); });
        return h;
    }

    // A handle owning a record made by name that goes back through `release` (to its free list).
    template <class H = KI_Handle>
    [[nodiscard]] static runtime::Ref<H> made(R* record, void (*release)(R*)) {
        auto h = runtime::make<H>(record, nullptr);
        h->own_ =
            std::shared_ptr<void>(static_cast<void*>(record), [release](void* p) { release(static_cast<R*>(p)); });
        return h;
    }

    // The record, or the runtime's null reference when the path leads to none.
    [[nodiscard]] R& rec() const {
        R* r = find_ ? find_() : nullptr;
        if (!r) runtime::throwNullReference();
        return *r;
    }
    [[nodiscard]] R* peek() const { return find_ ? find_() : nullptr; }

    [[nodiscard]] const runtime::ClassInfo* getClass() const override { return classInfo_; }
    // Set when the handle class is registered (kite_impl::registerRecordClass).
    static inline const runtime::ClassInfo* classInfo_ = nullptr;
    [[nodiscard]] static const runtime::ClassInfo& classInfo() { return *classInfo_; }

protected:
    void bind_(std::function<R*()> find, runtime::Ref<runtime::Object> keeper) {
        if constexpr (std::is_same_v<Base, KI_HandleBase>) {
            this->keeper_ = std::move(keeper);
        } else {
            using BaseRecord = typename Base::Record;
            Base::bind_([find]() -> BaseRecord* { return find(); }, std::move(keeper));
        }
        find_ = std::move(find);
    }

private:
    std::function<R*()> find_;
};

}  // namespace kite_impl::util
