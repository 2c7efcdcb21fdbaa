// The asset system's road to the media kinds it serves but does not own: sounds
// (`wren.media.AudioBuffer`), fonts (`wren.text.Font`) and the asynchronous file and network
// loaders of bytes, images and text. Each kind is reached through the class registry by its
// dotted name, so a kind's class takes over here as soon as it is linked and registered.
// Until a loader is registered, local files are read in place and the future settles at once;
// sounds and fonts without their class decode to null and fail to load.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "runtime/Ref.h"
#include "runtime/Value.h"
#include "wren/app/Future.h"
#include "wren/utils/Bytes.h"

namespace wren::utils::asset_media {

[[nodiscard]] bool isAudioBuffer(const runtime::Value& value);
[[nodiscard]] bool isFont(const runtime::Value& value);

[[nodiscard]] runtime::Value audioFromBytes(const runtime::Ref<Bytes>& bytes);
[[nodiscard]] runtime::Value audioFromFile(const std::optional<std::string>& path);
[[nodiscard]] runtime::Ref<app::Future> audioLoadFromFile(const std::optional<std::string>& path);
[[nodiscard]] runtime::Ref<app::Future> audioLoadFromFiles(const std::vector<std::string>& paths);

[[nodiscard]] runtime::Value fontFromBytes(const runtime::Ref<Bytes>& bytes);
[[nodiscard]] runtime::Value fontFromFile(const std::optional<std::string>& path);
[[nodiscard]] runtime::Ref<app::Future> fontLoadFromFile(const std::optional<std::string>& path);

// `wren.utils.Bytes.loadFromFile`, `wren.graphics.Image.loadFromFile` and a text request's `load`.
[[nodiscard]] runtime::Ref<app::Future> bytesLoadFromFile(const std::optional<std::string>& path);
[[nodiscard]] runtime::Ref<app::Future> imageLoadFromFile(const std::optional<std::string>& path);
[[nodiscard]] runtime::Ref<app::Future> textLoad(const std::optional<std::string>& path);

// The whole buffer as UTF-8 text.
[[nodiscard]] std::string bytesToString(const Bytes& bytes);

}  // namespace wren::utils::asset_media
