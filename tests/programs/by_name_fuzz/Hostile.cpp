#include "Hostile.h"

#include <cmath>
#include <cstdint>
#include <iterator>
#include <string_view>
#include <vector>

#include "runtime/ClassInfo.h"
#include "runtime/Enum.h"
#include "runtime/Exception.h"
#include "runtime/Function.h"

namespace by_name_fuzz {

using runtime::ClassInfo;
using runtime::Value;

namespace {

constexpr size_t kLongText = 65536;

struct Hostile {
    const char* text;
    Value (*make)();
};

Value foreignObject() { return Value(ClassInfo::forName("kite.geom.Vec3")->create({})); }

// One line of words of every length up to a dozen letters, to wrap and to measure.
Value wordsLine() {
    static const char* const words[] = {"a",        "line",       "of",           "words",
                                        "wraps",    "nowhere",    "unless",       "something",
                                        "measures", "characters", "individually", "continuously"};
    std::string line;
    for (size_t k = 0; line.size() < kLongText; ++k)
        line += std::string(line.empty() ? "" : " ") + words[k % std::size(words)];
    line.resize(kLongText);
    return Value(line);
}

constexpr Hostile kHostile[] = {
    {"null", [] { return Value(); }},
    {"NaN", [] { return Value(std::nan("")); }},
    {"Infinity", [] { return Value(HUGE_VAL); }},
    {"-Infinity", [] { return Value(-HUGE_VAL); }},
    {"2^31", [] { return Value(2147483648.0); }},
    {"-2^31", [] { return Value(static_cast<int32_t>(-2147483647 - 1)); }},
    {"2^31-1", [] { return Value(static_cast<int32_t>(2147483647)); }},
    {"2^32+1", [] { return Value(4294967297.0); }},
    {"-1", [] { return Value(-1); }},
    {"0", [] { return Value(0); }},
    {"1", [] { return Value(1); }},
    {"100", [] { return Value(100); }},
    {"0.5", [] { return Value(0.5); }},
    {"1e300", [] { return Value(1e300); }},
    {"-0", [] { return Value(-0.0); }},
    {"true", [] { return Value(true); }},
    {"\"\"", [] { return Value(std::string()); }},
    {"\"a\"", [] { return Value(std::string("a")); }},
    {"<invalid UTF-8>", [] { return Value(std::string("\xC3\x28\xFF\xFE\xED\xA0\x80")); }},
    {"\"x\"*65536", [] { return Value(std::string(kLongText, 'x')); }},
    {"[]", [] { return Value::array(); }},
    {"[null]", [] { return Value::array(std::vector<Value>{Value()}); }},
    {"[kite.geom.Vec3]", [] { return Value::array(std::vector<Value>{foreignObject()}); }},
    {"kite.geom.Vec3", foreignObject},
    {"{}", [] { return Value::object(); }},
    {"function", [] { return Value(runtime::DynamicFunction([](runtime::Args) { return Value(); })); }},  // kFunction
    {"function throwing",
     [] {
         return Value(runtime::DynamicFunction([](runtime::Args) -> Value { throw runtime::Exception("thrown by a function given by name"); }));
     }},
    {"finch.util.FinVerticalAlign.TOP", [] { return Value(runtime::EnumInfo::forName("finch.util.FinVerticalAlign")->singleton(0)); }},
    {"class heron.geom.Point", [] { return Value(ClassInfo::forName("heron.geom.Point")); }},
    {"-2147483649", [] { return Value(-2147483649.0); }},
    {"2^53", [] { return Value(9007199254740992.0); }},
    {"2^30", [] { return Value(1073741824); }},
    {"65536", [] { return Value(65536); }},
    {"-1e300", [] { return Value(-1e300); }},
    {"a line of 65536 characters of words", wordsLine},
    // Bounds a draw or a range is taken between: finite, but their difference is not.
    {"1e308", [] { return Value(1e308); }},
    {"-1e308", [] { return Value(-1e308); }},
};

static_assert(std::string_view(kHostile[kFunction].text) == "function");

}  // namespace

size_t hostileCount() { return std::size(kHostile); }
std::string hostileText(size_t index) { return kHostile[index].text; }
Value hostileValue(size_t index) { return kHostile[index].make(); }

const std::vector<uint32_t>& hostileNumbers() {
    static const std::vector<uint32_t> numbers = [] {
        std::vector<uint32_t> out;
        for (uint32_t i = 0; i < std::size(kHostile); ++i) {
            if (kHostile[i].make().isNumber()) out.push_back(i);
        }
        return out;
    }();
    return numbers;
}

uint32_t hostileIndex(const char* text) {
    for (uint32_t i = 0; i < std::size(kHostile); ++i) {
        if (std::string_view(kHostile[i].text) == text) return i;
    }
    throw runtime::Exception(std::string("no hostile value ") + text);
}

const std::vector<uint32_t>& hostileBounds() {
    static const std::vector<uint32_t> bounds = [] {
        std::vector<uint32_t> out;
        for (const char* text : {"Infinity", "-Infinity", "1e308", "-1e308", "NaN", "0", "1", "-1", "100", "2^31-1"})
            out.push_back(hostileIndex(text));
        return out;
    }();
    return bounds;
}

const std::vector<uint32_t>& hostileStates() {
    static const std::vector<uint32_t> states = {hostileIndex("0"),        hostileIndex("2^31-1"),
                                                 hostileIndex("-2^31"),    hostileIndex("NaN"),
                                                 hostileIndex("Infinity"), hostileIndex("-Infinity")};
    return states;
}

const std::vector<uint32_t>& hostileLongTexts() {
    static const std::vector<uint32_t> texts = [] {
        std::vector<uint32_t> out;
        for (uint32_t i = 0; i < std::size(kHostile); ++i) {
            const Value v = kHostile[i].make();
            if (v.isString() && v.asString().size() >= kLongText) out.push_back(i);
        }
        return out;
    }();
    return texts;
}

}  // namespace by_name_fuzz
