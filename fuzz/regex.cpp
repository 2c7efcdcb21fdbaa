// A pattern, its options and a subject: every operation either answers or throws the runtime's
// error, on UTF-8 and on UTF-16 text, and none runs away (the run's timeout catches that).
#include <fuzzer/FuzzedDataProvider.h>

#include "FuzzSupport.h"
#include "runtime/Exception.h"
#include "runtime/Regex.h"
#include "runtime/Utf.h"

namespace {

template <class Regex, class String>
void exercise(Regex& r, const String& subject) {
    try {
        if (r.match(subject)) {
            (void)r.matched(0);
            (void)r.matchedLeft();
            (void)r.matchedRight();
            for (int32_t g = 0; g <= r.groupCount(); ++g) (void)r.matchedGroupPos(g);
        }
        (void)r.matchSub(subject, static_cast<int32_t>(subject.size() / 3), static_cast<int32_t>(subject.size() / 2));
        using Char = typename String::value_type;
        const String by{Char('<'), Char('$'), Char('1'), Char('$'), Char('$'), Char('>')};
        (void)r.replace(subject, by);
        (void)r.split(subject);
        (void)r.map(subject, [](Regex& m) { return m.matched(0).value_or(String()); });
    } catch (const runtime::Exception&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    static const char* const kOptions[] = {"", "g", "i", "m", "s", "gi", "gm", "gs", "gims", "u"};
    const char* options = kOptions[in.ConsumeIntegralInRange<size_t>(0, std::size(kOptions) - 1)];
    const std::string pattern = in.ConsumeRandomLengthString(256);
    const std::string subject = in.ConsumeRemainingBytesAsString();
    try {
        runtime::Regex r(pattern, options);
        exercise(r, subject);
    } catch (const runtime::Exception&) {
    }
    try {
        runtime::Regex16 r(pattern, options);
        exercise(r, runtime::utf::toUtf16(subject));
    } catch (const runtime::Exception&) {
    }
    return 0;
}
