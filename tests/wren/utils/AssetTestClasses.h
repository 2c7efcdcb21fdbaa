// Classes that test manifests name: generated-style embedded assets (an image and a text held
// as bytes, a font read from a file), a plain class that is no asset, and an asset-library
// subclass taking arguments.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "runtime/ClassDecl.h"
#include "runtime/Ref.h"
#include "wren/graphics/Image.h"
#include "wren/text/Font.h"
#include "wren/utils/AssetLibrary.h"
#include "wren/utils/Bytes.h"

namespace asset_test_classes {

class EmbeddedPicture : public wren::graphics::Image {
    RUNTIME_CLASS(EmbeddedPicture);
    EmbeddedPicture() : Image(nullptr, 0, 0, 2, 2) {}
};

class EmbeddedHello : public wren::utils::Bytes {
    RUNTIME_CLASS(EmbeddedHello);
    EmbeddedHello();
};

// A font read from a file rather than from the program's bytes, as the program's own file fonts
// are: the file `path` names, under the preset name "Test File Face", which stays whatever the
// file holds.
class FileFont : public wren::text::Font {
    RUNTIME_CLASS(FileFont);
    FileFont();
    static inline std::string path;
};

// Counts its constructions, so a test sees that nothing was made for a refused name.
class Gadget : public runtime::Object {
    RUNTIME_CLASS(Gadget);
    Gadget() { ++made; }
    static inline int made = 0;
};

class CustomLibrary : public wren::utils::AssetLibrary {
    RUNTIME_CLASS(CustomLibrary);
    explicit CustomLibrary(std::vector<std::string> args = {}) : args(std::move(args)) {}
    std::vector<std::string> args;
};

// Loads nothing by itself: every file load waits in `pending` until the test settles it, and an
// id beginning with "remote" is not local.
class HeldLibrary : public wren::utils::AssetLibrary {
    RUNTIME_CLASS(HeldLibrary);
    runtime::Ref<wren::app::Future> loadBytes(const std::string& id) override { return hold(id); }
    runtime::Ref<wren::app::Future> loadImage(const std::string& id) override { return hold(id); }
    runtime::Ref<wren::app::Future> loadText(const std::string& id) override { return hold(id); }
    bool isLocal(const std::string& id, const Text&) override { return !id.starts_with("remote"); }

    static inline std::map<std::string, runtime::Ref<wren::app::Promise>> pending;

private:
    static runtime::Ref<wren::app::Future> hold(const std::string& id) {
        auto promise = runtime::make<wren::app::Promise>();
        pending[id] = promise;
        return promise->future;
    }
};

}  // namespace asset_test_classes
