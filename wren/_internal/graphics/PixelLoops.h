// The per-pixel loops of the image layer over plain memory: what ImageDataUtil runs when native
// calls are off, and what the wren_image_data_util_* native entries run when they are on, so both
// paths share one copy. Callers have already confined every region to its buffer.
// Each loop branches on format and premultiplication once per call and lets the compiler work on
// many pixels at once; the bytes stay those of going one pixel at a time through the packed colour
// type, rounding included (the blend's integer arithmetic falls back on doubles exactly where
// they could differ).
#pragma once

#include <array>
#include <cstdint>

#include "wren/math/RGBA.h"

namespace wren::_internal::graphics::PixelLoops {

// A rectangle of pixels: `first` is the byte of its top-left pixel, rows are `stride` bytes apart.
struct Region {
    uint8_t* first = nullptr;
    int64_t stride = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t format = 0;
    bool premultiplied = false;
};

// Loop A: one block copy per row (layouts agree, no blending).
void copyRows(const Region& dest, const Region& source, int32_t bytesPerPixel);
// Loop B: per-pixel conversion between formats and premultiplication states.
void convertPixels(const Region& dest, const Region& source);
// Loop C: source-over blending.
void blendPixels(const Region& dest, const Region& source);
// Loops D and E: the source's alpha scaled by the mask byte at `maskByte` of each alpha pixel.
void maskPixels(const Region& dest, const Region& source, const Region& alpha, int32_t maskByte);
void blendMaskedPixels(const Region& dest, const Region& source, const Region& alpha, int32_t maskByte);

// `color` is already converted to packed RGBA and premultiplied when the region is.
void fill(const Region& dest, math::RGBA color);
void colorTransform(const Region& dest, const uint8_t* red, const uint8_t* green, const uint8_t* blue,
                    const uint8_t* alpha);
void copyChannel(const Region& dest, const Region& source, int32_t sourceChannel, int32_t destChannel);

// The instruction sets the blending and masking loops come built for. They run the widest the
// processor has; tests narrow that so that every variant is compared with the same reference.
enum class Variant : int32_t { Generic, Avx2, Avx512 };
Variant widestVariant();
// Runs `variant` from now on, or the widest the processor has if that is narrower.
void useVariant(Variant variant);

// Whole-buffer conversions over `pixels` consecutive pixels.
void multiplyAlpha(uint8_t* data, int64_t pixels, int32_t format);
void unmultiplyAlpha(uint8_t* data, int64_t pixels, int32_t format);
void setFormat(uint8_t* data, int64_t pixels, int32_t fromFormat, int32_t toFormat);

}  // namespace wren::_internal::graphics::PixelLoops
