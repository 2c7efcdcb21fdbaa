#include "AssetTestClasses.h"

#include "runtime/ClassInfo.h"

namespace asset_test_classes {

RUNTIME_REGISTER_CLASS(EmbeddedPicture, "__ASSET__test_picture_png", wren::graphics::Image) {}

EmbeddedHello::EmbeddedHello()
    : Bytes(5, runtime::make<wren::utils::BytesData>(std::vector<uint8_t>{'h', 'e', 'l', 'l', 'o'})) {}

RUNTIME_REGISTER_CLASS(EmbeddedHello, "__ASSET__test_hello_txt", wren::utils::Bytes) {}

FileFont::FileFont() : Font(runtime::EmptyInit{}) {
    __fontPath = path;
    name = "Test File Face";
    __construct(std::nullopt);
}

RUNTIME_REGISTER_CLASS(FileFont, "__ASSET__test_file_face_ttf", wren::text::Font) {
    c.constructor([](runtime::Args) { return runtime::make<FileFont>(); });
}

RUNTIME_REGISTER_CLASS(Gadget, "test.assets.Gadget", runtime::Object) {}

RUNTIME_REGISTER_CLASS(CustomLibrary, "test.assets.CustomLibrary", wren::utils::AssetLibrary) {
    c.constructor([](runtime::Args a) {
        std::vector<std::string> args;
        for (const runtime::Value& v : a) args.push_back(v.toString());
        return runtime::make<CustomLibrary>(std::move(args));
    });
}

RUNTIME_REGISTER_CLASS(HeldLibrary, "test.assets.HeldLibrary", wren::utils::AssetLibrary) {}

}  // namespace asset_test_classes
