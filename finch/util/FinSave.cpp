#include "finch/util/FinSave.h"

#include <exception>

#include "finch/FinG.h"
#include "finch/system/debug/log/LogStyle.h"
#include "finch/util/_FinSave/FinSharedObject.h"
#include "heron/net/SharedObject.h"
#include "runtime/Exception.h"
#include "runtime/FileSystem.h"
#include "runtime/Regex.h"
#include "wren/utils/Log.h"

namespace finch::util {

namespace {
namespace save_detail {

using runtime::Value;

std::string messageOf(const std::exception& e) {
    if (const auto* own = dynamic_cast<const runtime::Exception*>(&e)) return own->message();
    return e.what();
}

// An exception kept in a status is its message.
std::string messageOf(const Value& e) { return e.toString(); }

enum class Style { WARNING, ERROR };

void logStyled(Style style, const std::string& text) {
    FinSave::report_(style == Style::ERROR, text, wren::utils::PosInfos("finch.util.FinSave", "checkStatus"));
}

// Appended rather than concatenated: GCC 12's release build misreads `"..." + std::string&&` as
// an overflow.
std::string quoted(const Value& v) {
    std::string text(1, '"');
    text += v.toString();
    text += '"';
    return text;
}

std::string reasonOf(const Value& v) { return v.isNull() ? std::string() : v.toString(); }

}  // namespace save_detail
}  // namespace

runtime::Ref<runtime::Regex> FinSave::invalidChars = runtime::make<runtime::Regex>(invalidCharsPattern, "g");

FinSave::FinSave() : status(save::status(save::EMPTY)) {}

FinSave::~FinSave() = default;

std::optional<std::string> FinSave::validate(const std::optional<std::string>& text) {
    if (!text) return text;
    const runtime::Ref<runtime::Regex> pattern = invalidChars;  // null when a caller by name made it so
    const std::vector<std::string> pieces = pattern->split(*text);
    std::string joined;
    for (size_t i = 0; i < pieces.size(); ++i) joined += (i ? "-" : "") + pieces[i];
    return joined;
}

std::optional<std::string> FinSave::validateAndWarn(const std::optional<std::string>& text,
                                                    const std::optional<std::string>&) {
    return validate(text);
}

const runtime::ClassInfo* FinSave::resolveFinchClasses(const std::optional<std::string>& name) {
    // The display layer's resolver maps the same legacy prefixes and finds classes only.
    return heron::net::SharedObject::__resolveClass(name);
}

void FinSave::destroy() {
    _sharedObject = nullptr;
    status = save::status(save::EMPTY);
    data = runtime::Value();
}

void FinSave::report_(bool error, const std::string& text, const wren::utils::PosInfos& where) {
    using system::debug::log::LogStyle;
    FinG::log->advanced(runtime::Value(text), error ? LogStyle::ERROR.get() : LogStyle::WARNING.get(), true, where);
}

bool FinSave::startAfresh() {
    const runtime::Ref<_FinSave::FinSharedObject> store = _sharedObject;
    const runtime::Value record = store && store->data.isAnonymous() ? store->data : runtime::Value::object();
    data = record;
    if (!store) return false;
    store->data = record;
    const std::string localPath = store->__localPath.value_or("");
    const bool defaultPlace = localPath.empty() || localPath == _FinSave::FinSharedObject::getDefaultLocalPath();
    status = save::status(save::BOUND, {store->__name ? runtime::Value(*store->__name) : runtime::Value(),
                                        defaultPlace ? runtime::Value() : runtime::Value(localPath)});
    return true;
}

bool FinSave::isEmpty() const { return data.isNull() || data.fieldNames().empty(); }

bool FinSave::bind(const std::optional<std::string>& nameIn, const std::optional<std::string>& pathIn,
                   const FallbackDecoder& fallbackDecoder) {
    destroy();
    const std::optional<std::string> name = validate(nameIn);
    const std::optional<std::string> path = pathIn ? validate(pathIn) : std::nullopt;
    const runtime::Value nameValue = name ? runtime::Value(*name) : runtime::Value();
    const runtime::Value pathValue = path ? runtime::Value(*path) : runtime::Value();
    try {
        const runtime::Value result = _FinSave::FinSharedObject::getLocal(name, path);
        const runtime::Value so = save::argOf(result, save::indexOf(result, loadResultEnum()) == save::SUCCESS ? 0 : 1);
        if (save::indexOf(result, loadResultEnum()) == save::SUCCESS) {
            _sharedObject = so.as<_FinSave::FinSharedObject>();
            data = _sharedObject->data;
            status = save::status(save::BOUND, {nameValue, pathValue});
            return true;
        }
        const runtime::Value type = save::argOf(result, 0);
        // A file that could not be set aside has no object: nothing may be written for it.
        if (save::indexOf(type, loadFailureTypeEnum()) == save::PARSING && fallbackDecoder && !so.isNull()) {
            const runtime::Value decoded = fallbackDecoder(save::argOf(type, 0).toString(), save::argOf(type, 1));
            if (decoded.isNull()) {
                status = save::status(save::LOAD_ERROR, {type});
                return false;
            }
            _sharedObject = so.as<_FinSave::FinSharedObject>();
            _sharedObject->data = decoded;
            data = decoded;
            status = save::status(save::BOUND, {nameValue, pathValue});
            return true;
        }
        _sharedObject = so.as<_FinSave::FinSharedObject>();
        status = save::status(save::LOAD_ERROR, {type});
        return false;
    } catch (const std::exception& e) {
        FinSave::report_(true,
                         ("Error:" + save_detail::messageOf(e) + " name:" + save_detail::quoted(nameValue) +
                          ", path:" + save_detail::quoted(pathValue) + "."),
                         wren::utils::PosInfos("finch.util.FinSave", "bind"));
        destroy();
        return false;
    }
}

bool FinSave::checkStatus() {
    switch (save::indexOf(status, finSaveStatusEnum())) {
        case save::BOUND: return true;
        case save::EMPTY:
            save_detail::logStyled(save_detail::Style::WARNING,
                                   "You must call save.bind() before you can read or write data.");
            return false;
        case save::SAVE_ERROR: {
            const runtime::Value type = save::argOf(status, 0);
            if (save::indexOf(type, saveFailureTypeEnum()) == save::ENCODING) {
                save_detail::logStyled(save_detail::Style::ERROR, "There was an problem encoding the save data: " +
                                                                      save_detail::messageOf(save::argOf(type, 0)));
            } else if (!_sharedObject || !_sharedObject->reportWriteFailure()) {
                save_detail::logStyled(save_detail::Style::ERROR, "FinSave is requesting extra storage space");
            }
            return false;
        }
        case save::LOAD_ERROR: {
            const runtime::Value type = save::argOf(status, 0);
            switch (save::indexOf(type, loadFailureTypeEnum())) {
                case save::INVALID_NAME:
                    save_detail::logStyled(save_detail::Style::ERROR,
                                           "Invalid name:" + save_detail::quoted(save::argOf(type, 0)) + ", " +
                                               save_detail::reasonOf(save::argOf(type, 1)) + ".");
                    break;
                case save::INVALID_PATH:
                    save_detail::logStyled(save_detail::Style::ERROR,
                                           "Invalid path:" + save_detail::quoted(save::argOf(type, 0)) + ", " +
                                               save_detail::reasonOf(save::argOf(type, 1)) + ".");
                    break;
                case save::IO:
                    save_detail::logStyled(save_detail::Style::ERROR,
                                           "IO ERROR: " + save_detail::messageOf(save::argOf(type, 0)));
                    break;
                default:
                    // The size, never the text: a damaged save may hold anything, at any length.
                    save_detail::logStyled(save_detail::Style::ERROR,
                                           "Error parsing a save of " +
                                               std::to_string(save::argOf(type, 0).toString().size()) + " bytes, " +
                                               save_detail::messageOf(save::argOf(type, 1)) + ".");
                    break;
            }
            return false;
        }
        default: throw runtime::Exception("Unexpected status: " + status.toString());
    }
}

bool FinSave::flush(int32_t minSize) {
    if (!checkStatus()) return false;
    try {
        const runtime::Value result = _sharedObject->flush(minSize);
        if (!result.isNumber() || result.toFloat() != 0)
            status = save::status(save::SAVE_ERROR, {save::saveFailure(save::STORAGE)});
    } catch (const std::exception& e) {
        status = save::status(save::SAVE_ERROR,
                              {save::saveFailure(save::ENCODING, {runtime::Value(save_detail::messageOf(e))})});
    }
    checkStatus();
    return save::indexOf(status, finSaveStatusEnum()) == save::BOUND;
}

bool FinSave::erase() {
    if (!checkStatus()) return false;
    _sharedObject->clear();
    data = _sharedObject->data;
    std::string path;
    try {
        path = _FinSave::FinSharedObject::getPath(_sharedObject->__localPath.value_or(""),
                                                  _sharedObject->__name.value_or(""));
    } catch (const std::exception&) {
        return true;  // no storage folder: there is no file to be left
    }
    if (runtime::fs::exists(path)) {
        report_(true, ("Could not erase the save file " + path), wren::utils::PosInfos("finch.util.FinSave", "erase"));
        return false;
    }
    return true;
}

bool FinSave::mergeData(const runtime::Value& source, bool replaceFields, int32_t minSize) {
    const std::vector<std::string> names = source.fieldNames();
    if (names.empty()) return true;
    // An unbound slot has no object to take the fields: its flush reports why.
    if (data.isNull()) return flush(minSize);
    for (const std::string& name : names) {
        if (replaceFields || !data.hasField(name)) data.setField(name, source.field(name));
    }
    return flush(minSize);
}

bool FinSave::mergeDataFrom(const std::optional<std::string>& name, const std::optional<std::string>& path,
                            bool replaceFields, bool eraseSource, int32_t minSize) {
    if (!checkStatus()) return false;
    auto other = runtime::make<FinSave>();
    if (!other->bind(name, path)) {
        other->destroy();
        return false;
    }
    const bool result = mergeData(other->data, replaceFields, minSize);
    // The source goes only once its fields are safely in this slot's file.
    if (eraseSource && result) other->erase();
    other->destroy();
    return result;
}

}  // namespace finch::util

