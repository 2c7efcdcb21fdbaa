// Public callback objects: the one argument a listener's handler receives. Each is a thin view
// over a callback record, made once per record and handed out again every time the record is
// reused, so it is valid only while the handler it was passed to runs. Body, constraint,
// interaction and pre callbacks differ only in their printed forms.
#pragma once

#include <string>

#include "runtime/Object.h"

namespace kite_impl::callbacks {
struct KI_Callback;
}

namespace kite::callbacks {

class Callback : public runtime::Object {
public:
    Callback() = default;
    // "" for the base; each kind prints its event and subjects.
    [[nodiscard]] virtual std::string toString() const;

    kite_impl::callbacks::KI_Callback* ki_inner = nullptr;
};

}  // namespace kite::callbacks
