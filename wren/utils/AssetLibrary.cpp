#include "wren/utils/AssetLibrary.h"

#include <algorithm>
#include <cctype>

#include "runtime/NullReference.h"
#include "runtime/Ref.h"
#include "wren/utils/AssetBundle.h"
#include "wren/utils/AssetManifest.h"
#include "wren/utils/AssetMedia.h"
#include "wren/utils/Assets.h"
#include "wren/utils/Log.h"
#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"
#include "runtime/RangedField.h"

namespace wren::utils {

using runtime::Ref;
using runtime::Value;

namespace {
namespace asset_library_detail {

template <class M>
Value mapValue(const M& map) {
    Value out = Value::object();
    for (const auto& [key, value] : map) out.setField(key, runtime::toValue(value));
    return out;
}

// Replaces every "//" by "/" in one left-to-right pass.
std::string reduceSlashes(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        out += text[i];
        if (text[i] == '/' && i + 1 < text.size() && text[i + 1] == '/') ++i;
    }
    return out;
}

// An entry path read from a manifest names a file inside the library's root.
void checkEntryPath(const std::string& path, bool remoteLibrary) {
    if (auto why = assetPathRefusal(path, remoteLibrary)) throw runtime::Exception("Refused asset path \"" + path + "\": " + *why);
}

std::optional<std::string> fieldText(const Value& entry, std::string_view name) {
    const runtime::DynamicObject* record = entry.asAnonymous();
    if (!record || !record->has(name)) return std::nullopt;
    const Value v = record->get(name);
    if (v.isNull()) return std::nullopt;
    return v.isString() ? v.asString() : v.toString();
}

bool hasField(const Value& entry, std::string_view name) {
    const runtime::DynamicObject* record = entry.asAnonymous();
    return record && record->has(name);
}

Value fieldValue(const Value& entry, std::string_view name) {
    const runtime::DynamicObject* record = entry.asAnonymous();
    return record ? record->get(name) : Value();
}

// "id" when present, else "path".
std::optional<std::string> entryId(const Value& entry) {
    if (hasField(entry, "id")) return fieldText(entry, "id");
    return fieldText(entry, "path");
}

Ref<AssetLibrary> makeLibrary(const Ref<AssetManifest>& manifest, const char* method) {
    if (!manifest->libraryType) return runtime::make<AssetLibrary>();
    const runtime::ClassInfo* type = AssetLibrary::libraryClass(*manifest->libraryType);
    if (!type) {
        Log::warn(Value("Could not find library type: " + *manifest->libraryType), PosInfos("wren.utils.AssetLibrary", method));
        return nullptr;
    }
    std::vector<Value> args;
    if (manifest->libraryArgs) {
        for (const std::string& a : *manifest->libraryArgs) args.emplace_back(a);
    }
    return Ref<AssetLibrary>(dynamic_cast<AssetLibrary*>(type->create(args).get()));
}

}  // namespace asset_library_detail
}  // namespace

using namespace asset_library_detail;

