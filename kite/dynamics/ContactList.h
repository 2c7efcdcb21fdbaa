// Public list of contacts over a chain of contact records whose head is itself a contact record
// (its next is the first contact, its modified and pushmod flags speak for the chain). Only
// contacts that are active and belong to an active arbiter count.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "kite/util/TIterator.h"
#include "kite_impl/util/KI_Hook.h"
#include "runtime/ClassDecl.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"

namespace kite_impl::dynamics {
struct KI_Contact;
}

namespace kite::dynamics {

class Contact;
class ContactList;

struct ContactListTraits {
    using Elt = kite_impl::dynamics::KI_Contact;
    using Pub = Contact;
    using PubList = ContactList;
};
using ContactIterator = kite::util::TIterator<ContactListTraits>;

class ContactList : public runtime::Object {
    RUNTIME_CLASS(ContactList);

public:
    // The inner record: the short field set of the public lists.
    struct Record {
        ContactList* outer = nullptr;
        kite_impl::dynamics::KI_Contact* inner = nullptr;
        bool _invalidated = true;
        kite_impl::util::KI_Hook<void()> _validate;
        bool reverse_flag = false;
        int32_t at_index = 0;
        kite_impl::dynamics::KI_Contact* at_ite = nullptr;
        kite_impl::dynamics::KI_Contact* push_ite = nullptr;
        bool zip_length = false;
        int32_t user_length = 0;
        // Raised while an iterator of contact lists is made, as the other list records' is.
        static inline bool internal = false;
        void validate() {
            if (!_invalidated) return;
            _invalidated = false;
            if (_validate) _validate();
        }
        void valmod();
    };

    ContactList();
    ~ContactList() override;

    [[nodiscard]] int32_t get_length() { return ki_gl(); }
    [[nodiscard]] int32_t ki_gl();
    void ki_vm() { ki_inner->valmod(); }
    [[nodiscard]] runtime::Ref<Contact> at(int32_t index);
    [[nodiscard]] runtime::Ref<ContactIterator> iterator();
    [[nodiscard]] std::string toString();

    Record* ki_inner = nullptr;

private:
    std::unique_ptr<Record> record_;
    std::unique_ptr<kite_impl::dynamics::KI_Contact> head_;
};

}  // namespace kite::dynamics
