#include "finch/util/_FinSave/FinSharedObject.h"

#include <exception>

#include "finch/util/FinSave.h"
#include "finch/util/FinSaveStatus.h"
#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"
#include "runtime/FileSystem.h"
#include "runtime/Regex.h"
#include "runtime/StringMap.h"
#include "runtime/StringTools.h"
#include "wren/system/System.h"
#include "wren/utils/Log.h"
#include "wren/utils/Serializer.h"
#include "wren/utils/Unserializer.h"

namespace finch::util::_FinSave {

namespace {
namespace finsharedobject_detail {

std::string messageOf(const std::exception& e) {
    if (const auto* own = dynamic_cast<const runtime::Exception*>(&e)) return own->message();
    return e.what();
}

// A local path names one folder word or a few below the save folder: no "." or ".." step, not
// absolute, no drive. The reason, or nothing when the path is fine.
std::optional<std::string> refusedPath(const std::string& localPath) {
    static runtime::Regex climbing(R"((?:^|/)\.\./)");
    if (climbing.match(localPath)) return std::string("../ not allowed in localPath");
    std::string steps = localPath;
    runtime::replaceAll(steps, "\\", "/");
    if (!steps.empty() && steps.front() == '/') return std::string("absolute localPath not allowed");
    if (steps.find(':') != std::string::npos) return std::string("absolute localPath not allowed");
    for (const std::string& step : runtime::split(steps, '/')) {
        if (step == "..") return std::string("../ not allowed in localPath");
        if (step == ".") return std::string("./ not allowed in localPath");
        if (step.find('\0') != std::string::npos) return std::string("NUL not allowed in localPath");
    }
    return std::nullopt;
}

}  // namespace finsharedobject_detail
}  // namespace

FinSharedObject* FinSharedObject::cached(const std::string& id) {
    if (!all) return nullptr;
    for (auto& [key, object] : *all) {
        if (key == id) return object.get();
    }
    return nullptr;
}

std::string FinSharedObject::getDefaultLocalPath() {
    std::string company;
    if (auto* application = wren::app::Application::current) {
        if (auto it = application->meta.find("company"); it != application->meta.end()) company = it->second;
    }
    if (company.empty()) return "Framelark";
    return FinSave::validate(company).value_or("Framelark");
}

std::string FinSharedObject::foldName(std::string name) {
    runtime::replaceAll(name, "//", "/");
    runtime::replaceAll(name, "//", "/");
    if (!name.empty() && name.front() == '/') name.erase(0, 1);
    if (!name.empty() && name.back() == '/') name.pop_back();
    if (name.find('/') == std::string::npos) return name;
    const std::vector<std::string> pieces = runtime::split(name, '/');
    std::string folded;
    for (size_t i = 0; i + 1 < pieces.size(); ++i) folded += "#" + pieces[i] + "/";
    return folded + pieces.back();
}

std::string FinSharedObject::normalize(const std::string& path) {
    std::string text = path;
    runtime::replaceAll(text, "\\", "/");
    if (text == "/") return text;
    std::vector<std::string> list;
    const bool rooted = !text.empty() && text.front() == '/';
    for (const std::string& piece : runtime::split(text, '/')) {
        if (piece == "..") {
            if (list.empty() || list.back() == "..") {
                list.push_back(piece);
            } else {
                list.pop_back();
            }
        } else if (piece.empty()) {
            if (!list.empty() || rooted) list.push_back(piece);
        } else if (piece != ".") {
            list.push_back(piece);
        }
    }
    std::string joined;
    for (size_t i = 0; i < list.size(); ++i) joined += (i ? "/" : "") + list[i];
    std::string out;
    for (size_t i = 0; i < joined.size(); ++i) {
        const char c = joined[i];
        if (c == '/' && !out.empty() && out.back() == '/' && !(out.size() >= 2 && out[out.size() - 2] == ':')) continue;
        out += c;
    }
    if (out.size() > 1 && out.back() == '/' && out[out.size() - 2] != ':') out.pop_back();
    return out;
}

std::string FinSharedObject::saveRoot() {
    const std::string storage = wren::system::System::get_applicationStorageDirectory().value_or("");
    // Without a storage folder the path would start at the file-system root.
    if (storage.empty()) throw runtime::Exception("No storage folder for saved data");
    return normalize(storage + "/../../..");
}

std::string FinSharedObject::getPath(const std::string& localPath, const std::string& name) {
    const std::string local = localPath.empty() ? getDefaultLocalPath() : localPath;
    const std::string storage = wren::system::System::get_applicationStorageDirectory().value_or("");
    if (storage.empty()) throw runtime::Exception("No storage folder for saved data");
    return normalize(storage + "/../../../" + local) + "/" + foldName(name) + ".sol";
}

runtime::fs::BoundedRead FinSharedObject::readSave(const std::string& name, const std::string& localPath,
                                                   std::string& readFrom) {
    readFrom = getPath(localPath, name);
    runtime::fs::BoundedRead read = runtime::fs::readBounded(readFrom, kMaxFileBytes);
    if (read.outcome != runtime::fs::BoundedRead::Outcome::MISSING) return read;
    readFrom = SharedObject::__getPath(localPath, name);
    return runtime::fs::readBounded(readFrom, kMaxFileBytes);
}

std::optional<std::string> FinSharedObject::getData(const std::string& name, const std::string& localPath) {
    std::string path;
    runtime::fs::BoundedRead read = readSave(name, localPath, path);
    switch (read.outcome) {
        case runtime::fs::BoundedRead::Outcome::READ: return std::move(read.text);
        case runtime::fs::BoundedRead::Outcome::MISSING: return std::nullopt;
        default: throw runtime::Exception("Could not read " + path + ": " + read.reason);
    }
}

void FinSharedObject::init() {
    if (!all) all.emplace();
    // The exit flush needs an application to listen on; a store used before one existed still
    // gets it once there is one.
    auto* application = wren::app::Application::current;
    if (application && exitApplication_.get() != application) {
        exitApplication_ = application;
        application->onExit->add(&FinSharedObject::onExit, false, 0);
    }
}

void FinSharedObject::onExit(int32_t) {
    if (!all) return;
    // Flushing never adds to the cache, but the loop reads the size anew anyway.
    for (size_t i = 0; i < all->size(); ++i) {
        const runtime::Ref<FinSharedObject> object = (*all)[i].second;
        try {
            if (object->flush() != runtime::Value(0)) object->reportWriteFailure();
        } catch (const std::exception& e) {
            FinSave::report_(
                true, ("Could not write save " + (*all)[i].first + " at exit: " + finsharedobject_detail::messageOf(e)),
                wren::utils::PosInfos("finch.util._FinSave.FinSharedObject", "onExit"));
        }
    }
}

const std::optional<std::string>& FinSharedObject::get_writeFailure() const { return writeFailure_; }

bool FinSharedObject::reportWriteFailure() {
    if (!writeFailure_) return false;
    if (!writeFailureReported_) {
        writeFailureReported_ = true;
        FinSave::report_(true, *writeFailure_ + "; progress is kept only until the game ends.",
                         wren::utils::PosInfos("finch.util._FinSave.FinSharedObject", "flush"));
    }
    return true;
}

runtime::Value FinSharedObject::getLocal(const std::optional<std::string>& name,
                                         const std::optional<std::string>& localPathIn) {
    using namespace finch::util::save;  // the enum indexes and value makers
    if (!name || name->empty()) {
        return loadResult(
            FAILURE, {loadFailure(INVALID_NAME, {name ? runtime::Value(*name) : runtime::Value(), runtime::Value()}),
                      runtime::Value()});
    }
    std::string localPath = localPathIn.value_or("");
    const std::string id = localPath + "/" + *name;
    init();
    if (FinSharedObject* known = cached(id)) return loadResult(SUCCESS, {runtime::Value(known)});

    if (auto reason = finsharedobject_detail::refusedPath(localPath)) {
        return loadResult(FAILURE, {loadFailure(INVALID_PATH, {runtime::Value(localPath), runtime::Value(*reason)}),
                                    runtime::Value()});
    }
    runtime::fs::BoundedRead read;
    std::string readFrom;
    try {
        // Names fold into "#" folders: whatever they hold, the file must stay inside the save folder.
        const std::string path = getPath(localPath, *name);
        if (!path.starts_with(saveRoot() + "/")) {
            return loadResult(
                FAILURE,
                {loadFailure(INVALID_PATH, {runtime::Value(localPath), runtime::Value("outside the save folder")}),
                 runtime::Value()});
        }
        read = readSave(*name, localPath, readFrom);
    } catch (const std::exception& e) {
        return loadResult(FAILURE,
                          {loadFailure(IO, {runtime::Value(finsharedobject_detail::messageOf(e))}), runtime::Value()});
    }
    // A file the system will not let us read is left where it is, and nothing is written for it.
    // Told here, as every save that does not read is, where it is found.
    if (read.outcome == runtime::fs::BoundedRead::Outcome::FAILED) {
        FinSave::report_(true, "Save file " + readFrom + " cannot be read (" + read.reason + "); it is left alone.",
                         wren::utils::PosInfos("finch.util._FinSave.FinSharedObject", "getLocal"));
        return loadResult(
            FAILURE, {loadFailure(IO, {runtime::Value("Could not read " + readFrom + ": " + read.reason)}), runtime::Value()});
    }
    if (localPath.empty()) localPath = getDefaultLocalPath();

    auto object = runtime::make<FinSharedObject>();
    object->data = runtime::Value::object();
    object->__localPath = localPath;
    object->__name = *name;

    // The player's save is kept beside before an empty object stands in for it: otherwise the
    // first flush, or the one at exit, would write over it. Its bytes are never logged: a damaged
    // file may hold anything, at any length.
    const auto keepAside = [&](const std::string& reason, const runtime::Value& failure) {
        const std::optional<std::string> aside = runtime::fs::moveAside(readFrom);
        const std::string what =
            "Save file " + readFrom + " (" + std::to_string(read.size) + " bytes) does not read (" + reason + ")";
        const wren::utils::PosInfos where("finch.util._FinSave.FinSharedObject", "getLocal");
        if (!aside) {
            FinSave::report_(true, what + " and could not be moved aside; it is left alone.", where);
            return loadResult(FAILURE, {failure, runtime::Value()});
        }
        FinSave::report_(true, what + "; kept as " + *aside + ", progress starts empty.", where);
        all->emplace_back(id, object);
        return loadResult(FAILURE, {failure, runtime::Value(object)});
    };
    if (read.outcome == runtime::fs::BoundedRead::Outcome::REFUSED) {
        return keepAside(read.reason, loadFailure(IO, {runtime::Value(readFrom + " is " + read.reason)}));
    }
    if (!read.text.empty()) {
        wren::utils::Unserializer::Resolver resolver;
        resolver.resolveEnum = [](const std::string& n) { return runtime::EnumInfo::forName(n); };
        resolver.resolveClass = [](const std::string& n) { return FinSave::resolveFinchClasses(n); };
        try {
            wren::utils::Unserializer reader(read.text, resolver);
            object->data = reader.unserialize();
            // Fields are written into the data: any other value would fail the program at its
            // first write.
            if (!object->data.isAnonymous()) throw runtime::Exception("The save holds no object");
        } catch (const std::exception& e) {
            object->data = runtime::Value::object();
            const std::string message = finsharedobject_detail::messageOf(e);
            return keepAside(message, loadFailure(PARSING, {runtime::Value(std::move(read.text)), runtime::Value(message)}));
        }
    }
    all->emplace_back(id, object);
    return loadResult(SUCCESS, {runtime::Value(object)});
}

void FinSharedObject::clear() {
    data = runtime::Value::object();
    try {
        const std::string path = getPath(__localPath.value_or(""), __name.value_or(""));
        if (runtime::fs::exists(path)) runtime::fs::deleteFile(path);
    } catch (...) {
        // The data is empty whatever became of the file; the slot checks for the file itself.
    }
}

runtime::Value FinSharedObject::flush(std::optional<int32_t>) {
    if (data.isNull() || data.fieldNames().empty()) return 0;
    const std::string text = wren::utils::Serializer::run(data);
    try {
        init();
        const std::string path = getPath(__localPath.value_or(""), __name.value_or(""));
        const size_t slash = path.find_last_of("/\\");
        const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash);
        if (!folder.empty() && !runtime::fs::exists(folder)) __mkdir(folder);
        runtime::fs::writeFileAtomic(path, text);
    } catch (const std::exception& e) {
        std::string where;
        try {
            where = getPath(__localPath.value_or(""), __name.value_or(""));
        } catch (const std::exception&) {
            where = __name.value_or("");
        }
        writeFailure_ = "The save file " + where + " cannot be written (" + finsharedobject_detail::messageOf(e) + ")";
        return 1;
    } catch (...) {
        writeFailure_ = "The save file " + __name.value_or("") + " cannot be written";
        return 1;
    }
    writeFailure_.reset();
    writeFailureReported_ = false;
    return 0;
}

}  // namespace finch::util::_FinSave

