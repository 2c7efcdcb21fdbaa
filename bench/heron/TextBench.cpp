#include <benchmark/benchmark.h>

#include <string>

#include "AllocCounter.h"
#include "heron/display/BitmapData.h"
#include "heron/display/Graphics.h"
#include "heron/display/_internal/CairoTextField.h"
#include "heron/text/TextField.h"
#include "wren/_internal/backend/native/NativeCFFI.h"
#include "wren/graphics/Image.h"

namespace {

// 1,000 characters of words of 2 to 9 letters, in the default font at size 14.
std::u16string thousandCharacters() {
    std::u16string text;
    for (int32_t i = 0; text.size() < 1000; ++i) {
        text.append(static_cast<size_t>(2 + (i * 7) % 8), static_cast<char16_t>(u'a' + (i * 5) % 26));
        text += u' ';
    }
    text.resize(1000);
    return text;
}

runtime::Ref<heron::text::TextField> wrappedField() {
    wren::_internal::backend::native::NativeCFFI::__init();
    auto field = runtime::make<heron::text::TextField>();
    auto format = runtime::make<heron::text::TextFormat>(std::string("_sans"), 14);
    field->set_defaultTextFormat(format);
    field->set_width(400);
    field->set_height(400);
    field->set_wordWrap(true);
    field->set_multiline(true);
    field->set_text(thousandCharacters());
    return field;
}

// A full layout of 1,000 wrapped characters: line breaks, groups, wrapping, measurement, alignment
// and bounds. The engine's shape cache is warm after the first pass, as it is in a running game.
void BM_TextLayout1000WrappedCharacters(benchmark::State& state) {
    auto field = wrappedField();
    field->__updateLayout();
    bench::AllocScope allocs;
    for (auto _ : state) {
        field->markLayout_();
        field->__updateLayout();
        benchmark::DoNotOptimize(field->__textEngine->numLines);
    }
    state.counters["lines"] = field->__textEngine->numLines;
    state.counters["allocs/layout"] =
        benchmark::Counter(static_cast<double>(allocs.count()) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_TextLayout1000WrappedCharacters)->Unit(benchmark::kMicrosecond);

// The same with a new field each time, so every word is shaped by the native shaper.
void BM_TextLayout1000WrappedCharactersCold(benchmark::State& state) {
    for (auto _ : state) {
        auto field = wrappedField();
        field->__updateLayout();
        benchmark::DoNotOptimize(field->__textEngine->numLines);
    }
}
BENCHMARK(BM_TextLayout1000WrappedCharactersCold)->Unit(benchmark::kMicrosecond);

// Drawing a field whose text did not change: no layout, no raster, no new pixels to upload.
void BM_TextRedrawUnchangedField(benchmark::State& state) {
    auto field = wrappedField();
    heron::display::_internal::CairoTextFieldRenderer renderer;
    heron::display::_internal::CairoTextField::render(*field, renderer, nullptr);
    auto* bitmap = dynamic_cast<heron::display::BitmapData*>(field->__graphics->__bitmap.get());
    const int32_t version = bitmap ? bitmap->image->version : -1;
    bench::AllocScope allocs;
    int64_t relayouts = 0;
    for (auto _ : state) {
        heron::display::_internal::CairoTextField::render(*field, renderer, nullptr);
        relayouts += field->__layoutDirty ? 1 : 0;
    }
    const int32_t after = bitmap ? bitmap->image->version : -1;
    state.counters["uploads"] = static_cast<double>(after - version);
    state.counters["relayouts"] = static_cast<double>(relayouts);
    state.counters["allocs/draw"] =
        benchmark::Counter(static_cast<double>(allocs.count()) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_TextRedrawUnchangedField)->Unit(benchmark::kNanosecond);

}  // namespace