RUNTIME_REGISTER_CLASS(AssetLibrary, "wren.utils.AssetLibrary", runtime::Object) {
    using L = AssetLibrary;
    c.field("onChange", &L::onChange);
    c.field("assetsLoaded", &L::assetsLoaded).field("assetsTotal", &L::assetsTotal);
    runtime::rangedField(c, "bytesLoaded", &L::bytesLoaded, int64_t{0}, L::kMostBytes);
    c.field("bytesLoadedCache", [](L& l) { return l.bytesLoadedCache ? mapValue(*l.bytesLoadedCache) : Value(); });
    runtime::rangedField(c, "bytesTotal", &L::bytesTotal, int64_t{0}, L::kMostBytes);
    c.field("cachedAudioBuffers", [](L& l) { return mapValue(l.cachedAudioBuffers); });
    c.field("cachedBytes", [](L& l) { return mapValue(l.cachedBytes); });
    c.field("cachedFonts", [](L& l) { return mapValue(l.cachedFonts); });
    c.field("cachedImages", [](L& l) { return mapValue(l.cachedImages); });
    c.field("cachedText", [](L& l) { return mapValue(l.cachedText); });
    c.field("classTypes", [](L& l) { return mapValue(l.classTypes); });
    c.field("loaded", &L::loaded);
    c.field("pathGroups", [](L& l) { return mapValue(l.pathGroups); });
    c.field("paths", [](L& l) { return mapValue(l.paths); });
    c.field("preload", [](L& l) { return mapValue(l.preload); });
    c.field("promise", &L::promise);
    c.field("sizes", [](L& l) { return mapValue(l.sizes); });
    c.field("types", [](L& l) { return mapValue(l.types); });
    c.method("exists", &L::exists).method("getAsset", &L::getAsset).method("getAudioBuffer", &L::getAudioBuffer);
    c.method("getBytes", &L::getBytes).method("getFont", &L::getFont).method("getImage", &L::getImage);
    c.method("getPath", &L::getPath).method("getText", &L::getText).method("isLocal", &L::isLocal);
    c.method("load", &L::load).method("loadAudioBuffer", &L::loadAudioBuffer).method("loadBytes", &L::loadBytes);
    c.method("loadFont", &L::loadFont).method("loadImage", &L::loadImage).method("loadText", &L::loadText);
    c.method("__cacheBreak", &L::__cacheBreak).method("__fromManifest", &L::__fromManifest);
    c.method("__fromBundle", &L::__fromBundle).method("__assetLoaded", &L::__assetLoaded);
    c.method("load_onError", &L::load_onError).method("load_onProgress", &L::load_onProgress);
    c.staticMethod("fromManifest", 1, [](runtime::Args a) {
        return Value(L::fromManifest(runtime::argOr<Ref<AssetManifest>>(a, 0, nullptr)));
    });
    c.staticMethod("fromBundle", 1, [](runtime::Args a) {
        return Value(L::fromBundle(runtime::argOr<Ref<AssetBundle>>(a, 0, nullptr)));
    });
    c.staticMethod("__resolvePath", 1, [](runtime::Args a) { return Value(L::__resolvePath(runtime::arg<std::string>(a, 0))); });
}

AssetLibrary::AssetLibrary() : onChange(runtime::make<app::_Event_Void_Void>()) {}

const runtime::ClassInfo* AssetLibrary::embeddedAssetClass(const std::string& className) {
    if (!className.starts_with("__ASSET__")) return nullptr;
    return runtime::ClassInfo::forName(className);
}

const runtime::ClassInfo* AssetLibrary::libraryClass(const std::string& className) {
    const runtime::ClassInfo* type = runtime::ClassInfo::forName(className);
    if (!type || !type->isSubclassOf(&AssetLibrary::classInfo()) || !type->canCreate()) return nullptr;
    return type;
}

Ref<AssetLibrary> AssetLibrary::fromManifest(const Ref<AssetManifest>& manifest) {
    if (!manifest) return nullptr;
    Ref<AssetLibrary> library = makeLibrary(manifest, "fromManifest");
    if (!library) return nullptr;
    library->__fromManifest(manifest);
    return library;
}

void AssetLibrary::__fromManifest(const Ref<AssetManifest>& manifest) {
    const std::vector<Value> none;
    const std::vector<Value>& entries = manifest->assets ? manifest->assets->items : none;
    const bool remote = manifest->rootPath && isRemoteRoot(*manifest->rootPath);
    // Every path is checked before anything is filled in, so a refused manifest changes nothing.
    for (const Value& entry : entries) {
        if (auto path = fieldText(entry, "path")) checkEntryPath(*path, remote);
        if (const runtime::Array* group = fieldValue(entry, "pathGroup").asArray()) {
            for (const Value& item : group->items) checkEntryPath(item.toString(), remote);
        }
    }

    const bool trustSizes = manifest->version >= 2;
    std::string basePath = manifest->rootPath.value_or("");
    if (!basePath.empty()) basePath += "/";

    for (const Value& entry : entries) {
        const std::optional<std::string> id = entryId(entry);
        // An entry with neither "id" nor "path" names nothing a caller could ask for.
        if (!id) continue;
        const int32_t size = trustSizes && hasField(entry, "size") ? fieldValue(entry, "size").toInt32() : 100;
        if (auto path = fieldText(entry, "path")) paths[*id] = __cacheBreak(__resolvePath(basePath + *path));
        if (const runtime::Array* group = fieldValue(entry, "pathGroup").asArray()) {
            std::vector<std::string> resolved;
            for (const Value& item : group->items) resolved.push_back(__cacheBreak(__resolvePath(basePath + item.toString())));
            pathGroups[*id] = std::move(resolved);
        }
        sizes[*id] = size;
        types[*id] = fieldText(entry, "type");
        if (hasField(entry, "preload")) preload[*id] = fieldValue(entry, "preload").toInt32() != 0;
        if (hasField(entry, "className")) classTypes[*id] = embeddedAssetClass(fieldText(entry, "className").value_or(""));
    }

    bytesTotal = 0;
    for (const Value& entry : entries) {
        const std::optional<std::string> id = entryId(entry);
        if (!id) continue;
        auto p = preload.find(*id);
        auto s = sizes.find(*id);
        if (p != preload.end() && p->second && s != sizes.end()) bytesTotal += s->second;
    }
}

