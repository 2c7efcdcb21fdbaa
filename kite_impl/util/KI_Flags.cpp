#include "kite_impl/util/KI_Flags.h"

#include "runtime/ClassInfo.h"

// `internal` first, then the value statics in declared order. A value written by name that is not
// of the static's class is stored as null, which the next request fills with a new instance.
RUNTIME_REGISTER_CLASS(kite_impl::util::KI_Flags, "kite_impl.util.KI_Flags", runtime::Object) {
    using kite_impl::util::KI_Flags;
    c.staticField("internal", &KI_Flags::internal);
#define KI_FLAGS_REGISTER(Class, name) c.staticField(#name, &KI_Flags::name);
    KI_FLAGS_VALUES(KI_FLAGS_REGISTER)
#undef KI_FLAGS_REGISTER
}
