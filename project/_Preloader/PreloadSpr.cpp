#include "_Preloader/PreloadSpr.h"

#include "heron/display/DisplayObject.h"
#include "heron/utils/ByteArray.h"
#include "runtime/ClassInfo.h"
#include "wren/graphics/Image.h"
#include "wren/utils/Resource.h"

namespace _Preloader {

namespace {

// The picture a stored resource decodes to; null (and so no pixels) when it does not decode.
runtime::Ref<wren::graphics::Image> storedPicture(const std::string& resourceName) {
    auto bytes = wren::utils::Resource::getBytes(resourceName);
    if (!bytes) return nullptr;
    return wren::graphics::Image::fromBytes(heron::utils::_ByteArray::ByteArray_Impl_::fromBytes(bytes));
}

template <class T>
runtime::Ref<T> createWith(runtime::Args a) {
    return runtime::make<T>(runtime::argOr(a, 0, 0), runtime::argOr(a, 1, 0), runtime::argOr(a, 2, true),
                            static_cast<uint32_t>(runtime::argOr(a, 3, int32_t(0xFFFFFFFF))));
}

}  // namespace

std::string PreloadSprA::resourceName = "__ASSET__:bitmap__Preloader_PreloadSprA";
std::string PreloadSprB::resourceName = "__ASSET__:bitmap__Preloader_PreloadSprB";

RUNTIME_REGISTER_CLASS(PreloadSprA, "_Preloader.PreloadSprA", heron::display::BitmapData) {
    c.staticField("resourceName", &PreloadSprA::resourceName);
    c.constructor([](runtime::Args a) { return createWith<PreloadSprA>(a); });
}

RUNTIME_REGISTER_CLASS(PreloadSprB, "_Preloader.PreloadSprB", heron::display::BitmapData) {
    c.staticField("resourceName", &PreloadSprB::resourceName);
    c.constructor([](runtime::Args a) { return createWith<PreloadSprB>(a); });
}

// The asked-for size is not used: the picture brings its own.
PreloadSprA::PreloadSprA(int32_t, int32_t, bool transparent, uint32_t fillColor)
    : BitmapData(0, 0, transparent, fillColor) {
    __fromImage(storedPicture(resourceName));
}

PreloadSprB::PreloadSprB(int32_t, int32_t, bool transparent, uint32_t fillColor)
    : BitmapData(0, 0, transparent, fillColor) {
    __fromImage(storedPicture(resourceName));
}

}  // namespace _Preloader
