// The mark of a framework pool; nothing reaches a pool through it, so it has no members.
#pragma once

namespace finch::util {

class IFinPool {
public:
    virtual ~IFinPool() = default;
};

}  // namespace finch::util
