#include "wren/utils/AssetMedia.h"

#include "runtime/ClassInfo.h"

namespace wren::utils::asset_media {

runtime::Ref<app::Future> textLoad(const std::optional<std::string>& path) {
    const runtime::Value uri = path ? runtime::Value(*path) : runtime::Value();
    if (const runtime::ClassInfo* request = runtime::ClassInfo::forName("wren.net.HTTPRequest"); request && request->canCreate()) {
        const runtime::Value instance(request->create());
        if (instance.hasField("load")) {
            const runtime::Value args[] = {uri};
            const runtime::Value result = instance.field("load").call(args);
            if (auto future = result.as<app::Future>()) return future;
            return app::Future::withValue(result);
        }
    }
    return Bytes::loadFromFile(path)->then([](const runtime::Value& bytes) {
        auto buffer = bytes.as<Bytes>();
        return app::Future::withValue(buffer ? runtime::Value(bytesToString(*buffer)) : runtime::Value());
    });
}

std::string bytesToString(const Bytes& bytes) {
    const uint8_t* data = bytes.getData();
    const int32_t length = bytes.availableLength();
    return data ? std::string(reinterpret_cast<const char*>(data), static_cast<size_t>(length)) : std::string();
}

}  // namespace wren::utils::asset_media
