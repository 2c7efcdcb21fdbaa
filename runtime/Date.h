// A point in time, held as milliseconds since 1970-01-01 00:00 UTC.
#pragma once

#include <string_view>

#include "runtime/Object.h"
#include "runtime/Ref.h"

namespace runtime {

class Date : public Object {
public:
    explicit Date(double time = 0) : time_(time) {}

    [[nodiscard]] double getTime() const noexcept { return time_; }
    // "YYYY-MM-DD hh:mm:ss" read as local time; null when the text is not in that form or names
    // no real date and time.
    [[nodiscard]] static Ref<Date> fromString(std::string_view text);

private:
    double time_;
};

}  // namespace runtime
