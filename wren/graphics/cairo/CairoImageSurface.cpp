#include "wren/graphics/cairo/CairoImageSurface.h"

#include <map>

#include "runtime/NativeEntry.h"
#include "wren/_internal/backend/native/NativeCFFI.h"
#include "wren/utils/DataPointer.h"

namespace wren::graphics::cairo {

using runtime::Ref;
using N = _internal::backend::native::NativeCFFI;

namespace {
namespace image_surface_detail {

using RegisterBlock = void (*)(double, double);
using DeregisterBlock = void (*)(double);

// Lends an image's pixel storage to the native layer while surfaces draw into it; several surfaces
// over one image share a single loan, withdrawn when the last of them lets go.
class PixelLoan : public runtime::Object {
public:
    PixelLoan(Ref<utils::BytesData> storage, double address, double length)
        : __storage(std::move(storage)), __address(address) {
        if (++loans()[__address] == 1) {
            if (const auto* entry = runtime::native::findEntry("wren_memory_block_register")) {
                reinterpret_cast<RegisterBlock>(entry->function)(address, length);
            }
        }
    }
    ~PixelLoan() override {
        auto it = loans().find(__address);
        if (it == loans().end() || --it->second > 0) return;
        loans().erase(it);
        if (const auto* entry = runtime::native::findEntry("wren_memory_block_deregister")) {
            reinterpret_cast<DeregisterBlock>(entry->function)(__address);
        }
    }
    PixelLoan(const PixelLoan&) = delete;
    PixelLoan& operator=(const PixelLoan&) = delete;

private:
    static std::map<double, int32_t>& loans() {
        static std::map<double, int32_t> table;
        return table;
    }

    Ref<utils::BytesData> __storage;
    double __address;
};

}  // namespace image_surface_detail
}  // namespace

CairoImageSurface CairoImageSurface::create(double data, int32_t format, int32_t width, int32_t height, int32_t stride) {
    return CairoImageSurface(N::wren_cairo_image_surface_create_for_data(data, format, width, height, stride));
}

CairoImageSurface CairoImageSurface::fromImage(const Ref<Image>& image) {
    // An image without pixels gives address 0, which the native side refuses with its own message.
    const bool hasPixels = image && image->buffer && image->buffer->data;
    const auto bytes = hasPixels ? image->buffer->data->buffer : nullptr;
    const auto pointer = utils::DataPointer::fromBytes(bytes);
    Ref<runtime::Object> loan;
    if (pointer.isMemory() && pointer.byteLength() > 0) {
        loan = runtime::make<image_surface_detail::PixelLoan>(bytes->b, pointer.toFloat(),
                                                               static_cast<double>(pointer.byteLength()));
    }
    CairoImageSurface surface = create(pointer.toFloat(), 0, image ? image->width : 0, image ? image->height : 0,
                                       hasPixels ? image->buffer->get_stride() : 0);
    surface.__pixelLoan = std::move(loan);
    return surface;
}

int32_t CairoImageSurface::get_width(const CairoImageSurface& surface) {
    return N::wren_cairo_image_surface_get_width(surface.handle);
}
int32_t CairoImageSurface::get_height(const CairoImageSurface& surface) {
    return N::wren_cairo_image_surface_get_height(surface.handle);
}

}  // namespace wren::graphics::cairo
