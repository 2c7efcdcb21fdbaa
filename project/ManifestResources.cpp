#include "ManifestResources.h"

#include "EmbeddedFonts.h"
#include "heron/text/Font.h"
#include "runtime/ClassInfo.h"
#include "runtime/Nullable.h"
#include "wren/system/System.h"
#include "wren/utils/Assets.h"

runtime::Nullable<std::string> ManifestResources::rootPath;
std::vector<runtime::Ref<wren::utils::AssetLibrary>> ManifestResources::preloadLibraries;
std::vector<std::string> ManifestResources::preloadLibraryNames;

RUNTIME_REGISTER_CLASS(ManifestResources, "ManifestResources", runtime::Object) {
    using M = ManifestResources;
    c.staticField("rootPath", &M::rootPath);
    c.staticField("preloadLibraries", [] {
        std::vector<runtime::Value> items;
        for (const auto& library : M::preloadLibraries) items.emplace_back(library);
        return runtime::Value::array(std::move(items));
    });
    c.staticField("preloadLibraryNames", [] {
        std::vector<runtime::Value> items;
        for (const auto& name : M::preloadLibraryNames) items.emplace_back(name);
        return runtime::Value::array(std::move(items));
    });
    c.staticMethod("init", 1, [](runtime::Args a) {
        M::init(a.empty() ? runtime::Value() : a[0]);
        return runtime::Value();
    });
}

void ManifestResources::init(const runtime::Value& config) {
    preloadLibraries.clear();
    preloadLibraryNames.clear();
    rootPath.reset();

    if (!config.isNull() && config.hasField("rootPath")) {
        rootPath = config.field("rootPath").toString();
        if (!rootPath->ends_with('/')) *rootPath += '/';
    }
    if (!rootPath) rootPath = wren::system::System::get_applicationDirectory();

    heron::text::Font::registerFont(runtime::Value(&__ASSET__HERON__assets_fonts_monkirta_pursuit_nc_ttf::classInfo()));
    heron::text::Font::registerFont(runtime::Value(&__ASSET__HERON__finch_fonts_cellpix8_ttf::classInfo()));
    heron::text::Font::registerFont(runtime::Value(&__ASSET__HERON__finch_fonts_debugsans_ttf::classInfo()));

    wren::utils::Assets::libraryPaths["default"] = rootPath.value_or("") + "manifest/default.json";

    if (auto library = wren::utils::Assets::getLibrary(std::string("default"))) {
        preloadLibraries.push_back(library);
    } else {
        preloadLibraryNames.emplace_back("default");
    }
}
