// What the asset system needs of the loaders it does not own: the text request and UTF-8
// decoding of whole buffers. Text loads through `wren.net.HTTPRequest` (reached by name, as a
// text request made with no address) once that class is registered; until then through the
// byte loader, decoded as UTF-8.
#pragma once

#include <optional>
#include <string>

#include "runtime/Ref.h"
#include "wren/app/Future.h"
#include "wren/utils/Bytes.h"

namespace wren::utils::asset_media {

// A future of the whole text at a path or address.
[[nodiscard]] runtime::Ref<app::Future> textLoad(const std::optional<std::string>& path);

// The whole buffer as UTF-8 text.
[[nodiscard]] std::string bytesToString(const Bytes& bytes);

}  // namespace wren::utils::asset_media
