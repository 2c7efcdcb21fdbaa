// A signal seen from outside its owner: all it offers is its release.
#pragma once

namespace finch::util {

class IFinSignal {
public:
    virtual ~IFinSignal() = default;
    virtual void destroy() = 0;
};

}  // namespace finch::util
