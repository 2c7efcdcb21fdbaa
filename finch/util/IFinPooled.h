// A destroyable object that knows its own pool: `put` hands it back there.
#pragma once

#include "finch/util/IFinDestroyable.h"

namespace finch::util {

class IFinPooled : public IFinDestroyable {
public:
    virtual void put() = 0;
};

}  // namespace finch::util