RUNTIME_REGISTER_CLASS(finch::util::_FinSave::FinSharedObject, "finch.util._FinSave.FinSharedObject",
                       heron::net::SharedObject) {
    using finch::util::_FinSave::FinSharedObject;
    c.method("clear", &FinSharedObject::clear);
    c.method("flush",
             1, [](FinSharedObject& o, runtime::Args a) { return o.flush(runtime::arg<std::optional<int32_t>>(a, 0)); });
    c.staticMethod("getLocal", 2, [](runtime::Args a) {
        return FinSharedObject::getLocal(runtime::arg<std::optional<std::string>>(a, 0),
                                         runtime::arg<std::optional<std::string>>(a, 1));
    });
    c.staticMethod("getPath", 2, [](runtime::Args a) {
        return runtime::Value(
            FinSharedObject::getPath(runtime::arg<std::string>(a, 0), runtime::arg<std::string>(a, 1)));
    });
    c.staticMethod("getDefaultLocalPath",
                   0, [](runtime::Args) { return runtime::Value(FinSharedObject::getDefaultLocalPath()); });
    c.staticMethod("getData", 2, [](runtime::Args a) {
        const auto text = FinSharedObject::getData(runtime::arg<std::string>(a, 0), runtime::arg<std::string>(a, 1));
        return text ? runtime::Value(*text) : runtime::Value();
    });
    // By name the cache is a map from id to object, in the order the objects came in.
    c.staticField(
        "all",
        [] {
            if (!FinSharedObject::all) return runtime::Value();
            auto map = runtime::make<runtime::StringMap>();
            for (const auto& [id, object] : *FinSharedObject::all) map->set(id, runtime::Value(object));
            return runtime::Value(map);
        },
        [](const runtime::Value& v) {
            if (v.isNull()) {
                FinSharedObject::all.reset();
                return;
            }
            std::vector<std::pair<std::string, runtime::Ref<FinSharedObject>>> entries;
            if (const auto map = v.as<runtime::StringMap>()) {
                for (const auto& [id, object] : map->entries()) entries.emplace_back(id, object.as<FinSharedObject>());
            } else if (const runtime::DynamicObject* fields = v.asAnonymous()) {
                for (const auto& [id, object] : fields->fields()) entries.emplace_back(id, object.as<FinSharedObject>());
            } else {
                throw runtime::Exception("Invalid Cast");
            }
            FinSharedObject::all = std::move(entries);
        });
    c.staticMethod("init", 0, [](runtime::Args) {
        FinSharedObject::init();
        return runtime::Value();
    });
    c.staticMethod("onExit", 1, [](runtime::Args a) {
        FinSharedObject::onExit(runtime::arg<int32_t>(a, 0));
        return runtime::Value();
    });
}
