// What the framework releases early: anything with a `destroy` that drops its registrations and
// references. FinDestroyUtil releases these null-safely; FinPool requires it of what it keeps.
#pragma once

namespace finch::util {

class IFinDestroyable {
public:
    virtual ~IFinDestroyable() = default;
    virtual void destroy() = 0;
};

}  // namespace finch::util
