// Internal option type: the include and exclude lists of callback types of a listener, both kept
// sorted by id so every test is a linear merge. While a listener is in a space its change hook
// takes over every edit, so the listener can re-register with the types it hears.
#pragma once

#include "kite_impl/util/KI_Hook.h"
#include "kite_impl/util/ZNPList_T.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"

namespace kite::callbacks {
class OptionType;
class CbTypeList;
}  // namespace kite::callbacks

namespace kite_impl::callbacks {

struct KI_CbType;

struct KI_OptionType {
    using TypeList = util::ZNPList_T<KI_CbType>;

    kite::callbacks::OptionType* outer = nullptr;
    // (type, included list meant, insert rather than remove)
    util::KI_Hook<void(KI_CbType*, bool, bool)> handler;
    TypeList includes;
    TypeList excludes;
    runtime::Ref<kite::callbacks::CbTypeList> wrap_includes;
    runtime::Ref<kite::callbacks::CbTypeList> wrap_excludes;

    KI_OptionType();
    ~KI_OptionType();
    KI_OptionType(const KI_OptionType&) = delete;
    KI_OptionType& operator=(const KI_OptionType&) = delete;

    // value: a public CbType, a CbTypeList or an array of CbTypes; anything else is ignored.
    void append(TypeList& list, const runtime::Value& value);
    void append_type(TypeList& list, KI_CbType* type);
    void setup_includes();
    void setup_excludes();
    [[nodiscard]] bool accepts(const TypeList& cbTypes) const;
    [[nodiscard]] static bool nonemptyintersection(const TypeList& xs, const TypeList& ys);
    // Inserts after every element whose id is not greater than the new one's.
    static void insertSorted(TypeList& list, KI_CbType* type);
};

}  // namespace kite_impl::callbacks
