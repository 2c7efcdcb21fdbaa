// The sound decoders of the core block: fill a program audio buffer from encoded bytes or a file.
#include <fstream>
#include <iterator>

#include "native/audio/AudioDecoder.h"
#include "native/file/ReadFile.h"
#include "runtime/Exception.h"
#include "runtime/NativeEntry.h"

namespace native::audio {
namespace {
namespace audio_load_entries {

using runtime::Value;

// Writes the decoded sound into the buffer's fields; null when the buffer cannot take it.
Value fill(const Value& buffer, DecodedSound sound) {
    if (!sound.ok()) return runtime::native::failed(std::move(sound.error));
    if (!buffer.isObject()) return runtime::native::failed("no audio buffer to fill");
    try {
        auto* data = runtime::native::byteBlockOf(runtime::native::valField(buffer, "data"));
        if (!data) return runtime::native::failed("the audio buffer has no byte data to fill");
        data->blockAssign(std::move(sound.data));
        runtime::native::allocField(buffer, "bitsPerSample", Value(sound.bitsPerSample));
        runtime::native::allocField(buffer, "channels", Value(sound.channels));
        runtime::native::allocField(buffer, "sampleRate", Value(sound.sampleRate));
    } catch (const runtime::Exception&) {
        return runtime::native::failed("not an audio buffer");  // the caller counts any answer but one as null: the caller counts any answer but one as null
    }
    return buffer;
}

Value loadBytes(const Value& bytes, const Value& buffer) {
    const auto* block = runtime::native::byteBlockOf(bytes);
    if (!block) return runtime::native::failed("the sound bytes are not a byte buffer");
    return fill(buffer, decodeSound(std::span<const uint8_t>(block->blockData(), block->blockLength())));
}

Value loadFile(const Value& path, const Value& buffer) {
    if (!path.isString()) return runtime::native::failed("the path is not a string");
    auto bytes = file::readWholeFile(path.asString());
    if (!bytes) return nullptr;  // the reader recorded why
    return fill(buffer, decodeSound(*bytes));
}

}  // namespace audio_load_entries
}  // namespace

NATIVE_ENTRY(wren_audio_load_bytes, audio_load_entries::loadBytes);
NATIVE_ENTRY(wren_audio_load_file, audio_load_entries::loadFile);

}  // namespace native::audio
