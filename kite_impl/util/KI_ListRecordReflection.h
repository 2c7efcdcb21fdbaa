// Registers the record class of one public typed list by name (kite_impl.util.KI_<Element>List),
// with the names of the record that the class offers. A view made by name with `get` reads a list
// made by name, which it keeps, and that list keeps what is put in through the view; the engine's
// own lists are viewed only by the views the engine makes.
#pragma once

#include <initializer_list>
#include <string_view>

#include "kite_impl/util/KI_ListReflection.h"

namespace kite_impl::util {

template <class Traits>
void describeListRecord(KI_RecordClass<KI_TList<Traits>>& c, std::initializer_list<std::string_view> names) {
    using R = KI_TList<Traits>;
    using H = KI_HandleFor<R>;
    using T = typename Traits::Elt;
    using PubList = typename Traits::PubList;
    using runtime::Args;
    using runtime::Value;
    for (const std::string_view n : names) {
        if (n == "new") {
            c.constructor([](Args) {
                auto pub = runtime::make<PubList>();
                auto h = runtime::make<H>(std::function<R*()>([p = pub.get()] { return p->ki_inner; }), pub);
                h->markOwn();
                return h;
            });
        } else if (n == "outer") {
            c.field("outer", [](H& h) { return Value(runtime::Ref<PubList>(static_cast<PubList*>(h.rec().outer))); });
        } else if (n == "inner") {
            c.field("inner", [](H& h) {
                return handleValue<ZNPList_T<T>>(
                    [s = runtime::Ref<H>(&h)]() -> ZNPList_T<T>* {
                        R* r = s->peek();
                        return r ? r->inner : nullptr;
                    },
                    nullptr);
            });
        } else if (n == "immutable") {
            c.readWriteOwn("immutable", &R::immutable);
        } else if (n == "_invalidated") {
            c.readWriteOwn("_invalidated", &R::_invalidated);
        } else if (n == "dontremove") {
            c.readWriteOwn("dontremove", &R::dontremove);
        } else if (n == "reverse_flag") {
            c.readWriteOwn("reverse_flag", &R::reverse_flag);
        } else if (n == "at_index") {
            c.readWriteOwn("at_index", &R::at_index);
        } else if (n == "zip_length") {
            c.readWriteOwn("zip_length", &R::zip_length);
        } else if (n == "user_length") {
            c.readWriteOwn("user_length", &R::user_length);
        } else if (n == "at_ite") {
            c.field("at_ite", [](H& h) { return nodeValue<T>(h.rec().at_ite); });
        } else if (n == "push_ite") {
            c.field("push_ite", [](H& h) { return nodeValue<T>(h.rec().push_ite); });
        } else if (n == "internal") {
            c.staticField("internal", &R::internal);
        } else if (n == "get") {
            c.staticMethod("get", 2, [](Args a) {
                auto list = runtime::arg<runtime::Ref<ZNPListHandle<T>>>(a, 0);
                ZNPList_T<T>& inner = list->rec();
                list->ownOnly("a view of it");
                runtime::Ref<PubList> view = R::get(&inner, runtime::argOr<bool>(a, 1, false));
                view->ki_inner->keep = list;
                return Value(view);
            });
        } else if (n == "valmod") {
            c.method("valmod", 0, [](H& h, Args) {
                h.rec().valmod();
                return Value();
            });
        } else if (n == "validate") {
            c.method("validate", 0, [](H& h, Args) {
                h.rec().validate();
                return Value();
            });
        } else if (n == "invalidate") {
            c.method("invalidate", 0, [](H& h, Args) {
                h.rec().invalidate();
                return Value();
            });
        } else if (n == "modify_test") {
            c.method("modify_test", 0, [](H& h, Args) {
                h.rec().modify_test();
                return Value();
            });
        } else {
            throw runtime::Exception("No list record member " + std::string(n));
        }
    }
}

template <class Traits>
void registerListRecordClass(const char* dottedName, std::initializer_list<std::string_view> names) {
    registerRecordClass<KI_TList<Traits>>(dottedName, [names](auto& c) { describeListRecord<Traits>(c, names); });
}

}  // namespace kite_impl::util
