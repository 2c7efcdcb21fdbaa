#include "wren/utils/Assets.h"

#include "wren/app/Application.h"
#include "wren/utils/AssetBundle.h"
#include "wren/utils/AssetManifest.h"
#include "wren/utils/AssetMedia.h"
#include "wren/utils/Log.h"
#include "wren/utils/Preloader.h"
#include "runtime/ClassInfo.h"
#include "runtime/NativeEntry.h"

namespace wren::utils {

using runtime::Ref;
using runtime::Value;

Ref<AssetCache> Assets::cache = runtime::make<AssetCache>();
Ref<app::_Event_Void_Void> Assets::onChange = runtime::make<app::_Event_Void_Void>();
std::map<std::string, std::string> Assets::bundlePaths;
std::map<std::string, Ref<AssetLibrary>> Assets::libraries;
std::map<std::string, std::string> Assets::libraryPaths;

namespace {
namespace assets_detail {

struct Split {
    std::string library;
    std::string symbol;
};

Split splitId(const std::string& id) {
    const size_t colon = id.find(':');
    if (colon == std::string::npos) return {"", id};
    return {id.substr(0, colon), id.substr(colon + 1)};
}

Value mapValue(const std::map<std::string, std::string>& map) {
    Value out = Value::object();
    for (const auto& [k, v] : map) out.setField(k, Value(v));
    return out;
}

std::map<std::string, std::string> mapFrom(const Value& value) {
    std::map<std::string, std::string> out;
    if (const runtime::DynamicObject* record = value.asAnonymous()) {
        for (const auto& [k, v] : record->fields()) out[k] = runtime::fromValue<std::string>(v);
    }
    return out;
}

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

// The registry's own failure text, followed by the reader's reason when it gave one.
std::string withReason(std::string text, const Value& reason) {
    const std::string detail = reason.isNull() ? std::string() : reason.toString();
    if (!detail.empty()) text += ": " + detail;
    return text;
}

// Libraries whose manifest or bundle is still being read, by name: a second request for one of
// them shares the first load instead of reading and registering the library again.
std::map<std::string, Ref<app::Future>>& pendingLoads() {
    static std::map<std::string, Ref<app::Future>> loads;
    return loads;
}

// Why a decodable kind came back null: the decoder's recorded reason, else what the library holds.
std::string missingReason(AssetLibrary& library, const std::string& symbol) {
    if (!runtime::native::lastFailure().empty()) return runtime::native::lastFailure();
    const AssetLibrary::Text path = library.getPath(symbol);
    if (!path) return "the library holds no decoded asset and lists no file for it";
    return "the file " + quoted(*path) + " gave no asset";
}

bool isDecodedKind(const AssetLibrary::Text& type) {
    return type == "IMAGE" || type == "SOUND" || type == "MUSIC" || type == "FONT";
}

}  // namespace assets_detail
}  // namespace

using namespace assets_detail;

RUNTIME_REGISTER_CLASS(Assets, "wren.utils.Assets", runtime::Object) {
    using T = std::optional<std::string>;
    c.staticField("cache", [] { return Value(Assets::cache); }, [](const Value& v) { Assets::cache = v.as<AssetCache>(); });
    c.staticField("onChange", [] { return Value(Assets::onChange); });
    c.staticField("bundlePaths", [] { return mapValue(Assets::bundlePaths); }, [](const Value& v) { Assets::bundlePaths = mapFrom(v); });
    c.staticField("libraries", [] {
        Value out = Value::object();
        for (const auto& [k, v] : Assets::libraries) out.setField(k, Value(v));
        return out;
    });
    c.staticField("libraryPaths", [] { return mapValue(Assets::libraryPaths); },
                  [](const Value& v) { Assets::libraryPaths = mapFrom(v); });
    c.staticMethod("getAsset", 3, [](runtime::Args a) {
        return Assets::getAsset(runtime::arg<std::string>(a, 0), runtime::arg<T>(a, 1), runtime::arg<bool>(a, 2));
    });
    c.staticMethod("exists", 2, [](runtime::Args a) {
        return Value(Assets::exists(runtime::arg<std::string>(a, 0), runtime::argOr<T>(a, 1, std::string("BINARY"))));
    });
    c.staticMethod("isLocal", 3, [](runtime::Args a) {
        return Value(Assets::isLocal(runtime::arg<std::string>(a, 0), runtime::arg<T>(a, 1), runtime::argOr(a, 2, true)));
    });
    c.staticMethod("getAudioBuffer", 2, [](runtime::Args a) {
        return Value(Assets::getAudioBuffer(runtime::arg<std::string>(a, 0), runtime::argOr(a, 1, true)));
    });
    c.staticMethod("getBytes", 1, [](runtime::Args a) { return Value(Assets::getBytes(runtime::arg<std::string>(a, 0))); });
    c.staticMethod("getFont", 2, [](runtime::Args a) {
        return Value(Assets::getFont(runtime::arg<std::string>(a, 0), runtime::argOr(a, 1, true)));
    });
    c.staticMethod("getImage", 2, [](runtime::Args a) {
        return Value(Assets::getImage(runtime::arg<std::string>(a, 0), runtime::argOr(a, 1, true)));
    });
    c.staticMethod("getText", 1, [](runtime::Args a) { return runtime::toValue(Assets::getText(runtime::arg<std::string>(a, 0))); });
    c.staticMethod("getLibrary", 1, [](runtime::Args a) { return Value(Assets::getLibrary(runtime::arg<T>(a, 0))); });
    c.staticMethod("loadLibrary", 1, [](runtime::Args a) { return Value(Assets::loadLibrary(runtime::arg<T>(a, 0))); });
    c.staticMethod("isValidAudio", 1, [](runtime::Args a) { return Value(Assets::isValidAudio(runtime::arg<Value>(a, 0))); });
    c.staticMethod("isValidImage", 1, [](runtime::Args a) {
        return Value(Assets::isValidImage(runtime::argOr<Ref<graphics::Image>>(a, 0, nullptr)));
    });
    c.staticMethod("__cacheBreak", 1, [](runtime::Args a) { return Value(Assets::__cacheBreak(runtime::arg<std::string>(a, 0))); });
    c.staticMethod("__libraryNotFound", 1, [](runtime::Args a) { return Value(Assets::__libraryNotFound(runtime::arg<T>(a, 0))); });
}

Value Assets::getAsset(const std::string& id, const Text& type, bool useCache) {
    if (useCache && cache->enabled) {
        if (type == "FONT") {
            if (auto it = cache->font.find(id); it != cache->font.end() && !it->second.isNull()) return it->second;
        } else if (type == "IMAGE") {
            if (auto it = cache->image.find(id); it != cache->image.end() && isValidImage(it->second)) return Value(it->second);
        } else if (type == "MUSIC" || type == "SOUND") {
            if (auto it = cache->audio.find(id); it != cache->audio.end() && isValidAudio(Value(it->second))) return Value(it->second);
        } else if (type == "TEMPLATE") {
            throw runtime::Exception("Not sure how to get template: " + id);
        } else if (type == "BINARY" || type == "TEXT") {
            useCache = false;
        } else {
            return {};
        }
    }
    const Split split = splitId(id);
    Ref<AssetLibrary> library = getLibrary(split.library);
    const PosInfos where("wren.utils.Assets", "getAsset");
    if (!library) {
        Log::error(Value(__libraryNotFound(split.library)), where);
        return {};
    }
    if (!library->exists(split.symbol, type)) {
        Log::error(Value("There is no " + type.value_or("null") + " asset with an ID of " + quoted(id)), where);
        return {};
    }
    if (!library->isLocal(split.symbol, type)) {
        Log::error(Value(type.value_or("null") + " asset " + quoted(id) + " exists, but only asynchronously"), where);
        return {};
    }
    runtime::native::clearFailure();
    Value asset = library->getAsset(split.symbol, type);
    // A listed image, sound or font that did not decode is an error with its reason, not a null
    // for the caller (or the cache) to stumble on.
    if (asset.isNull() && isDecodedKind(type)) {
        Log::error(Value("Cannot load " + *type + " asset " + quoted(id) + ": " + missingReason(*library, split.symbol)), where);
        return {};
    }
    if (useCache && cache->enabled) cache->set(id, type, asset);
    return asset;
}

bool Assets::exists(const std::string& id, const Text& type) {
    // An id without a library names the default one and is its own symbol: asked as it is, no
    // copy of it is made.
    if (id.find(':') == std::string::npos) {
        Ref<AssetLibrary> library = getLibrary(std::string());
        return library && library->exists(id, type ? type : Text("BINARY"));
    }
    const Split split = splitId(id);
    Ref<AssetLibrary> library = getLibrary(split.library);
    if (!library) return false;
    return library->exists(split.symbol, type ? type : Text("BINARY"));
}

bool Assets::isLocal(const std::string& id, const Text& type, bool useCache) {
    if (useCache && cache->enabled && cache->exists(id, type)) return true;
    const Split split = splitId(id);
    Ref<AssetLibrary> library = getLibrary(split.library);
    if (!library) return false;
    return library->isLocal(split.symbol, type);
}

Ref<media::AudioBuffer> Assets::getAudioBuffer(const std::string& id, bool useCache) {
    return getAsset(id, "SOUND", useCache).as<media::AudioBuffer>();
}

Ref<Bytes> Assets::getBytes(const std::string& id) { return getAsset(id, "BINARY", false).as<Bytes>(); }

Ref<text::Font> Assets::getFont(const std::string& id, bool useCache) { return getAsset(id, "FONT", useCache).as<text::Font>(); }

Ref<graphics::Image> Assets::getImage(const std::string& id, bool useCache) {
    return getAsset(id, "IMAGE", useCache).as<graphics::Image>();
}

Assets::Text Assets::getText(const std::string& id) {
    Value asset = getAsset(id, "TEXT", false);
    if (asset.isNull()) return std::nullopt;
    return asset.isString() ? asset.asString() : asset.toString();
}

Ref<AssetLibrary> Assets::getLibrary(const Text& name) {
    const std::string key = name && !name->empty() ? *name : "default";
    auto it = libraries.find(key);
    return it == libraries.end() ? nullptr : it->second;
}

bool Assets::isValidAudio(const Value& buffer) { return buffer.as<media::AudioBuffer>() != nullptr; }

bool Assets::isValidImage(const Ref<graphics::Image>& image) { return image && image->buffer; }

std::string Assets::__libraryNotFound(const Text& name) {
    const std::string shown = name && !name->empty() ? *name : "default";
    app::Application* application = app::Application::current;
    if (application && application->__preloader && !application->__preloader->complete) {
        return "There is no asset library named " + quoted(shown) + ", or it is not yet preloaded";
    }
    return "There is no asset library named " + quoted(shown);
}

void Assets::registerLibrary(const std::string& name, const Ref<AssetLibrary>& library,
                             const Ref<app::Promise_wren_utils_AssetLibrary>& promise) {
    libraries[name] = library;
    library->onChange->add([] { Assets::onChange->dispatch(); });
    promise->completeWith(library->load());
}

Ref<app::Future> Assets::loadLibrary(const Text& requested) {
    auto promise = runtime::make<app::Promise_wren_utils_AssetLibrary>();
    if (Ref<AssetLibrary> known = getLibrary(requested)) return known->load();
    // A null name has no path of its own: it stands for "default" throughout.
    const std::string name = requested.value_or("default");
    auto& pending = pendingLoads();
    if (auto loading = pending.find(name); loading != pending.end()) return loading->second;
    pending[name] = promise->future;
    // Settled either way, the name no longer waits: registered, or free to be tried again.
    const auto settled = [name, future = promise->future.get()](const Value&) {
        auto& loads = pendingLoads();
        if (auto at = loads.find(name); at != loads.end() && at->second.get() == future) loads.erase(at);
    };
    promise->future->onComplete(settled)->onError(settled);

    if (auto bundle = bundlePaths.find(name); bundle != bundlePaths.end()) {
        AssetBundle::loadFromFile(bundle->second)
            ->onComplete([promise, name](const Value& value) {
                auto bundle = value.as<AssetBundle>();
                if (!bundle) {
                    promise->error(Value("Cannot load bundle for library " + quoted(name)));
                    return;
                }
                Ref<AssetLibrary> library = AssetLibrary::fromBundle(bundle);
                if (!library) {
                    promise->error(Value("Cannot open library " + quoted(name)));
                    return;
                }
                registerLibrary(name, library, promise);
            })
            ->onError([promise, name](const Value& reason) {
                promise->error(Value(withReason("There is no asset library with an ID of " + quoted(name), reason)));
            });
        return promise->future;
    }

    std::string path;
    std::string rootPath;
    if (auto known = libraryPaths.find(name); known != libraryPaths.end()) {
        path = known->second;
        rootPath = directoryOf(path);
    } else if (name.ends_with(".bundle")) {
        rootPath = name;
        path = name + "/library.json";
    } else {
        path = name;
        rootPath = directoryOf(name);
    }
    Ref<app::Future> manifestLoad = AssetManifest::loadFromFile(path, rootPath);
    if (!manifestLoad) manifestLoad = app::Future::withValue(Value());
    manifestLoad
        ->onComplete([promise, name](const Value& value) {
            auto manifest = value.as<AssetManifest>();
            if (!manifest) {
                promise->error(Value("Cannot parse asset manifest for library " + quoted(name)));
                return;
            }
            Ref<AssetLibrary> library;
            try {
                library = AssetLibrary::fromManifest(manifest);
            } catch (const runtime::Exception& e) {
                // A refused entry path: no library is made and the refusal is the failure.
                promise->error(Value(e.message()));
                return;
            }
            if (!library) {
                promise->error(Value("Cannot open library " + quoted(name)));
                return;
            }
            registerLibrary(name, library, promise);
        })
        ->onError([promise, name](const Value& reason) {
            promise->error(Value(withReason("There is no asset library with an ID of " + quoted(name), reason)));
        });
    return promise->future;
}

}  // namespace wren::utils
