#include "wren/utils/AssetBundle.h"

#include "wren/_internal/format/ZipReader.h"
#include "wren/utils/AssetMedia.h"
#include "runtime/ClassInfo.h"

namespace wren::utils {

using runtime::Ref;
using runtime::Value;

RUNTIME_REGISTER_CLASS(AssetBundle, "wren.utils.AssetBundle", runtime::Object) {
    c.field("data", [](AssetBundle& b) {
        Value out = Value::object();
        for (const auto& [name, bytes] : b.data) out.setField(name, Value(bytes));
        return out;
    });
    c.field("paths", &AssetBundle::paths);
    c.staticMethod("fromBytes", 1, [](runtime::Args a) {
        return Value(AssetBundle::fromBytes(runtime::argOr<Ref<Bytes>>(a, 0, nullptr)));
    });
    c.staticMethod("loadFromBytes", 1, [](runtime::Args a) {
        return Value(AssetBundle::loadFromBytes(runtime::argOr<Ref<Bytes>>(a, 0, nullptr)));
    });
    c.staticMethod("loadFromFile", 1, [](runtime::Args a) {
        return Value(AssetBundle::loadFromFile(runtime::arg<std::optional<std::string>>(a, 0)));
    });
}

Ref<AssetBundle> AssetBundle::fromBytes(const Ref<Bytes>& bytes) {
    // A missing buffer reads as an empty archive, which is truncated.
    return __extractBundle(bytes ? *bytes : *Bytes::alloc(0));
}

Ref<app::Future> AssetBundle::loadFromBytes(const Ref<Bytes>& bytes) { return app::Future::withValue(Value(fromBytes(bytes))); }

Ref<app::Future> AssetBundle::loadFromFile(const std::optional<std::string>& path) {
    return Bytes::loadFromFile(path)->then([](const Value& bytes) {
        // Read in the loader's update: an archive it refuses fails the future with the reader's
        // text rather than escape into the loader, which would never finish its job.
        try {
            return loadFromBytes(bytes.as<Bytes>());
        } catch (const runtime::Exception& e) {
            return app::Future::withError(Value(e.message()));
        }
    });
}

Ref<AssetBundle> AssetBundle::__extractBundle(const Bytes& input) {
    using wren::_internal::format::ZipReader;
    std::vector<wren::_internal::format::ZipEntry> entries = ZipReader(input).read();
    auto bundle = runtime::make<AssetBundle>();
    for (auto& entry : entries) {
        if (entry.compressed) {
            bundle->data[entry.fileName] = ZipReader::inflate(entry);
        } else {
            ZipReader::verify(entry, *entry.data);
            bundle->data[entry.fileName] = entry.data;
        }
        bundle->paths.push_back(entry.fileName);
    }
    return bundle;
}

}  // namespace wren::utils
