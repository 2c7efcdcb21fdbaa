// Writes one value in the save text format: a single line of ASCII in which every value starts
// with a one-letter tag. Shared objects and the framework's save slots write their data with it;
// Unserializer reads it back.
//
//   std::string text = wren::utils::Serializer::run(data);
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "runtime/Limits.h"
#include "runtime/Value.h"

namespace wren::utils {

class Serializer : public runtime::Object {
public:
    // Runs of nulls of one text may add up to at most this many elements (what the reader accepts).
    static constexpr int64_t kMaxNullRun = 1 << 20;
    // Strings written again as references may add up to at most this many bytes: each one the
    // reader turns back into a copy of its own.
    static constexpr int64_t kMaxRepeatedText = int64_t{1} << 26;

    // Appends one value. Throws "Cannot serialize function" for a function, "Cannot serialize "
    // and the value's text for a kind the format has no tag for, and refuses a value that
    // contains itself, nests containers deeper than runtime::limits::MaxSerializedNesting (as the
    // reader does) or holds more null runs than the reader takes; the output is then unfinished.
    void serialize(const runtime::Value& value);
    [[nodiscard]] const std::string& toString() const noexcept { return buf_; }

    // The text of one value with the default settings.
    [[nodiscard]] static std::string run(const runtime::Value& value);

    // Off by default; the system never switches them on. With useCache an object written
    // before is written as a reference; with useEnumIndex enum values name their constructor by
    // index.
    bool useCache = false;
    bool useEnumIndex = false;

private:
    void serializeString(std::string_view s);
    void serializeFloat(double f);
    void serializeObject(const runtime::Value& value);
    bool serializeReference(const runtime::Object* object);
    void enter(const runtime::Object* object, const runtime::limits::NestingLevel& level);

    std::string buf_;
    struct StringHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>()(s); }
    };
    std::unordered_map<std::string, int32_t, StringHash, std::equal_to<>> strings_;
    std::vector<const runtime::Object*> cache_;
    // The containers being written, outermost first: meeting one again means a cycle.
    std::vector<const runtime::Object*> open_;
    int64_t nullsLeft_ = kMaxNullRun;
    int64_t repeatsLeft_ = kMaxRepeatedText;
};

}  // namespace wren::utils
