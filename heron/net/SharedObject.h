// The display layer's persisted object: a bag of named values (`data`) written as one text file
// in the save text format under the user's storage folder. The framework's save objects derive
// from it and read the file back themselves; this class gives the file's place (__getPath), the
// folder maker (__mkdir), the class resolver for reading (__resolveClass), flush and clear.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "heron/events/EventDispatcher.h"
#include "runtime/ClassDecl.h"
#include "runtime/Nullable.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"

namespace heron::net {

class SharedObject : public events::EventDispatcher {
    RUNTIME_CLASS(SharedObject);

    // The field initialiser alone: every field null, no constructor body.
    explicit SharedObject(runtime::EmptyInit);
    SharedObject();
    // The constructor body: `client` becomes this object, `objectEncoding` the default.
    void __construct();

    // Empties `data` and deletes the file; a file that cannot be deleted is ignored.
    virtual void clear();
    // Writes `data`; 0 when it is on disk or there was nothing to write (a null `data` or one
    // without fields: an earlier file is kept), 1 when writing failed. The file is replaced as
    // a whole or not at all. An encoding error reaches the caller. `minDiskSpace` is ignored.
    virtual runtime::Value flush(std::optional<int32_t> minDiskSpace = std::nullopt);

    // The file of a shared object: storage folder, "/", localPath, "/", the name with each of its
    // folder levels as a "#" folder, ".sol". A ".." step in either part is refused with
    // heron::errors::ArgumentError, so the file always lies under the storage folder; without a
    // storage folder there is no path (runtime::Exception).
    [[nodiscard]] static std::string __getPath(const std::optional<std::string>& localPath,
                                               const std::optional<std::string>& name);
    // Creates every missing folder of `directory` ("\" counts as "/"). Throws "Could not create
    // directory:" and the path when one cannot be made (the system's reason follows in brackets),
    // or when a step is ".." or names a drive.
    static void __mkdir(const std::string& directory);
    // The class saved text names, with the legacy package prefixes mapped to "heron."; null when
    // no class bears the name.
    [[nodiscard]] static const runtime::ClassInfo* __resolveClass(const std::optional<std::string>& name);

    // Set to this object by the constructor and only stored; a back-link, so it keeps nothing alive
    // unless another object is written into it by name.
    runtime::Object* client = nullptr;
    runtime::Value data;
    int32_t objectEncoding = 0;
    runtime::Nullable<std::string> __localPath;
    runtime::Nullable<std::string> __name;

    static inline int32_t defaultObjectEncoding = 10;

private:
    friend struct SharedObjectAccess;
    runtime::Ref<runtime::Object> clientHeld_;
};

}  // namespace heron::net
