#include "heron/system/ApplicationDomain.h"

#include "runtime/ClassInfo.h"

#include <utility>

namespace heron::system {

// The current domain itself is made while currentDomain is still null, so it has no parent.
runtime::Ref<ApplicationDomain> ApplicationDomain::currentDomain = runtime::make<ApplicationDomain>();

ApplicationDomain::ApplicationDomain(runtime::Ref<ApplicationDomain> parent)
    : parentDomain(parent ? std::move(parent) : currentDomain) {}

}  // namespace heron::system

RUNTIME_REGISTER_CLASS(heron::system::ApplicationDomain, "heron.system.ApplicationDomain", runtime::Object) {
    using heron::system::ApplicationDomain;
    c.field("parentDomain", &ApplicationDomain::parentDomain);
    c.staticField("currentDomain", &ApplicationDomain::currentDomain);
    c.constructor([](runtime::Args a) {
        return runtime::make<ApplicationDomain>(runtime::argOr<runtime::Ref<ApplicationDomain>>(a, 0, nullptr));
    });
}
