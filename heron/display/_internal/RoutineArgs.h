// Reaching the per-object drawing routines by name: each takes the object and the renderer, in
// that order, and answers nothing. Arguments of the wrong classes read as null and do nothing.
#pragma once

#include "runtime/Value.h"

namespace heron::display::_internal {

template <class O, class R>
runtime::Value callRoutine(std::span<const runtime::Value> args, void (*routine)(O&, R&)) {
    auto object = args.size() > 0 ? args[0].as<O>() : nullptr;
    auto renderer = args.size() > 1 ? args[1].as<R>() : nullptr;
    if (object && renderer) routine(*object, *renderer);
    return runtime::Value();
}

}  // namespace heron::display::_internal
