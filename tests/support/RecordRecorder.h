// Catches what the native layer's event pump delivers: the pump fills one shared record and
// calls the handler, so the recorder keeps a copy of the record's fields, in the order the native
// side wrote them, at each call.
#pragma once

#include <span>
#include <string>
#include <utility>
#include <vector>

#include "runtime/Function.h"
#include "runtime/Value.h"

namespace testsupport {

using Snapshot = std::vector<std::pair<std::string, std::string>>;

inline Snapshot snapshotOf(const runtime::Value& record) {
    Snapshot out;
    for (const auto& [name, value] : record.asAnonymous()->fields()) out.emplace_back(name, value.toString());
    return out;
}

struct RecordRecorder {
    runtime::Value record = runtime::Value::object();
    std::vector<Snapshot> seen;
    runtime::Value handler() {
        return runtime::Value(runtime::DynamicFunction([this](std::span<const runtime::Value>) -> runtime::Value {
            seen.push_back(snapshotOf(record));
            return {};
        }));
    }
};

}  // namespace testsupport
