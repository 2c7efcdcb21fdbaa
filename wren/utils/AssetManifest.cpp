#include "wren/utils/AssetManifest.h"

#include <cctype>

#include "runtime/ClassInfo.h"
#include "runtime/Json.h"
#include "wren/app/Promise.h"
#include "wren/utils/AssetMedia.h"
#include "wren/utils/Unserializer.h"

namespace wren::utils {

namespace {
namespace asset_manifest_detail {

// Reads the asset list of an old-version manifest, written in the save file's format, as plain
// data: a manifest never makes an object of a class, nor an enumeration value, from a name it
// carries.
runtime::Value readPlainData(const std::string& text) {
    Unserializer::Resolver none{[](const std::string&) -> const runtime::ClassInfo* { return nullptr; },
                                [](const std::string&) -> const runtime::EnumInfo* { return nullptr; }};
    return Unserializer(text, std::move(none)).unserialize();
}

std::optional<std::string> textOf(const runtime::Value& value) {
    if (value.isNull()) return std::nullopt;
    return value.isString() ? value.asString() : value.toString();
}

// The numeric reading of "version": true 1, false 0, anything that is not a number 0.
double versionNumber(const runtime::Value& value) {
    if (value.isNumber()) return value.toFloat();
    if (value.isBool()) return value.toBool() ? 1.0 : 0.0;
    return 0.0;
}

// The path's part before a "?" with backslashes made "/" and trailing slashes dropped; with
// `keepRoot`, a base that is exactly "/" stays "/".
std::string cleanBase(const std::string& path, size_t query, bool keepRoot) {
    std::string base = path.substr(0, query == std::string::npos ? path.size() : query);
    for (char& c : base) {
        if (c == '\\') c = '/';
    }
    while (!base.empty() && base.back() == '/') {
        if (keepRoot && base == "/") return base;
        base.pop_back();
    }
    return base;
}

bool endsWith(std::string_view text, std::string_view tail) {
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

bool startsWithNoCase(std::string_view text, std::string_view head) {
    if (text.size() < head.size()) return false;
    for (size_t i = 0; i < head.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != head[i]) return false;
    }
    return true;
}

// "scheme:" at the start, with a scheme of two or more characters (one letter is a drive).
bool hasUrlScheme(std::string_view path) {
    const size_t colon = path.find(':');
    if (colon == std::string_view::npos || colon < 2 || !std::isalpha(static_cast<unsigned char>(path[0]))) return false;
    for (size_t i = 1; i < colon; ++i) {
        const char c = path[i];
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return false;
    }
    return true;
}

// The last folder name of a path ("a/manifest/" gives "manifest").
std::string_view lastFolder(std::string_view path) {
    while (!path.empty() && (path.back() == '/' || path.back() == '\\')) path.remove_suffix(1);
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// A "rootPath" in the file names a folder below the one the manifest was loaded from. The
// application's own manifest lives in a "manifest" folder beside its assets, so there the root
// may climb that one level, and no further.
void checkRootPath(const std::string& fileRoot, const std::string& loadRoot) {
    const int climbAllowed = lastFolder(loadRoot) == "manifest" ? 1 : 0;
    if (auto why = assetPathRefusal(fileRoot, isRemoteRoot(loadRoot), climbAllowed)) {
        throw runtime::Exception("Refused asset root path \"" + fileRoot + "\": " + *why);
    }
}

}  // namespace asset_manifest_detail
}  // namespace

using namespace asset_manifest_detail;

RUNTIME_REGISTER_CLASS(AssetManifest, "wren.utils.AssetManifest", runtime::Object) {
    c.field("assets", &AssetManifest::assets);
    c.field("libraryArgs", &AssetManifest::libraryArgs);
    c.field("libraryType", &AssetManifest::libraryType);
    c.field("name", &AssetManifest::name);
    c.field("rootPath", &AssetManifest::rootPath);
    c.field("version", &AssetManifest::version);
    c.staticMethod("parse", 2, [](runtime::Args a) {
        return runtime::Value(AssetManifest::parse(runtime::arg<std::optional<std::string>>(a, 0),
                                                   runtime::arg<std::optional<std::string>>(a, 1)));
    });
    c.staticMethod("fromBytes", 2, [](runtime::Args a) {
        return runtime::Value(AssetManifest::fromBytes(runtime::argOr<runtime::Ref<Bytes>>(a, 0, nullptr),
                                                       runtime::arg<std::optional<std::string>>(a, 1)));
    });
    c.staticMethod("loadFromFile", 2, [](runtime::Args a) {
        return runtime::Value(AssetManifest::loadFromFile(runtime::arg<std::optional<std::string>>(a, 0),
                                                          runtime::arg<std::optional<std::string>>(a, 1)));
    });
    c.staticMethod("__resolvePath", 1, [](runtime::Args a) {
        return runtime::toValue(AssetManifest::__resolvePath(runtime::arg<std::optional<std::string>>(a, 0)));
    });
    c.staticMethod("__resolveRootPath", 2, [](runtime::Args a) {
        return runtime::toValue(AssetManifest::__resolveRootPath(runtime::arg<std::optional<std::string>>(a, 0),
                                                                 runtime::arg<std::optional<std::string>>(a, 1)));
    });
}

AssetManifest::AssetManifest() : assets(runtime::make<runtime::Array>()), libraryArgs(std::vector<std::string>{}) {}

runtime::Ref<AssetManifest> AssetManifest::parse(const std::optional<std::string>& data,
                                                 const std::optional<std::string>& rootPath) {
    if (!data || data->empty()) return nullptr;
    const runtime::Value json = runtime::json::parse(*data);
    const runtime::DynamicObject* record = json.asAnonymous();
    // A list, a text or a number is no manifest: refused rather than read as an empty library.
    if (!record) throw runtime::Exception("Invalid asset manifest: the top level is not an object");
    auto manifest = runtime::make<AssetManifest>();
    if (record->has("name")) manifest->name = textOf(record->get("name"));
    if (record->has("libraryType")) manifest->libraryType = textOf(record->get("libraryType"));
    if (record->has("libraryArgs")) {
        const runtime::Value args = record->get("libraryArgs");
        if (const runtime::Array* list = args.asArray()) {
            std::vector<std::string> texts;
            for (const runtime::Value& item : list->items) texts.push_back(item.toString());
            manifest->libraryArgs = std::move(texts);
        } else {
            manifest->libraryArgs.reset();
        }
    }
    if (record->has("assets")) {
        runtime::Value assets = record->get("assets");
        const runtime::Value version = record->get("version");
        if (record->has("version") && !version.isNull() && versionNumber(version) <= 2.0) {
            if (!assets.isString()) throw runtime::Exception("Invalid serialized assets: not a text");
            assets = readPlainData(assets.asString());
        }
        if (!assets.asArray()) throw runtime::Exception("Invalid asset manifest: \"assets\" is not a list");
        manifest->assets = runtime::Ref<runtime::Array>(assets.asArray());
    }
    if (record->has("rootPath")) manifest->rootPath = textOf(record->get("rootPath"));
    if (rootPath && manifest->rootPath && !manifest->rootPath->empty()) checkRootPath(*manifest->rootPath, *rootPath);
    if (rootPath && !rootPath->empty()) {
        if (!manifest->rootPath || manifest->rootPath->empty()) {
            manifest->rootPath = *rootPath;
        } else {
            manifest->rootPath = *rootPath + "/" + *manifest->rootPath;
        }
    }
    return manifest;
}

runtime::Ref<AssetManifest> AssetManifest::fromBytes(const runtime::Ref<Bytes>& bytes,
                                                     const std::optional<std::string>& rootPath) {
    if (!bytes) return nullptr;
    return parse(asset_media::bytesToString(*bytes), rootPath);
}

runtime::Ref<app::Future> AssetManifest::loadFromFile(const std::optional<std::string>& path,
                                                      const std::optional<std::string>& rootPath) {
    const std::optional<std::string> resolved = __resolvePath(path);
    if (!resolved) return nullptr;
    const std::optional<std::string> root = __resolveRootPath(rootPath, resolved);
    auto promise = runtime::make<app::Promise>();
    Bytes::loadFromFile(resolved)
        ->onComplete([promise, root](const runtime::Value& bytes) {
            // The file arrives in the loader's update: a reader error fails this future with its
            // text rather than escape into the loader, which would never finish its job.
            runtime::Ref<AssetManifest> manifest;
            try {
                manifest = fromBytes(bytes.as<Bytes>(), root);
            } catch (const runtime::Exception& e) {
                promise->error(runtime::Value(e.message()));
                return;
            }
            promise->complete(runtime::Value(manifest));
        })
        ->onError(promise->errorListener());
    return promise->future;
}

std::optional<std::string> AssetManifest::__resolvePath(const std::optional<std::string>& path) {
    if (!path) return std::nullopt;
    const size_t query = path->find('?');
    const std::string base = cleanBase(*path, query, false);
    if (!endsWith(base, ".bundle")) return path;
    return base + "/library.json" + (query == std::string::npos ? std::string() : path->substr(query));
}

std::optional<std::string> AssetManifest::__resolveRootPath(const std::optional<std::string>& rootPath,
                                                            const std::optional<std::string>& path) {
    if (rootPath) return rootPath;
    if (!path) return std::string();
    const std::string base = cleanBase(*path, path->find('?'), true);
    if (endsWith(base, ".bundle")) return base;
    return directoryOf(base);
}

std::optional<std::string> assetPathRefusal(const std::string& path, bool remoteLibrary, int climbAllowed) {
    if (hasUrlScheme(path)) {
        if (!remoteLibrary) return std::string("a URL in a local library");
        return std::nullopt;
    }
    if (!path.empty() && (path[0] == '/' || path[0] == '\\')) return std::string("absolute path");
    if (path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':') return std::string("absolute path");
    if (path.find('\0') != std::string::npos) return std::string("NUL character");
    int depth = 0;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find_first_of("/\\", start);
        if (end == std::string::npos) end = path.size();
        const std::string_view part(path.data() + start, end - start);
        if (part == "..") {
            if (--depth < -climbAllowed) return std::string("outside the library root");
        } else if (!part.empty() && part != ".") {
            ++depth;
        }
        start = end + 1;
    }
    return std::nullopt;
}

bool isRemoteRoot(const std::string& rootPath) { return startsWithNoCase(rootPath, "http://") || startsWithNoCase(rootPath, "https://"); }

std::string directoryOf(const std::string& path) {
    if (path == "." || path == "..") return path;
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

}  // namespace wren::utils