std::string AssetLibrary::__resolvePath(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    const size_t colon = path.find(':');
    if (path.starts_with("http") && colon != std::string::npos && colon > 0) {
        const size_t keep = std::min(colon + 3, path.size());
        path = path.substr(0, keep) + reduceSlashes(path.substr(keep));
    } else {
        path = reduceSlashes(path);
    }
    if (path.find("./") == std::string::npos) return path;

    std::vector<std::string> parts;
    size_t start = 0;
    // Ends: each pass moves past one more slash of the path, or stops at its end.
    for (;;) {
        const size_t slash = path.find('/', start);
        parts.push_back(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    std::vector<std::string> out;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (parts[i] == "..") {
            if (i == 0 || (i - 1 < out.size() && out[i - 1] == "..")) {
                out.emplace_back("..");
            } else if (!out.empty()) {
                out.pop_back();
            }
        } else if (parts[i] == ".") {
            if (i == 0) out.emplace_back(".");
        } else {
            out.push_back(parts[i]);
        }
    }
    std::string joined;
    for (size_t i = 0; i < out.size(); ++i) {
        if (i) joined += '/';
        joined += out[i];
    }
    return joined;
}

std::string AssetLibrary::__cacheBreak(const std::string& path) const { return Assets::__cacheBreak(path); }

bool AssetLibrary::exists(const std::string& id, const Text& type) {
    auto it = types.find(id);
    if (it == types.end() || !it->second) return false;
    const std::string& stored = *it->second;
    if (!type) return true;
    if (stored == *type) return true;
    if ((*type == "SOUND" || *type == "MUSIC") && (stored == "MUSIC" || stored == "SOUND")) return true;
    if (*type == "BINARY") return true;
    return stored == "BINARY" && *type == "TEXT";
}

Value AssetLibrary::getAsset(const std::string& id, const Text& type) {
    if (type == "BINARY") return Value(getBytes(id));
    if (type == "FONT") return Value(getFont(id));
    if (type == "IMAGE") return Value(getImage(id));
    if (type == "MUSIC" || type == "SOUND") return Value(getAudioBuffer(id));
    if (type == "TEMPLATE") throw runtime::Exception("Not sure how to get template: " + id);
    if (type == "TEXT") return runtime::toValue(getText(id));
    throw runtime::Exception("Unknown asset type: " + type.value_or("null"));
}

Value AssetLibrary::embeddedInstance(const std::string& id) const {
    auto it = classTypes.find(id);
    if (it == classTypes.end() || !it->second) return {};
    return Value(it->second->create());
}

Ref<media::AudioBuffer> AssetLibrary::getAudioBuffer(const std::string& id) {
    if (auto it = cachedAudioBuffers.find(id); it != cachedAudioBuffers.end()) return it->second;
    if (classTypes.contains(id))
        return media::AudioBuffer::fromBytes(runtime::fromArgument<runtime::Ref<Bytes>>(embeddedInstance(id), true));
    return media::AudioBuffer::fromFile(getPath(id));
}

Ref<Bytes> AssetLibrary::getBytes(const std::string& id) {
    if (auto it = cachedBytes.find(id); it != cachedBytes.end()) return it->second;
    if (auto it = cachedText.find(id); it != cachedText.end()) {
        auto bytes = Bytes::ofString(it->second.value_or("null"));
        cachedBytes[id] = bytes;
        return bytes;
    }
    if (classTypes.contains(id)) return runtime::fromArgument<runtime::Ref<Bytes>>(embeddedInstance(id), true);
    const Text path = getPath(id);
    return path ? Bytes::fromFile(*path) : nullptr;
}

Ref<text::Font> AssetLibrary::getFont(const std::string& id) {
    if (auto it = cachedFonts.find(id); it != cachedFonts.end()) return it->second;
    if (classTypes.contains(id)) return runtime::fromArgument<runtime::Ref<text::Font>>(embeddedInstance(id), true);
    return text::Font::fromFile(getPath(id));
}

Ref<graphics::Image> AssetLibrary::getImage(const std::string& id) {
    if (auto it = cachedImages.find(id); it != cachedImages.end()) return it->second;
    if (classTypes.contains(id))
        return runtime::fromArgument<runtime::Ref<graphics::Image>>(embeddedInstance(id), true);
    return graphics::Image::fromFile(getPath(id));
}

AssetLibrary::Text AssetLibrary::getPath(const std::string& id) {
    if (auto it = paths.find(id); it != paths.end()) return it->second;
    if (auto it = pathGroups.find(id); it != pathGroups.end()) {
        if (it->second.empty()) return std::nullopt;
        return it->second.front();
    }
    return std::nullopt;
}

AssetLibrary::Text AssetLibrary::getText(const std::string& id) {
    if (auto it = cachedText.find(id); it != cachedText.end()) return it->second;
    Ref<Bytes> bytes = getBytes(id);
    if (!bytes) return std::nullopt;
    return asset_media::bytesToString(*bytes);
}

bool AssetLibrary::isLocal(const std::string&, const Text&) { return true; }

// ---- Bundles ------------------------------------------------------------------------------------

Ref<AssetLibrary> AssetLibrary::fromBundle(const Ref<AssetBundle>& bundle) {
    if (!bundle) return nullptr;
    auto manifestEntry = bundle->data.find("library.json");
    if (manifestEntry == bundle->data.end()) {
        auto library = runtime::make<AssetLibrary>();
        library->__fromBundle(bundle, nullptr);
        return library;
    }
    auto manifest = AssetManifest::fromBytes(manifestEntry->second, std::nullopt);
    if (!manifest) return nullptr;
    Ref<AssetLibrary> library = makeLibrary(manifest, "fromBundle");
    if (!library) return nullptr;
    library->__fromBundle(bundle, manifest);
    return library;
}

void AssetLibrary::__fromBundle(const Ref<AssetBundle>& bundle, const Ref<AssetManifest>& manifest) {
    if (!bundle) runtime::throwNullReference();
    auto member = [&](const std::string& name) -> Ref<Bytes> {
        auto it = bundle->data.find(name);
        return it == bundle->data.end() ? nullptr : it->second;
    };
    if (!manifest) {
        for (const std::string& name : bundle->paths) {
            cachedBytes[name] = member(name);
            types[name] = "BINARY";
        }
        return;
    }
    if (!manifest->assets) return;
    for (const Value& entry : manifest->assets->items) {
        const std::optional<std::string> id = entryId(entry);
        if (!id) continue;
        const std::optional<std::string> path = fieldText(entry, "path");
        Ref<Bytes> bytes = path ? member(*path) : nullptr;
        if (!hasField(entry, "type")) {
            cachedBytes[*id] = bytes;
            types[*id] = "BINARY";
            continue;
        }
        const Text type = fieldText(entry, "type");
        if (type == "FONT") {
            cachedFonts[*id] = text::Font::fromBytes(bytes);
        } else if (type == "IMAGE") {
            cachedImages[*id] = graphics::Image::fromBytes(bytes);
        } else if (type == "MUSIC" || type == "SOUND") {
            cachedAudioBuffers[*id] = media::AudioBuffer::fromBytes(bytes);
        } else if (type == "TEXT") {
            cachedText[*id] = bytes ? Text(asset_media::bytesToString(*bytes)) : std::nullopt;
        } else {
            cachedBytes[*id] = bytes;
        }
        types[*id] = type;
    }
}

}  // namespace wren::utils
