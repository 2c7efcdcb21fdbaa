#include "kite/dynamics/ContactList.h"

#include "kite/dynamics/Contact.h"
#include "kite/util/TIteratorClass.h"
#include "kite_impl/KI_Handles.h"
#include "kite_impl/dynamics/KI_ColArbiter.h"
#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"

RUNTIME_REGISTER_CLASS(kite::dynamics::ContactList, "kite.dynamics.ContactList", runtime::Object) {
    using L = kite::dynamics::ContactList;
    c.field("ki_inner", [](L& l) { return kite_impl::innerHandle(l, &L::ki_inner); });
    c.property("length", &L::get_length, nullptr);
    c.method("at", 1, [](L& l, runtime::Args a) { return runtime::Value(l.at(runtime::arg<int32_t>(a, 0))); });
    c.method("iterator", &L::iterator).method("toString", &L::toString);
}

namespace kite::dynamics {

namespace {
[[maybe_unused]] const runtime::ClassInfo& contactIteratorClass =
    kite::util::registerIteratorClass<ContactListTraits>("kite.dynamics.ContactIterator");
}

using kite_impl::dynamics::KI_Contact;

namespace {
bool counted(const KI_Contact* c) { return c->active && c->arbiter && c->arbiter->active; }
KI_Contact* nextCounted(KI_Contact* c) {
    while (c && !counted(c)) c = c->next;
    return c;
}
}  // namespace

void ContactList::Record::valmod() {
    validate();
    if (!inner->modified) return;
    if (inner->pushmod) push_ite = nullptr;
    at_ite = nullptr;
    inner->modified = false;
    inner->pushmod = false;
    zip_length = true;
}

ContactList::ContactList() : record_(std::make_unique<Record>()), head_(std::make_unique<KI_Contact>()) {
    ki_inner = record_.get();
    ki_inner->outer = this;
    ki_inner->inner = head_.get();
}

ContactList::~ContactList() = default;

int32_t ContactList::ki_gl() {
    Record& r = *ki_inner;
    r.valmod();
    if (r.zip_length) {
        r.zip_length = false;
        int32_t n = 0;
        for (KI_Contact* c = r.inner->next; c; c = c->next)
            if (counted(c)) ++n;
        r.user_length = n;
    }
    return r.user_length;
}

runtime::Ref<Contact> ContactList::at(int32_t index) {
    Record& r = *ki_inner;
    ki_vm();
    const int32_t len = ki_gl();
    if (index < 0 || index >= len)
        throw runtime::Exception("Index " + std::to_string(index) + " is out of bounds for a list of length " +
                                 std::to_string(len));
    if (r.reverse_flag) index = len - 1 - index;
    if (index < r.at_index || !r.at_ite) {
        r.at_index = 0;
        r.at_ite = nextCounted(r.inner->next);
    }
    while (r.at_ite && r.at_index != index) {
        ++r.at_index;
        r.at_ite = nextCounted(r.at_ite->next);
    }
    // A cached count written by name can send the walk past the end.
    if (!r.at_ite) throw runtime::Exception("List length does not match its nodes");
    return r.at_ite->wrapper();
}

runtime::Ref<ContactIterator> ContactList::iterator() {
    ki_vm();
    return ContactIterator::get(this);
}

std::string ContactList::toString() {
    std::string s = "[";
    bool first = true;
    auto it = iterator();
    while (it->hasNext()) {
        if (!first) s += ",";
        first = false;
        auto c = it->next();
        s += c ? c->toString() : std::string("NULL");
    }
    return s + "]";
}

}  // namespace kite::dynamics
