// The application layer's asset registry: the loaded asset libraries by name, identifiers of the
// form library name, ":", symbol (no colon: the library "default"), synchronous access with the
// decoded images, sounds and fonts kept in `cache`, and asynchronous loading of a library from
// its manifest file or bundle. Only static members.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "runtime/ClassDecl.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"
#include "wren/app/Event.h"
#include "wren/app/Future.h"
#include "wren/graphics/Image.h"
#include "wren/utils/AssetCache.h"
#include "wren/utils/AssetLibrary.h"
#include "wren/utils/Bytes.h"

namespace wren::utils {

class Assets : public runtime::Object {
    RUNTIME_CLASS(Assets);

public:
    using Text = std::optional<std::string>;

    Assets() = delete;

    // The three lookup failures are logged as errors (thrown while the logger throws errors).
    [[nodiscard]] static runtime::Value getAsset(const std::string& id, const Text& type, bool useCache);
    [[nodiscard]] static bool exists(const std::string& id, const Text& type = std::string("BINARY"));
    [[nodiscard]] static bool isLocal(const std::string& id, const Text& type, bool useCache = true);
    [[nodiscard]] static runtime::Ref<media::AudioBuffer> getAudioBuffer(const std::string& id, bool useCache = true);
    [[nodiscard]] static runtime::Ref<Bytes> getBytes(const std::string& id);
    [[nodiscard]] static runtime::Ref<text::Font> getFont(const std::string& id, bool useCache = true);
    [[nodiscard]] static runtime::Ref<graphics::Image> getImage(const std::string& id, bool useCache = true);
    [[nodiscard]] static Text getText(const std::string& id);
    [[nodiscard]] static runtime::Ref<AssetLibrary> getLibrary(const Text& name);
    // A future of the library. Its failures carry the registry's texts, or the refusal of an entry
    // path that would leave the library's root; nothing is thrown and nothing is registered.
    [[nodiscard]] static runtime::Ref<app::Future> loadLibrary(const Text& name);
    [[nodiscard]] static bool isValidAudio(const runtime::Value& buffer);
    [[nodiscard]] static bool isValidImage(const runtime::Ref<graphics::Image>& image);
    [[nodiscard]] static std::string __cacheBreak(const std::string& path) { return path; }
    [[nodiscard]] static std::string __libraryNotFound(const Text& name);

    static runtime::Ref<AssetCache> cache;
    static runtime::Ref<app::_Event_Void_Void> onChange;
    static std::map<std::string, std::string> bundlePaths;
    static std::map<std::string, runtime::Ref<AssetLibrary>> libraries;
    static std::map<std::string, std::string> libraryPaths;

private:
    static void registerLibrary(const std::string& name, const runtime::Ref<AssetLibrary>& library,
                                const runtime::Ref<app::Promise_wren_utils_AssetLibrary>& promise);
};

}  // namespace wren::utils
