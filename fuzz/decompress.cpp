// Compressed bytes -> the four decompressors of the entry table (the first byte picks zlib,
// gzip, raw deflate or LZMA): each answers its output or null, and leaves the output alone on null.
#include "FuzzSupport.h"
#include "TestBytes.h"
#include "runtime/NativeEntry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    static const char* const kEntries[] = {"wren_zlib_decompress", "wren_gzip_decompress", "wren_deflate_decompress",
                                           "wren_lzma_decompress"};
    const auto* e = runtime::native::findEntry(kEntries[data[0] % 4]);
    fuzzsupport::require(e != nullptr, "the decompress entries are registered");
    const auto decompress = reinterpret_cast<runtime::native::FunctionType<"ooo">>(e->function);
    const runtime::Value output = testsupport::bytesValue({7});
    const runtime::Value result = decompress(testsupport::bytesValue(fuzzsupport::bytesOf(data + 1, size - 1)), output);
    if (result.isNull())
        fuzzsupport::require(testsupport::asTestBytes(output)->bytes == std::vector<uint8_t>{7}, "a failure leaves the output alone");
    return 0;
}
