// A named, persistent slot of data. `data` is an anonymous object the program reads and writes
// freely; `bind` ties it to a save file through the file store, `flush` writes it. The status
// records whether the slot is bound and, when not, why the last load or save failed: operations
// that touch the file check it first and log the problem instead of raising.
//
//   auto save = runtime::make<FinSave>();
//   if (save->bind("quobbler")) { save->data.asAnonymous()->set("stage", 3); save->flush(); }
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "finch/util/FinSaveStatus.h"
#include "runtime/ClassDecl.h"
#include "runtime/ClassInfo.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"
#include "runtime/Regex.h"
#include "runtime/Value.h"
#include "wren/utils/Log.h"

namespace finch::util {

namespace _FinSave {
class FinSharedObject;
}

class FinSave : public runtime::Object {
    RUNTIME_CLASS(FinSave);

    // Given the file's text and the decoder's error; null refuses the text.
    using FallbackDecoder = std::function<runtime::Value(const std::string& text, const runtime::Value& error)>;

    FinSave();
    ~FinSave() override;

    bool bind(const std::optional<std::string>& name, const std::optional<std::string>& path = std::nullopt,
              const FallbackDecoder& fallbackDecoder = nullptr);
    // True when the slot is still bound after writing.
    bool flush(int32_t minSize = 0);
    // Deletes the file and empties the data. False (and logged) when the slot is not bound or the
    // file is still there afterwards.
    bool erase();
    void destroy();
    [[nodiscard]] bool isEmpty() const;
    bool mergeData(const runtime::Value& source, bool replaceFields = false, int32_t minSize = 0);
    // Copies the fields of another slot in and flushes; the other slot's file is erased only when
    // that flush succeeded.
    bool mergeDataFrom(const std::optional<std::string>& name, const std::optional<std::string>& path = std::nullopt,
                       bool replaceFields = false, bool eraseSource = true, int32_t minSize = 0);
    bool checkStatus();

    // Every run of the characters of `invalidChars` as one "-"; null stays null.
    [[nodiscard]] static std::optional<std::string> validate(const std::optional<std::string>& text);
    [[nodiscard]] static std::optional<std::string> validateAndWarn(const std::optional<std::string>& text,
                                                                    const std::optional<std::string>& label);
    // The classes a save file may name, with the legacy package prefixes read as "heron.".
    [[nodiscard]] static const runtime::ClassInfo* resolveFinchClasses(const std::optional<std::string>& name);

    // After a load that did not read, or none: the slot gets an empty data object so that the
    // run's progress is kept. When the store keeps an object for the slot's file (the unreadable
    // file was set aside), the slot is bound to it again and progress is saved anew; otherwise
    // it stays in memory, so that a file left alone is never written over. True when bound.
    bool startAfresh();

    // Every save message goes to the framework log, in the error or the warning style.
    static void report_(bool error, const std::string& text, const wren::utils::PosInfos& where);

    runtime::Value data;
    runtime::Value status;
    runtime::Ref<_FinSave::FinSharedObject> _sharedObject;

    static inline const char* const invalidCharsPattern = R"([ ~%&\\;:"',<>?#]+)";
    // What `validate` replaces: made from the pattern above, global; replaceable by name.
    static runtime::Ref<runtime::Regex> invalidChars;
};

}  // namespace finch::util
