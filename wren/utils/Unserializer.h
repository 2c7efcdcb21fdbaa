// Reads one value of the save text format (see Serializer). A save is outside input: the reader
// makes no object of a class that is not on its allow-list, refuses custom class data and thrown
// values, and answers every malformed text with an error instead of reading past it.
//
//   wren::utils::Unserializer reader(text, resolver);
//   runtime::Value data = reader.unserialize();
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/ClassInfo.h"
#include "runtime/Enum.h"
#include "runtime/Value.h"
#include "wren/utils/Serializer.h"

namespace wren::utils {

class Unserializer {
public:
    // Turns the names of a text into classes and enumerations. An absent operation looks the
    // name up among the program's registered ones.
    struct Resolver {
        std::function<const runtime::ClassInfo*(const std::string&)> resolveClass;
        std::function<const runtime::EnumInfo*(const std::string&)> resolveEnum;
    };

    // Twice what the writer produces: leaves and the names inside enum values and instances
    // sit one level below their container.
    static constexpr int32_t kMaxDepth = 2 * Serializer::kMaxDepth;
    // Runs of nulls ("u") may add at most this many elements to the arrays of one text, so that
    // a few characters cannot ask for gigabytes.
    static constexpr int64_t kMaxNullRun = Serializer::kMaxNullRun;
    // String references ("R") may copy at most this many bytes in one text.
    static constexpr int64_t kMaxRepeatedText = Serializer::kMaxRepeatedText;

    explicit Unserializer(std::string text, Resolver resolver = {});

    // Reads the value at the read position; raises the format's error texts.
    runtime::Value unserialize();

    // The value at the start of `text`, read with the default resolver.
    [[nodiscard]] static runtime::Value run(std::string text);

    // Classes that "c" (an instance) and "A" (a class value) may name, after resolution. Empty
    // by default: the data kinds of a save (objects, arrays, strings, numbers, dates, bytes,
    // lists and maps) have tags of their own and never need a class.
    runtime::ClassAllowList allowedClasses;

private:
    [[noreturn]] void invalidChar(size_t at) const;
    [[nodiscard]] int32_t peek() const noexcept;
    int64_t readDigits();
    double readFloat();
    std::string readString();
    std::string readName();
    runtime::Value readValue();
    runtime::Value readBytes();
    runtime::Value readDate();
    runtime::Value readEnum(bool byIndex);
    runtime::Value readInstance();
    void readFields(const runtime::Value& target, const runtime::ClassInfo* info);
    size_t remember(runtime::Value value);
    void finish(size_t entry) { finished_[entry] = true; }

    std::string __text;
    size_t pos_ = 0;
    int32_t depth_ = 0;
    int64_t nullsLeft_ = kMaxNullRun;
    int64_t repeatsLeft_ = kMaxRepeatedText;
    Resolver resolver_;
    std::vector<std::string> strings_;
    std::vector<runtime::Value> cache_;
    // A reference may only name a value whose reading has ended: anything else would make a
    // container hold itself, a cycle no count can free.
    std::vector<bool> finished_;
};

}  // namespace wren::utils
