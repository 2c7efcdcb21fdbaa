// One zip archive holding every file of an asset library, read into memory: each entry's
// content (inflated and checked) by its stored file name, and the names in archive order.
// `AssetLibrary::fromBundle` turns a bundle into a library with every asset decoded.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "runtime/ClassDecl.h"
#include "runtime/Ref.h"
#include "wren/app/Future.h"
#include "wren/utils/Bytes.h"

namespace wren::utils {

class AssetBundle : public runtime::Object {
    RUNTIME_CLASS(AssetBundle);

public:
    AssetBundle() = default;

    // Throws "Invalid zip archive: ..." for an archive it does not accept.
    [[nodiscard]] static runtime::Ref<AssetBundle> fromBytes(const runtime::Ref<Bytes>& bytes);
    // An already settled future of `fromBytes`.
    [[nodiscard]] static runtime::Ref<app::Future> loadFromBytes(const runtime::Ref<Bytes>& bytes);
    // Fails with the file loader's error, or with the reader's text for an archive it refuses.
    [[nodiscard]] static runtime::Ref<app::Future> loadFromFile(const std::optional<std::string>& path);
    [[nodiscard]] static runtime::Ref<AssetBundle> __extractBundle(const Bytes& input);

    std::map<std::string, runtime::Ref<Bytes>> data;
    // One name per entry; a name stored twice is listed twice.
    std::vector<std::string> paths;
};

}  // namespace wren::utils
