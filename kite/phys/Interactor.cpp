#include "kite/phys/Interactor.h"

#include "kite/callbacks/CbType.h"
#include "kite_impl/KI_Handles.h"
#include "kite_impl/phys/KI_Interactor.h"
#include "runtime/ClassInfo.h"

RUNTIME_REGISTER_CLASS(kite::phys::Interactor, "kite.phys.Interactor", runtime::Object) {
    // The record, read by name; never written: it is this object's alone.
    c.field("ki_inner_i",
            [](kite::phys::Interactor& o) { return kite_impl::innerHandle(o, &kite::phys::Interactor::ki_inner_i); });
    c.method("toString", &kite::phys::Interactor::toString);
}

namespace kite::phys {

int32_t Interactor::get_id() const { return ki_inner_i->id; }
runtime::Value Interactor::get_userData() const {
    if (ki_inner_i->userData.isNull()) ki_inner_i->userData = runtime::Value::object();
    return ki_inner_i->userData;
}
std::string Interactor::toString() const { return ""; }
void Interactor::set_userData(const runtime::Value& v) { ki_inner_i->userData = v; }
void Interactor::addCbType(kite::callbacks::CbType* type) { ki_inner_i->insert_cbtype(type->ki_inner); }

}  // namespace kite::phys
