#include "kite_impl/callbacks/KI_OptionType.h"

#include "kite/callbacks/CbType.h"
#include "kite/callbacks/CbTypeList.h"
#include "kite_impl/callbacks/KI_CbType.h"
#include "kite_impl/util/KI_CbTypeList.h"

namespace kite_impl::callbacks {

KI_OptionType::KI_OptionType() {
    includes.ownElements();
    excludes.ownElements();
}

// Views handed out may outlive the option type.
KI_OptionType::~KI_OptionType() {
    if (wrap_includes) wrap_includes->ki_inner->detach();
    if (wrap_excludes) wrap_excludes->ki_inner->detach();
}

void KI_OptionType::insertSorted(TypeList& list, KI_CbType* type) {
    TypeList::Node* pre = nullptr;
    for (auto* cur = list.head; cur && cur->elt->id <= type->id; cur = cur->next) pre = cur;
    list.insert(pre, type);
}

void KI_OptionType::append(TypeList& list, const runtime::Value& value) {
    if (auto t = value.as<kite::callbacks::CbType>()) {
        append_type(list, t->ki_inner);
    } else if (auto l = value.as<kite::callbacks::CbTypeList>()) {
        l->ki_inner->valmod();
        auto it = kite::callbacks::CbTypeIterator::get(l.get());
        while (it->hasNext()) append_type(list, it->next()->ki_inner);
    } else if (runtime::Array* a = value.asArray()) {
        // Elements that are not callback types are skipped.
        for (size_t i = 0; i < a->items.size(); ++i)
            if (auto t = a->items[i].as<kite::callbacks::CbType>()) append_type(list, t->ki_inner);
    }
}

void KI_OptionType::append_type(TypeList& list, KI_CbType* type) {
    const bool inc = &list == &includes;
    TypeList& other = inc ? excludes : includes;
    if (list.has(type)) return;
    if (other.has(type)) {
        if (handler)
            handler(type, !inc, false);
        else
            other.remove(type);
    } else {
        if (handler)
            handler(type, inc, true);
        else
            insertSorted(list, type);
    }
}

void KI_OptionType::setup_includes() { wrap_includes = util::KI_CbTypeList::get(&includes, true); }
void KI_OptionType::setup_excludes() { wrap_excludes = util::KI_CbTypeList::get(&excludes, true); }

bool KI_OptionType::nonemptyintersection(const TypeList& xs, const TypeList& ys) {
    auto* a = xs.head;
    auto* b = ys.head;
    while (a && b) {
        if (a->elt == b->elt) return true;
        if (a->elt->id < b->elt->id)
            a = a->next;
        else
            b = b->next;
    }
    return false;
}

bool KI_OptionType::accepts(const TypeList& cbTypes) const {
    return nonemptyintersection(cbTypes, includes) && !nonemptyintersection(cbTypes, excludes);
}

}  // namespace kite_impl::callbacks
