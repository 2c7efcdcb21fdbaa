// The HTTP request whose result is made from the fetched bytes: `load` fetches a local file or an
// http(s) address and completes with what `fromBytes` makes of the bytes. This class hands the
// bytes on unchanged; each subclass converts them into one type.
#pragma once

#include <optional>
#include <string>

#include "wren/app/Future.h"
#include "wren/net/_HTTPRequest/AbstractHTTPRequest.h"
#include "wren/utils/Bytes.h"

namespace wren::net {

class _HTTPRequest_Bytes : public _HTTPRequest::AbstractHTTPRequest {
    RUNTIME_CLASS(_HTTPRequest_Bytes);

public:
    explicit _HTTPRequest_Bytes(std::optional<std::string> uri = std::nullopt) : AbstractHTTPRequest(std::move(uri)) {}

    // The value the delivered bytes become; null is a value too, not a failure.
    virtual runtime::Value fromBytes(const runtime::Ref<utils::Bytes>& bytes);
    // A local file's bytes may be decoded on the file worker instead: `fileDecode` is that step
    // (none by default) and `fromDecoded` turns its result into the value, on the main thread.
    [[nodiscard]] virtual _HTTPRequest::FileDecode fileDecode() const { return nullptr; }
    virtual runtime::Value fromDecoded(const runtime::Value& decoded) { return decoded; }

    // Loads `uri` (or the request's own `uri` when it is null). Never throws: a failure arrives as
    // the future's error, the failure's text; `responseData` then holds the body received, if any.
    runtime::Ref<app::Future> load(const std::optional<std::string>& uri = std::nullopt);
};

}  // namespace wren::net
