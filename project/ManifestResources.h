// Where the project's assets are found: the asset root, the manifest of the "default" library
// under it, and which libraries start-up preloads; registers the embedded fonts with the display
// layer's font registry, the file font last known path included.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "runtime/ClassDecl.h"
#include "runtime/Nullable.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"
#include "wren/utils/AssetLibrary.h"

class ManifestResources : public runtime::Object {
    RUNTIME_CLASS(ManifestResources);

    ManifestResources() = delete;

    // `config` may carry "rootPath"; null or a record without it uses the application directory.
    static void init(const runtime::Value& config);

    static runtime::Nullable<std::string> rootPath;
    static std::vector<runtime::Ref<wren::utils::AssetLibrary>> preloadLibraries;
    static std::vector<std::string> preloadLibraryNames;
};
