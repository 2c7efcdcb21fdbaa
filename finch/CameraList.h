// A list of cameras shared by reference, as the framework's camera arrays are: the front end's
// default list is published once and every object without a list of its own sees its later
// additions and removals; a group hands its own list to its members the same way.
#pragma once

#include <vector>

#include "runtime/Object.h"
#include "runtime/Ref.h"

namespace finch {

class FinCamera;

class CameraList : public runtime::Object {
public:
    CameraList();
    ~CameraList() override;

    std::vector<runtime::Ref<FinCamera>> items;
};

}  // namespace finch
