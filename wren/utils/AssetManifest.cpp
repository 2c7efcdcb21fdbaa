#include "wren/utils/AssetManifest.h"

#include <cmath>
#include <cstdlib>

#include "runtime/Json.h"
#include "wren/app/Promise.h"
#include "wren/utils/AssetMedia.h"

namespace wren::utils {

namespace {
namespace asset_manifest_detail {

// Reads the asset list of an old-version manifest, written in the save file's serialization
// text format, as plain data only: null, numbers, booleans, strings, arrays and anonymous
// objects. A tag that would name a class, an enumeration or an exception, or reference an
// earlier object, is refused: a manifest never makes an object from a name it carries.
class PlainDataReader {
public:
    explicit PlainDataReader(std::string_view text) : __text(text) {}

    runtime::Value read(int depth = 0) {
        if (depth > runtime::json::kMaxDepth) throw runtime::Exception("Invalid serialized assets: nesting too deep");
        if (__pos >= __text.size()) throw invalidChar();
        const char tag = __text[__pos++];
        switch (tag) {
            case 'n': return {};
            case 't': return true;
            case 'f': return false;
            case 'z': return 0;
            case 'k': return std::nan("");
            case 'm': return -INFINITY;
            case 'p': return INFINITY;
            case 'i': return runtime::Value::fromInt64(readInteger());
            case 'd': return readFloat();
            case 'y': return readString();
            case 'R': {
                const int64_t index = readInteger();
                if (index < 0 || index >= static_cast<int64_t>(__strings.size())) throw runtime::Exception("Invalid string reference");
                return __strings[static_cast<size_t>(index)];
            }
            case 'o': {
                runtime::Value object = runtime::Value::object();
                for (;;) {
                    if (__pos >= __text.size()) throw runtime::Exception("Invalid object");
                    if (__text[__pos] == 'g') {
                        ++__pos;
                        return object;
                    }
                    runtime::Value key = read(depth + 1);
                    if (!key.isString()) throw runtime::Exception("Invalid object key");
                    if (__pos >= __text.size()) throw runtime::Exception("Invalid object");
                    object.setField(key.asString(), read(depth + 1));
                }
            }
            case 'a': {
                std::vector<runtime::Value> items;
                for (;;) {
                    if (__pos < __text.size() && __text[__pos] == 'h') {
                        ++__pos;
                        return runtime::Value::array(std::move(items));
                    }
                    if (__pos < __text.size() && __text[__pos] == 'u') {
                        ++__pos;
                        const int64_t count = readInteger();
                        // A run can stand only for nulls that the text could have spelled out.
                        if (count < 1 || count > static_cast<int64_t>(__text.size())) throw runtime::Exception("Invalid null run");
                        items.resize(items.size() + static_cast<size_t>(count));
                        continue;
                    }
                    items.push_back(read(depth + 1));
                }
            }
            case 'c': case 'C': case 'A': case 'B': case 'w': case 'j': case 'x': case 'r':
            case 'l': case 'b': case 'q': case 'M': case 'v': case 's':
                throw runtime::Exception(std::string("Not plain data in asset list: ") + tag + " at position " +
                                         std::to_string(__pos - 1));
            default: --__pos; throw invalidChar();
        }
    }

private:
    runtime::Exception invalidChar() const {
        if (__pos >= __text.size()) return runtime::Exception("Invalid char  at position " + std::to_string(__pos));
        return runtime::Exception(std::string("Invalid char ") + __text[__pos] + " at position " + std::to_string(__pos));
    }

    int64_t readInteger() {
        bool negative = false;
        if (__pos < __text.size() && __text[__pos] == '-') {
            negative = true;
            ++__pos;
        }
        int64_t value = 0;
        while (__pos < __text.size() && __text[__pos] >= '0' && __text[__pos] <= '9') {
            if (value < (int64_t{1} << 40)) value = value * 10 + (__text[__pos] - '0');
            ++__pos;
        }
        return negative ? -value : value;
    }

    runtime::Value readFloat() {
        const size_t start = __pos;
        while (__pos < __text.size() && std::string_view("+,-./0123456789Ee").find(__text[__pos]) != std::string_view::npos) ++__pos;
        const std::string number(__text.substr(start, __pos - start));
        const double value = std::strtod(number.c_str(), nullptr);
        return value;
    }

    runtime::Value readString() {
        const int64_t length = readInteger();
        if (length < 0 || __pos >= __text.size() || __text[__pos] != ':' ||
            static_cast<int64_t>(__text.size() - __pos - 1) < length) {
            throw runtime::Exception("Invalid string length");
        }
        ++__pos;
        const std::string_view raw = __text.substr(__pos, static_cast<size_t>(length));
        __pos += static_cast<size_t>(length);
        std::string decoded;
        decoded.reserve(raw.size());
        for (size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] == '+') {
                decoded += ' ';
            } else if (raw[i] == '%' && i + 2 < raw.size()) {
                decoded += static_cast<char>(hexDigit(raw[i + 1]) * 16 + hexDigit(raw[i + 2]));
                i += 2;
            } else {
                decoded += raw[i];
            }
        }
        __strings.emplace_back(decoded);
        return __strings.back();
    }

    static int hexDigit(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return 0;
    }

    std::string_view __text;
    size_t __pos = 0;
    std::vector<runtime::Value> __strings;
};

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
    c.staticMethod("parse", [](runtime::Args a) {
        return runtime::Value(AssetManifest::parse(runtime::arg<std::optional<std::string>>(a, 0),
                                                   runtime::arg<std::optional<std::string>>(a, 1)));
    });
    c.staticMethod("fromBytes", [](runtime::Args a) {
        return runtime::Value(AssetManifest::fromBytes(runtime::arg<runtime::Ref<Bytes>>(a, 0),
                                                       runtime::arg<std::optional<std::string>>(a, 1)));
    });
    c.staticMethod("loadFromFile", [](runtime::Args a) {
        return runtime::Value(AssetManifest::loadFromFile(runtime::arg<std::optional<std::string>>(a, 0),
                                                          runtime::arg<std::optional<std::string>>(a, 1)));
    });
    c.staticMethod("__resolvePath", [](runtime::Args a) {
        return runtime::toValue(AssetManifest::__resolvePath(runtime::arg<std::optional<std::string>>(a, 0)));
    });
    c.staticMethod("__resolveRootPath", [](runtime::Args a) {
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
    auto manifest = runtime::make<AssetManifest>();
    if (record) {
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
                assets = PlainDataReader(assets.asString()).read();
            }
            manifest->assets = runtime::Ref<runtime::Array>(assets.asArray());
        }
        if (record->has("rootPath")) manifest->rootPath = textOf(record->get("rootPath"));
    }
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

std::string directoryOf(const std::string& path) {
    if (path == "." || path == "..") return path;
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

}  // namespace wren::utils
