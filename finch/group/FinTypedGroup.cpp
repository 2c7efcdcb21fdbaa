#include "finch/group/FinTypedGroup.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "finch/FinCamera.h"
#include "finch/FinG.h"
#include "finch/FinState.h"
#include "finch/FinSubState.h"
#include "finch/group/FinTypedSpriteGroup.h"
#include "finch/util/FinDestroyUtil.h"
#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"
#include "runtime/RangedField.h"

namespace finch::group {

void FinTypedGroup::followedLinks_(runtime::LinkWay way, runtime::LinkSink& links) const {
    FinBasic::followedLinks_(way, links);
    if (way == runtime::LinkWay::Down && members) links.addAll(*members);
}

void FinTypedGroup::refuseMember_(const FinBasic* basic) const {
    runtime::admitLink(this, basic, runtime::LinkKind::Unlisted, memberLoopText_);
}

FinTypedGroup::FinTypedGroup(int32_t maxSize) {
    set_maxSize(maxSize);
    finchType = 2;
}

runtime::Ref<FinBasic> FinTypedGroup::add(const runtime::Ref<FinBasic>& basic) {
    if (!basic) {
        FinG::warn_("Cannot add a `null` object to a FinGroup.",
                    wren::utils::PosInfos("finch.group.FinTypedGroup", "add", "finch/group/FinGroup", 200));
        return nullptr;
    }
    if (isMember(basic.get())) return basic;
    refuseMember_(basic.get());
    const int32_t index = getFirstNull();
    if (index != -1) {
        (*members)[static_cast<size_t>(index)] = basic;
        memberIndex_.insert(basic.get());
        firstFree_ = static_cast<size_t>(index) + 1;
        if (index >= length) length = index + 1;
        onMemberAdd(basic);
        return basic;
    }
    if (maxSize > 0 && length >= maxSize) return basic;
    members->push_back(basic);
    memberIndex_.insert(basic.get());
    firstFree_ = members->size();
    ++length;
    onMemberAdd(basic);
    return basic;
}

void FinTypedGroup::setMembers_(std::optional<Members> replacement) {
    members = std::move(replacement);
    memberIndex_.clear();
    firstFree_ = 0;
    length = members ? static_cast<int32_t>(members->size()) : 0;
    if (members) {
        for (const runtime::Ref<FinBasic>& basic : *members) memberIndex_.insert(basic.get());
    }
}

runtime::Ref<FinBasic> FinTypedGroup::remove(const runtime::Ref<FinBasic>& basic, bool splice) {
    // A null argument would match the first free slot; it is treated as no member.
    if (!members || !isMember(basic.get())) return nullptr;
    auto it = std::find(members->begin(), members->end(), basic);
    if (it == members->end()) return nullptr;
    runtime::Ref<FinBasic> removed = basic;
    memberIndex_.erase(basic.get());
    firstFree_ = std::min(firstFree_, static_cast<size_t>(it - members->begin()));
    if (splice) {
        members->erase(it);
        --length;
    } else {
        *it = nullptr;
    }
    onMemberRemove(removed);
    return removed;
}

void FinTypedGroup::reserve(size_t count) {
    if (!members) return;
    members->reserve(count);
    memberIndex_.reserve(count);
}

runtime::Ref<FinBasic> FinTypedGroup::makeMember(const runtime::ClassInfo* objectClass, const Factory& objectFactory) {
    if (objectFactory) return add(objectFactory());
    if (objectClass) return add(runtime::Ref<FinBasic>(dynamic_cast<FinBasic*>(objectClass->create().get())));
    return nullptr;
}

runtime::Ref<FinBasic> FinTypedGroup::recycle(const runtime::ClassInfo* objectClass, const Factory& objectFactory, bool force,
                                              bool revive) {
    if (maxSize > 0) {
        if (length < maxSize) return makeMember(objectClass, objectFactory);
        // Full: the ring turns over. A slot emptied without splicing is passed over, so a turn
        // never hands out null while the ring holds a member.
        for (int32_t tries = 0; tries < maxSize; ++tries) {
            runtime::Ref<FinBasic> basic;
            if (members && _marker < static_cast<int32_t>(members->size())) basic = (*members)[static_cast<size_t>(_marker)];
            if (++_marker >= maxSize) _marker = 0;
            if (!basic) continue;
            if (revive) basic->revive();
            return basic;
        }
        return nullptr;
    }
    runtime::Ref<FinBasic> basic = getFirstAvailable(objectClass, force);
    if (basic) {
        if (revive) basic->revive();
        return basic;
    }
    return makeMember(objectClass, objectFactory);
}

runtime::Ref<FinBasic> FinTypedGroup::getFirstAvailable(const runtime::ClassInfo* objectClass, bool force) {
    for (size_t i = 0; members && i < members->size(); ++i) {
        const runtime::Ref<FinBasic>& basic = (*members)[i];
        if (!basic || basic->exists) continue;
        const runtime::ClassInfo* own = basic->getClass();
        if (objectClass && !(own && own->isSubclassOf(objectClass))) continue;
        if (force && !(objectClass && own && own->name() == objectClass->name())) continue;
        return basic;
    }
    return nullptr;
}

int32_t FinTypedGroup::getFirstNull() const {
    if (!members) return -1;
    for (size_t i = std::min(firstFree_, members->size()); i < members->size(); ++i) {
        if (!(*members)[i]) {
            firstFree_ = i;
            return static_cast<int32_t>(i);
        }
    }
    firstFree_ = members->size();
    return -1;
}

int32_t FinTypedGroup::countLiving() const {
    int32_t count = -1;
    for (size_t i = 0; members && i < members->size(); ++i) {
        const FinBasic* basic = (*members)[i].get();
        if (!basic) continue;
        if (count < 0) count = 0;
        if (basic->exists && basic->alive) ++count;
    }
    return count;
}

void FinTypedGroup::killMembers() {
    for (size_t i = 0; members && i < members->size(); ++i) {
        runtime::Ref<FinBasic> basic = (*members)[i];
        if (basic && basic->exists) basic->kill();
    }
}

void FinTypedGroup::reviveMembers() {
    for (size_t i = 0; members && i < members->size(); ++i) {
        runtime::Ref<FinBasic> basic = (*members)[i];
        if (basic && !basic->exists) basic->revive();
    }
}

void FinTypedGroup::kill() {
    killMembers();
    FinBasic::kill();
}

void FinTypedGroup::revive() {
    reviveMembers();
    FinBasic::revive();
}

void FinTypedGroup::update(double elapsed) {
    // Each member is held while it runs: its update may take it out of the group.
    for (size_t i = 0; members && i < members->size(); ++i) {
        FinBasic* basic = (*members)[i].get();
        if (basic && basic->exists && basic->active) {
            runtime::Ref<FinBasic> hold(basic);
            basic->update(elapsed);
        }
    }
}

void FinTypedGroup::draw() {
    // Members without cameras of their own draw to the group's for the length of the loop; the
    // default list comes back also when a member's draw throws.
    struct Restore {
        runtime::Ref<CameraList> defaults = FinCamera::_defaultCameras;
        ~Restore() { FinCamera::_defaultCameras = defaults; }
    } restore;
    if (_cameras) FinCamera::_defaultCameras = _cameras;
    for (size_t i = 0; members && i < members->size(); ++i) {
        FinBasic* basic = (*members)[i].get();
        if (basic && basic->exists && basic->visible) {
            runtime::Ref<FinBasic> hold(basic);
            basic->draw();
        }
    }
}

void FinTypedGroup::destroy() {
    FinBasic::destroy();
    _memberAdded = util::FinDestroyUtil::destroy(_memberAdded);
    _memberRemoved = util::FinDestroyUtil::destroy(_memberRemoved);
    if (members) {
        // Every member is out of the list before any is destroyed, so a member leaving its
        // container (this group) finds nothing to report; front to back, without shifting the
        // list once per member.
        Members taken = std::move(*members);
        members.reset();
        memberIndex_.clear();
        firstFree_ = 0;
        for (const runtime::Ref<FinBasic>& basic : taken) {
            if (basic) basic->destroy();
        }
    }
}

int32_t FinTypedGroup::set_maxSize(int32_t size) {
    maxSize = static_cast<int32_t>(std::min<int64_t>(std::abs(static_cast<int64_t>(size)), INT32_MAX));
    if (_marker >= maxSize) _marker = 0;
    if (maxSize == 0 || !members || maxSize >= length) return maxSize;
    // Entries are taken from index maxSize on, keeping the first maxSize members.
    while (length > maxSize && static_cast<int32_t>(members->size()) > maxSize) {
        runtime::Ref<FinBasic> basic = (*members)[static_cast<size_t>(maxSize)];
        members->erase(members->begin() + maxSize);
        firstFree_ = std::min(firstFree_, static_cast<size_t>(maxSize));
        if (basic) {
            memberIndex_.erase(basic.get());
            onMemberRemove(basic);
            basic->destroy();
        }
        --length;
    }
    return maxSize;
}

void FinTypedGroup::onMemberAdd(const runtime::Ref<FinBasic>& basic) {
    if (_memberAdded) _memberAdded->dispatch1(runtime::Value(basic));
}

void FinTypedGroup::onMemberRemove(const runtime::Ref<FinBasic>& basic) {
    if (_memberRemoved) _memberRemoved->dispatch1(runtime::Value(basic));
}

}  // namespace finch::group

