// Reads one value of the save text format (see Serializer). A save is outside input: the reader
// makes no object of a class that is not on its allow-list, refuses custom class data and thrown
// values, and answers every malformed text with an error instead of reading past it.
//
//   wren::utils::Unserializer reader(text, resolver);
//   runtime::Value data = reader.unserialize();
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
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

    // What the writer meets again when it writes a value read here: its text with every
    // reference expanded (bytes), the nulls it holds in arrays and how many objects deep it goes.
    // A reference charges them to the text's limits, so that whatever is read can be written back.
    struct Extent {
        int64_t weight = 0;
        int64_t nulls = 0;
        int32_t height = 0;
    };
    // An object value begins at `at` (its tag): refused when it would nest deeper than the writer
    // goes. endObject closes the innermost one and measures it.
    void beginObject(size_t at);
    Extent endObject();
    size_t remember(runtime::Value value);
    void finish(size_t entry, Extent extent);
    void chargeRepeat(int64_t bytes);
    void chargeNulls(int64_t count);

    std::string __text;
    size_t pos_ = 0;
    int32_t depth_ = 0;
    int64_t nullsLeft_ = kMaxNullRun;
    int64_t repeatsLeft_ = kMaxRepeatedText;
    Resolver resolver_;
    std::vector<std::string> strings_;
    // Strings read so far: one read again in full is repeated text for the writer as much as a
    // reference is.
    std::unordered_set<std::string> seen_;
    std::vector<runtime::Value> cache_;
    // A reference may only name a value whose reading has ended (its extent is then known):
    // anything else would make a container hold itself, a cycle no count can free.
    std::vector<std::optional<Extent>> extents_;
    struct Open {
        size_t start;
        int64_t charged;
        int64_t nulls;
        int32_t deepestBefore;
    };
    std::vector<Open> open_;
    // The deepest object nesting reached inside the innermost open object.
    int32_t deepest_ = 0;
    int64_t charged_ = 0;
    int64_t nullsCharged_ = 0;
};

}  // namespace wren::utils
