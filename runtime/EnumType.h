// An enumeration itself held as a value (what a class value is for a class).
#pragma once

#include "runtime/Enum.h"

namespace runtime {

class EnumType : public Object {
public:
    explicit EnumType(const EnumInfo& info) : info(&info) {}
    const EnumInfo* info;
};

}  // namespace runtime