RUNTIME_REGISTER_CLASS(finch::group::FinTypedGroup, "finch.group.FinTypedGroup", finch::FinBasic) {
    using finch::FinBasic;
    using finch::group::FinTypedGroup;
    using runtime::Args;
    using runtime::Value;
    c.field(
        "members", [](FinTypedGroup& g) { return runtime::toValue(g.members); },
        [](FinTypedGroup& g, const Value& v) { g.setMembers_(runtime::fromValue<std::optional<FinTypedGroup::Members>>(v)); });
    // Both as set_maxSize and recycle keep them: the size is not negative, and the ring's marker,
    // an index into the members, is not negative and is stepped once before it meets the size.
    runtime::rangedField(c, "maxSize", &FinTypedGroup::maxSize, 0, INT32_MAX);
    c.property("maxSize", nullptr, &FinTypedGroup::set_maxSize);
    c.field("length", [](FinTypedGroup& g) { return Value(g.length); });
    c.field("_memberAdded", &FinTypedGroup::_memberAdded).field("_memberRemoved", &FinTypedGroup::_memberRemoved);
    runtime::rangedField(c, "_marker", &FinTypedGroup::_marker, 0, INT32_MAX - 1);
    c.method("add", 1, [](FinTypedGroup& g, Args a) -> Value {
        return Value(g.add(runtime::argOr<runtime::Ref<FinBasic>>(a, 0, nullptr)));
    });
    c.method("remove", 2, [](FinTypedGroup& g, Args a) -> Value {
        return Value(g.remove(runtime::argOr<runtime::Ref<FinBasic>>(a, 0, nullptr), runtime::argOr(a, 1, false)));
    });
    c.method("recycle", 4, [](FinTypedGroup& g, Args a) -> Value {
        return Value(g.recycle(runtime::arg<const runtime::ClassInfo*>(a, 0), runtime::arg<FinTypedGroup::Factory>(a, 1),
                               runtime::argOr(a, 2, false), runtime::argOr(a, 3, true)));
    });
    c.method("getFirstAvailable", 2, [](FinTypedGroup& g, Args a) -> Value {
        return Value(g.getFirstAvailable(runtime::arg<const runtime::ClassInfo*>(a, 0), runtime::argOr(a, 1, false)));
    });
    c.method("getFirstNull", &FinTypedGroup::getFirstNull).method("countLiving", &FinTypedGroup::countLiving);
    c.method("killMembers", &FinTypedGroup::killMembers).method("reviveMembers", &FinTypedGroup::reviveMembers);
    c.method("set_maxSize", &FinTypedGroup::set_maxSize);
    c.method("onMemberAdd", &FinTypedGroup::onMemberAdd, runtime::mayBeNull<0>)
        .method("onMemberRemove", &FinTypedGroup::onMemberRemove, runtime::mayBeNull<0>);
    c.constructor([](Args a) { return runtime::make<FinTypedGroup>(runtime::argOr(a, 0, 0)); });
}
