// The descriptive record of a file: name, size, type, extension, dates and path. Nothing more:
// no browsing, loading or saving. heron::filesystem::File fills it from a path.
#pragma once

#include <optional>
#include <string>

#include "heron/events/EventDispatcher.h"
#include "runtime/ClassDecl.h"
#include "runtime/Nullable.h"
#include "runtime/Ref.h"
#include "runtime/Date.h"

namespace heron::net {

class FileReference : public events::EventDispatcher {
    RUNTIME_CLASS(FileReference);

    FileReference();

    [[nodiscard]] const std::optional<std::string>& get_extension() const { return extension; }

    runtime::Ref<runtime::Date> creationDate;
    runtime::Ref<runtime::Date> modificationDate;
    runtime::Nullable<std::string> name;
    double size = 0;
    runtime::Nullable<std::string> type;
    runtime::Nullable<std::string> extension;
    runtime::Nullable<std::string> __path;
};

}  // namespace heron::net
