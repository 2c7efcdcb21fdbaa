// What tile containers and tile maps have in common: they hold tiles. It declares no operation.
#pragma once

namespace heron::display {

class ITileContainer {
public:
    virtual ~ITileContainer() = default;
};

}  // namespace heron::display
