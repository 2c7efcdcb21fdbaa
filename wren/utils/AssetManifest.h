// One parsed asset manifest: the asset entries of a library (id, path, kind, size, preload flag)
// with the library's class, constructor arguments, name and root folder. Manifests are JSON
// files ("manifest/default.json", or "library.json" inside a ".bundle" folder or archive); the
// registry loads them and `AssetLibrary::fromManifest` builds a library from one.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "runtime/ClassDecl.h"
#include "runtime/Nullable.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"
#include "wren/app/Future.h"
#include "wren/utils/Bytes.h"

namespace wren::utils {

class AssetManifest : public runtime::Object {
    RUNTIME_CLASS(AssetManifest);

public:
    AssetManifest();

    // Null for null or empty text. Malformed JSON, a malformed asset list of an old-version
    // file, a top level that is not a record, an "assets" that is not a list, and (with a
    // load-time root) a "rootPath" that leaves the folder the manifest was loaded from throw
    // the reason as text.
    [[nodiscard]] static runtime::Ref<AssetManifest> parse(const std::optional<std::string>& data,
                                                           const std::optional<std::string>& rootPath);
    [[nodiscard]] static runtime::Ref<AssetManifest> fromBytes(const runtime::Ref<Bytes>& bytes,
                                                               const std::optional<std::string>& rootPath);
    // A future of the manifest read from the file (its value may be null); null when the path is.
    // It fails with the file loader's error, or with the reader's text for malformed content.
    [[nodiscard]] static runtime::Ref<app::Future> loadFromFile(const std::optional<std::string>& path,
                                                                const std::optional<std::string>& rootPath = std::nullopt);

    // "x.bundle" (with or without trailing slashes and a query) names "x.bundle/library.json".
    [[nodiscard]] static std::optional<std::string> __resolvePath(const std::optional<std::string>& path);
    // The folder entries are relative to when no root is given: the bundle folder, or the
    // directory part of the path.
    [[nodiscard]] static std::optional<std::string> __resolveRootPath(const std::optional<std::string>& rootPath,
                                                                      const std::optional<std::string>& path);

    // The entries in file order.
    runtime::Ref<runtime::Array> assets;
    // Null when the file's "libraryArgs" was not a list.
    runtime::Nullable<std::vector<std::string>> libraryArgs;
    runtime::Nullable<std::string> libraryType;
    runtime::Nullable<std::string> name;
    runtime::Nullable<std::string> rootPath;
    int32_t version = 2;
};

// The directory part of a path: the text before its last "/" or backslash, empty when it has
// none; "." and ".." are their own directory.
[[nodiscard]] std::string directoryOf(const std::string& path);

// Why a path read from a manifest may not be used below its library's root, or nothing when it
// may: an absolute path, a NUL character, a URL in a local library, or a ".." that climbs above
// the root (by more than `climbAllowed` levels).
[[nodiscard]] std::optional<std::string> assetPathRefusal(const std::string& path, bool remoteLibrary, int climbAllowed = 0);

// Whether a root path names a remote library (an http or https address, in any case of letters).
[[nodiscard]] bool isRemoteRoot(const std::string& rootPath);

}  // namespace wren::utils
