#include "wren/utils/AssetMedia.h"

#include <filesystem>
#include <string_view>
#include <system_error>

#include "runtime/ClassInfo.h"
#include "wren/graphics/Image.h"

namespace wren::utils::asset_media {

namespace {
namespace asset_media_detail {

constexpr std::string_view kAudioBuffer = "wren.media.AudioBuffer";
constexpr std::string_view kFont = "wren.text.Font";
constexpr std::string_view kBytes = "wren.utils.Bytes";
constexpr std::string_view kImage = "wren.graphics.Image";
constexpr std::string_view kTextRequest = "wren.net.HTTPRequest";

bool isInstance(const runtime::Value& value, std::string_view className) {
    const runtime::ClassInfo* wanted = runtime::ClassInfo::forName(className);
    const runtime::ClassInfo* actual = value.isNull() ? nullptr : value.classOf();
    return wanted && actual && actual->isSubclassOf(wanted);
}

// The class's static function `name`, or null while the class or the function is not registered.
runtime::Value staticFunction(std::string_view className, std::string_view name) {
    const runtime::ClassInfo* info = runtime::ClassInfo::forName(className);
    if (!info || !info->findStatic(name)) return {};
    runtime::Value fn = info->getStatic(name);
    return fn.isFunction() ? fn : runtime::Value();
}

runtime::Value optionalText(const std::optional<std::string>& text) {
    return text ? runtime::Value(*text) : runtime::Value();
}

runtime::Ref<app::Future> asFuture(const runtime::Value& value) {
    if (auto future = value.as<app::Future>()) return future;
    return app::Future::withValue(value);
}

runtime::Ref<Bytes> readLocalFile(const std::optional<std::string>& path) {
    auto bytes = path ? Bytes::fromFile(*path) : nullptr;
    // The byte reader answers null for an empty file too; an empty file still loads.
    std::error_code ignored;
    if (!bytes && path && std::filesystem::is_regular_file(*path, ignored)) return Bytes::alloc(0);
    if (!bytes) throw runtime::Exception("Cannot read file: " + (path ? *path : std::string("null")));
    return bytes;
}

}  // namespace asset_media_detail
}  // namespace

using namespace asset_media_detail;

bool isAudioBuffer(const runtime::Value& value) { return isInstance(value, kAudioBuffer); }
bool isFont(const runtime::Value& value) { return isInstance(value, kFont); }

runtime::Value audioFromBytes(const runtime::Ref<Bytes>& bytes) {
    runtime::Value fn = staticFunction(kAudioBuffer, "fromBytes");
    if (fn.isNull() || !bytes) return {};
    const runtime::Value args[] = {runtime::Value(bytes)};
    return fn.call(args);
}

runtime::Value audioFromFile(const std::optional<std::string>& path) {
    runtime::Value fn = staticFunction(kAudioBuffer, "fromFile");
    if (fn.isNull() || !path) return {};
    const runtime::Value args[] = {optionalText(path)};
    return fn.call(args);
}

runtime::Ref<app::Future> audioLoadFromFile(const std::optional<std::string>& path) {
    runtime::Value fn = staticFunction(kAudioBuffer, "loadFromFile");
    if (fn.isNull()) return app::Future::withError(runtime::Value(std::string(kAudioBuffer) + " is not available"));
    const runtime::Value args[] = {optionalText(path)};
    return asFuture(fn.call(args));
}

runtime::Ref<app::Future> audioLoadFromFiles(const std::vector<std::string>& paths) {
    runtime::Value fn = staticFunction(kAudioBuffer, "loadFromFiles");
    if (fn.isNull()) return app::Future::withError(runtime::Value(std::string(kAudioBuffer) + " is not available"));
    const runtime::Value args[] = {runtime::toValue(paths)};
    return asFuture(fn.call(args));
}

runtime::Value fontFromBytes(const runtime::Ref<Bytes>& bytes) {
    runtime::Value fn = staticFunction(kFont, "fromBytes");
    if (fn.isNull() || !bytes) return {};
    const runtime::Value args[] = {runtime::Value(bytes)};
    return fn.call(args);
}

runtime::Value fontFromFile(const std::optional<std::string>& path) {
    runtime::Value fn = staticFunction(kFont, "fromFile");
    if (fn.isNull() || !path) return {};
    const runtime::Value args[] = {optionalText(path)};
    return fn.call(args);
}

runtime::Ref<app::Future> fontLoadFromFile(const std::optional<std::string>& path) {
    runtime::Value fn = staticFunction(kFont, "loadFromFile");
    if (fn.isNull()) return app::Future::withError(runtime::Value(std::string(kFont) + " is not available"));
    const runtime::Value args[] = {optionalText(path)};
    return asFuture(fn.call(args));
}

runtime::Ref<app::Future> bytesLoadFromFile(const std::optional<std::string>& path) {
    runtime::Value fn = staticFunction(kBytes, "loadFromFile");
    if (!fn.isNull()) {
        const runtime::Value args[] = {optionalText(path)};
        return asFuture(fn.call(args));
    }
    return runtime::make<app::Future>([path]() -> runtime::Value { return runtime::Value(readLocalFile(path)); });
}

runtime::Ref<app::Future> imageLoadFromFile(const std::optional<std::string>& path) {
    runtime::Value fn = staticFunction(kImage, "loadFromFile");
    if (!fn.isNull()) {
        const runtime::Value args[] = {optionalText(path)};
        return asFuture(fn.call(args));
    }
    if (!path) return app::Future::withValue(runtime::Value());
    return runtime::make<app::Future>([path]() -> runtime::Value {
        auto image = graphics::Image::fromBytes(readLocalFile(path));
        if (!image) throw runtime::Exception("");
        return runtime::Value(image);
    });
}

runtime::Ref<app::Future> textLoad(const std::optional<std::string>& path) {
    if (const runtime::ClassInfo* request = runtime::ClassInfo::forName(kTextRequest); request && request->canCreate()) {
        runtime::Value instance(request->create());
        if (instance.hasField("load")) {
            const runtime::Value args[] = {optionalText(path)};
            return asFuture(instance.field("load").call(args));
        }
    }
    return runtime::make<app::Future>([path]() -> runtime::Value { return runtime::Value(bytesToString(*readLocalFile(path))); });
}

std::string bytesToString(const Bytes& bytes) {
    const uint8_t* data = bytes.getData();
    const int32_t length = bytes.availableLength();
    return data ? std::string(reinterpret_cast<const char*>(data), static_cast<size_t>(length)) : std::string();
}

}  // namespace wren::utils::asset_media
