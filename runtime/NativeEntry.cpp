#include "runtime/NativeEntry.h"

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <map>
#include <mutex>

#include "runtime/Console.h"

namespace runtime::native {

namespace {
// Registration runs during static initialisation, so the table is a function-local static.
std::map<std::string, Entry, std::less<>>& registry() {
    static std::map<std::string, Entry, std::less<>> table;
    return table;
}
std::mutex& registryMutex() {
    static std::mutex m;
    return m;
}
}  // namespace

void registerEntry(std::string_view name, std::string_view signature, AnyFunction function) {
    std::lock_guard lock(registryMutex());
    auto& table = registry();
    Entry entry{std::string(name), std::string(signature), function};
    table.insert_or_assign(std::string(name), std::move(entry));
}

const Entry* findEntry(std::string_view name) {
    std::lock_guard lock(registryMutex());
    auto& table = registry();
    auto it = table.find(name);
    if (it == table.end()) {
        constexpr std::string_view exportSuffix = "__prime";
        if (name.size() > exportSuffix.size() && name.ends_with(exportSuffix)) {
            it = table.find(name.substr(0, name.size() - exportSuffix.size()));
        }
    }
    return it == table.end() ? nullptr : &it->second;
}

std::vector<const Entry*> allEntries() {
    std::lock_guard lock(registryMutex());
    std::vector<const Entry*> out;
    for (auto& [name, entry] : registry()) out.push_back(&entry);
    return out;
}

namespace {
namespace native_blocks_detail {
// Start address -> length. Worker threads decode into their own blocks, hence the lock. Both
// outlive every static: bytes held by the framework's statics (a camera's buffer) are freed
// during exit, after a function-local static would already be gone.
std::map<uintptr_t, size_t>& blocks() {
    static auto* table = new std::map<uintptr_t, size_t>();
    return *table;
}
std::mutex& blocksMutex() {
    static auto* m = new std::mutex();
    return *m;
}
}  // namespace native_blocks_detail
}  // namespace

void recordBlock(const void* start, size_t length) {
    using namespace native_blocks_detail;
    if (!start) return;
    std::lock_guard lock(blocksMutex());
    blocks()[reinterpret_cast<uintptr_t>(start)] = length;
}

void forgetBlock(const void* start) {
    using namespace native_blocks_detail;
    std::lock_guard lock(blocksMutex());
    blocks().erase(reinterpret_cast<uintptr_t>(start));
}

size_t bytesAvailableAt(double address) noexcept {
    using namespace native_blocks_detail;
    // Addresses travel as doubles; anything that is not an exact, positive integer below 2^64
    // cannot be one we handed out.
    if (!(address > 0) || address >= 18446744073709551616.0 || address != std::floor(address)) return 0;
    auto at = static_cast<uintptr_t>(address);
    std::lock_guard lock(blocksMutex());
    auto& table = blocks();
    auto it = table.upper_bound(at);
    if (it == table.begin()) return 0;
    --it;
    size_t offset = at - it->first;
    return offset < it->second ? it->second - offset : 0;
}

ByteBlock* byteBlockOf(const Value& value) noexcept {
    return dynamic_cast<ByteBlock*>(value.asObject().get());
}

namespace {
std::string& failureText() {
    thread_local std::string text;
    return text;
}
}  // namespace

void setFailure(std::string reason) { failureText() = std::move(reason); }
const std::string& lastFailure() noexcept { return failureText(); }
void clearFailure() noexcept { failureText().clear(); }
std::string failureReason() {
    const std::string& text = failureText();
    return text.empty() ? std::string("unknown reason") : text;
}

namespace {
std::atomic<FailureSink> failureSink{nullptr};
}  // namespace

void setFailureSink(FailureSink sink) noexcept { failureSink.store(sink); }

void reportFailure(std::string reason) {
    setFailure(std::move(reason));
    if (FailureSink sink = failureSink.load()) {
        sink(failureText());
    } else {
        runtime::printLine(stderr, failureText());
    }
}

void allocField(const Value& target, std::string_view name, const Value& value) {
    if (auto* named = dynamic_cast<NamedFields*>(target.asObject().get())) return named->setField(name, value);
    target.setField(name, value);
}

Value valField(const Value& target, std::string_view name) {
    if (auto* named = dynamic_cast<NamedFields*>(target.asObject().get())) return named->field(name);
    return target.field(name);
}

namespace {
void allocFieldExport(const Value& target, const char* name, const Value& value) { allocField(target, name, value); }
Value valFieldExport(const Value& target, const char* name) { return valField(target, name); }
}  // namespace

extern "C" void* rt_cffi(const char* name) {
    if (!name) return nullptr;
    std::string_view n(name);
    if (n == "alloc_field") return reinterpret_cast<void*>(&allocFieldExport);
    if (n == "val_field") return reinterpret_cast<void*>(&valFieldExport);
    return nullptr;
}

}  // namespace runtime::native
