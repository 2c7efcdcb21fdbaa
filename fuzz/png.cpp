// PNG bytes -> RGBA pixels: a picture that decodes has exactly width x height x 4 bytes.
#include "FuzzSupport.h"
#include "native/image/ImageDecode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (auto image = native::image::decodePng(data, size)) {
        fuzzsupport::require(image->pixels.size() == static_cast<size_t>(image->width) * image->height * 4,
                             "decoded PNG holds width x height x 4 bytes");
    }
    return 0;
}
