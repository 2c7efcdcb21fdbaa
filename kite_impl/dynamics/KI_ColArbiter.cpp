#include "kite_impl/dynamics/KI_ColArbiter.h"

namespace kite_impl::dynamics {

KI_IContact* KI_IContact::add(KI_IContact* o) {
    o->_inuse = true;
    o->next = next;
    next = o;
    ++length;
    modified = true;
    return o;
}

KI_Contact* KI_Contact::take() {
    KI_Contact* c = ki_pool;
    if (!c) {
        c = new KI_Contact();
        c->inner = new KI_IContact();
        return c;
    }
    ki_pool = c->next;
    c->next = nullptr;
    return c;
}

KI_ColArbiter::~KI_ColArbiter() {
    while (KI_Contact* c = contacts.next) {
        contacts.next = c->next;
        c->_inuse = false;
        c->inner->_inuse = false;
        c->inner->next = nullptr;
        c->arbiter = nullptr;
        c->next = KI_Contact::ki_pool;
        KI_Contact::ki_pool = c;
    }
}

KI_Contact* KI_ColArbiter::contactFor(int32_t h) {
    for (KI_Contact* c = contacts.next; c; c = c->next) {
        if (c->hash == h) {
            c->fresh = false;
            return c;
        }
    }
    KI_Contact* c = KI_Contact::take();
    c->inner->jnAcc = c->inner->jtAcc = 0;
    c->hash = h;
    c->fresh = true;
    c->arbiter = this;
    jrAcc = 0;
    c->_inuse = true;
    c->next = contacts.next;
    contacts.next = c;
    contacts.modified = true;
    ++contacts.length;
    innards.add(c->inner);
    return c;
}

}  // namespace kite_impl::dynamics
