#include "finch/system/GraphicLogo.h"

#include "heron/display/DisplayObject.h"
#include "heron/utils/ByteArrayData.h"
#include "runtime/ClassInfo.h"
#include "wren/graphics/Image.h"
#include "wren/utils/Resource.h"

namespace finch::system {

void adoptEmbeddedImage(heron::display::BitmapData& data, const std::string& name) {
    runtime::Ref<wren::utils::Bytes> bytes = wren::utils::Resource::getBytes(name);
    if (!bytes) return;
    runtime::Ref<wren::graphics::Image> image = wren::graphics::Image::fromBytes(heron::utils::ByteArrayData::fromBytes(bytes));
    if (image) data.__fromImage(image);
}

namespace {

template <class T>
void describeEmbeddedImage(runtime::ClassBuilder<T>& c) {
    c.constructor([](runtime::Args a) {
        return runtime::make<T>(runtime::arg<int32_t>(a, 0), runtime::arg<int32_t>(a, 1), runtime::argOr(a, 2, true),
                                runtime::argOr(a, 3, 0xFFFFFFFFu));
    });
    c.staticField("resourceName", &T::resourceName);
}

}  // namespace

GraphicLogo::GraphicLogo(int32_t, int32_t, bool transparent, uint32_t fillColor) : BitmapData(0, 0, transparent, fillColor) {
    adoptEmbeddedImage(*this, resourceName);
}

GraphicVirtualInput::GraphicVirtualInput(int32_t, int32_t, bool transparent, uint32_t fillColor)
    : BitmapData(0, 0, transparent, fillColor) {
    adoptEmbeddedImage(*this, resourceName);
}

}  // namespace finch::system

RUNTIME_REGISTER_CLASS(finch::system::GraphicLogo, "finch.system.GraphicLogo", heron::display::BitmapData) {
    finch::system::describeEmbeddedImage(c);
}
RUNTIME_REGISTER_CLASS(finch::system::GraphicVirtualInput, "finch.system.GraphicVirtualInput", heron::display::BitmapData) {
    finch::system::describeEmbeddedImage(c);
}