RUNTIME_REGISTER_CLASS(finch::util::FinSave, "finch.util.FinSave", runtime::Object) {
    using finch::util::FinSave;
    c.field("data", &FinSave::data).field("status", &FinSave::status).field("_sharedObject", &FinSave::_sharedObject);
    c.enumeration("status", finch::util::finSaveStatusEnum);
    c.method("flush",
             1, [](FinSave& s, runtime::Args a) { return runtime::Value(s.flush(runtime::argOr<int32_t>(a, 0, 0))); });
    c.method("erase", 0, [](FinSave& s, runtime::Args) { return runtime::Value(s.erase()); });
    c.method("destroy", &FinSave::destroy);
    c.method("isEmpty", 0, [](FinSave& s, runtime::Args) { return runtime::Value(s.isEmpty()); });
    c.method("checkStatus", 0, [](FinSave& s, runtime::Args) { return runtime::Value(s.checkStatus()); });
    c.staticMethod("validate", 1, [](runtime::Args a) {
        const auto v = FinSave::validate(runtime::arg<std::optional<std::string>>(a, 0));
        return v ? runtime::Value(*v) : runtime::Value();
    });
    c.staticMethod("validateAndWarn", 2, [](runtime::Args a) {
        const auto v = FinSave::validateAndWarn(runtime::arg<std::optional<std::string>>(a, 0),
                                                runtime::arg<std::optional<std::string>>(a, 1));
        return v ? runtime::Value(*v) : runtime::Value();
    });
    c.staticField(
        "invalidChars", [] { return runtime::Value(FinSave::invalidChars); },
        [](const runtime::Value& v) { FinSave::invalidChars = v.as<runtime::Regex>(); });
    c.method("bind", 3, [](FinSave& s, runtime::Args a) {
        FinSave::FallbackDecoder decoder;
        if (const runtime::DynamicFunction* f = runtime::arg<runtime::Value>(a, 2).asFunction()) {
            decoder = [f = *f](const std::string& text, const runtime::Value& error) {
                const runtime::Value args[] = {runtime::Value(text), error};
                return f(args);
            };
        }
        return runtime::Value(s.bind(runtime::arg<std::optional<std::string>>(a, 0),
                                     runtime::arg<std::optional<std::string>>(a, 1), decoder));
    });
    c.method("mergeData", 3, [](FinSave& s, runtime::Args a) {
        return runtime::Value(s.mergeData(runtime::arg<runtime::Value>(a, 0), runtime::argOr(a, 1, false),
                                          runtime::argOr<int32_t>(a, 2, 0)));
    });
    c.method("mergeDataFrom", 5, [](FinSave& s, runtime::Args a) {
        return runtime::Value(s.mergeDataFrom(runtime::arg<std::optional<std::string>>(a, 0),
                                              runtime::arg<std::optional<std::string>>(a, 1), runtime::argOr(a, 2, false),
                                              runtime::argOr(a, 3, true), runtime::argOr<int32_t>(a, 4, 0)));
    });
    c.staticMethod("resolveFinchClasses", 1, [](runtime::Args a) {
        return runtime::Value(FinSave::resolveFinchClasses(runtime::arg<std::optional<std::string>>(a, 0)));
    });
}
