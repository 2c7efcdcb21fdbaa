#include "heron/net/SharedObject.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "heron/errors/ArgumentError.h"
#include "heron/errors/ErrorMessages.h"
#include "runtime/ClassInfo.h"
#include "runtime/FileSystem.h"
#include "runtime/StringTools.h"
#include "wren/system/System.h"
#include "wren/utils/Serializer.h"

namespace heron::net {

namespace {
namespace sharedobject_detail {

// A save path is made only of the caller's own steps: none may climb out of the storage folder.
void checkSteps(const std::string& part) {
    std::string steps = part;
    runtime::replaceAll(steps, "\\", "/");
    for (const std::string& step : runtime::split(steps, '/')) {
        if (step == ".." || step.find('\0') != std::string::npos) {
            const auto& known = errors::messages::invalidParameter;
            throw errors::ArgumentError(std::string(known.text));
        }
    }
}

}  // namespace sharedobject_detail
}  // namespace

SharedObject::SharedObject(runtime::EmptyInit) {}

SharedObject::SharedObject() { __construct(); }

void SharedObject::__construct() {
    client = this;
    clientHeld_ = nullptr;
    objectEncoding = defaultObjectEncoding;
}

std::string SharedObject::__getPath(const std::optional<std::string>& localPath, const std::optional<std::string>& name) {
    using namespace sharedobject_detail;
    const std::string local = localPath.value_or("null");
    std::string file = name.value_or("null");
    checkSteps(local);
    checkSteps(file);
    const std::string storage = wren::system::System::get_applicationStorageDirectory().value_or("");
    // Without a storage folder the path would start at the file-system root.
    if (storage.empty()) throw runtime::Exception("No storage folder for saved data");
    const std::string folder = storage + "/" + local + "/";
    runtime::replaceAll(file, "//", "/");
    runtime::replaceAll(file, "//", "/");
    if (!file.empty() && file.front() == '/') file.erase(0, 1);
    if (!file.empty() && file.back() == '/') file.pop_back();
    if (file.find('/') != std::string::npos) {
        const std::vector<std::string> pieces = runtime::split(file, '/');
        file.clear();
        for (size_t i = 0; i + 1 < pieces.size(); ++i) file += "#" + pieces[i] + "/";
        file += pieces.back();
    }
    return folder + file + ".sol";
}

void SharedObject::__mkdir(const std::string& directory) {
    std::string path = directory;
    runtime::replaceAll(path, "\\", "/");
    std::string running = !path.empty() && path.front() == '/' ? "/" : "";
    const std::vector<std::string> pieces = runtime::split(path, '/');
    // Folders are made from explicit steps only: no drive change, no climbing. The whole path is
    // checked first, so that a refused one leaves no folder behind.
    const bool refused = (!pieces.empty() && pieces.front().find(':') != std::string::npos) ||
                         std::find(pieces.begin(), pieces.end(), "..") != pieces.end();
    if (refused) throw runtime::Exception("Could not create directory:" + directory);
    for (const std::string& piece : pieces) {
        if (piece.empty() || piece == ".") continue;
        if (!running.empty() && running != "/") running += "/";
        running += piece;
    }
    // Made in one call, which makes every missing folder of the path or, refused part way, none.
    std::string reason;
    if (!running.empty() && !runtime::fs::createDirectory(running, &reason)) {
        throw runtime::Exception("Could not create directory:" + running + " (" + reason + ")");
    }
}

const runtime::ClassInfo* SharedObject::__resolveClass(const std::optional<std::string>& name) {
    if (!name) return nullptr;
    static constexpr std::array<std::string_view, 5> kLegacyPrefixes = {"classic.", "native.", "player.", "heron._v2.",
                                                                        "heron._legacy."};
    std::string resolved = *name;
    for (std::string_view prefix : kLegacyPrefixes) {
        if (resolved.starts_with(prefix)) runtime::replaceAll(resolved, prefix, "heron.");
    }
    return runtime::ClassInfo::forName(resolved);
}

void SharedObject::clear() {
    data = runtime::Value::object();
    try {
        const std::string path = __getPath(__localPath, __name);
        if (runtime::fs::exists(path)) runtime::fs::deleteFile(path);
    } catch (...) {
        // Clearing never fails: the data is empty whatever became of the file.
    }
}

runtime::Value SharedObject::flush(std::optional<int32_t>) {
    if (data.isNull() || data.fieldNames().empty()) return 0;
    const std::string text = wren::utils::Serializer::run(data);
    try {
        const std::string path = __getPath(__localPath, __name);
        const size_t slash = path.find_last_of("/\\");
        const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash);
        if (!folder.empty() && !runtime::fs::exists(folder)) __mkdir(folder);
        runtime::fs::writeFileAtomic(path, text);
    } catch (...) {
        return 1;
    }
    return 0;
}

struct SharedObjectAccess {
    static runtime::Value client(SharedObject& o) { return runtime::Value(o.client); }
    static void setClient(SharedObject& o, const runtime::Value& v) {
        runtime::Object* object = v.asObject().get();
        o.clientHeld_ = object == &o ? nullptr : v.asObject();
        o.client = object;
    }
};

}  // namespace heron::net

RUNTIME_REGISTER_CLASS(heron::net::SharedObject, "heron.net.SharedObject", heron::events::EventDispatcher) {
    using heron::net::SharedObject;
    using heron::net::SharedObjectAccess;
    c.field("client", &SharedObjectAccess::client, &SharedObjectAccess::setClient)
        .field("data", &SharedObject::data)
        .field("objectEncoding", &SharedObject::objectEncoding)
        .field("__localPath", &SharedObject::__localPath)
        .field("__name", &SharedObject::__name);
    c.method("clear", &SharedObject::clear);
    c.method("flush", 1, [](SharedObject& o, runtime::Args a) { return o.flush(runtime::arg<std::optional<int32_t>>(a, 0)); });
    c.staticMethod("__mkdir", 1, [](runtime::Args a) {
        SharedObject::__mkdir(runtime::arg<std::string>(a, 0));
        return runtime::Value();
    });
    c.staticMethod("__getPath", 2, [](runtime::Args a) {
        return runtime::Value(SharedObject::__getPath(runtime::arg<std::optional<std::string>>(a, 0),
                                                      runtime::arg<std::optional<std::string>>(a, 1)));
    });
    c.staticMethod("__resolveClass", 1, [](runtime::Args a) {
        return runtime::Value(SharedObject::__resolveClass(runtime::arg<std::optional<std::string>>(a, 0)));
    });
    c.staticField("defaultObjectEncoding", &SharedObject::defaultObjectEncoding);
}
