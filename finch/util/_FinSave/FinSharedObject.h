// The file behind a save slot: one object per local path and name for the whole run, its data
// written in the save text format to "<name>.sol" in a folder named after the local path (the
// company by default) two levels above the application's storage folder, and every loaded object
// written again when the application exits.
//
// A save is the player's: it is replaced atomically, and a file that does not read back is moved
// aside (kept beside, never deleted) before an empty object stands in for it, so no later flush
// writes over it. Only regular files up to `kMaxFileBytes` are read; anything else at the path
// (a FIFO, a device, a huge file) is refused unread and kept aside the same way. A write that
// fails keeps the system's reason, which is reported once (`reportWriteFailure`).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "heron/net/SharedObject.h"
#include "runtime/ClassDecl.h"
#include "runtime/FileSystem.h"
#include "runtime/Nullable.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"
#include "runtime/Weak.h"
#include "wren/app/Application.h"

namespace finch::util::_FinSave {

class FinSharedObject : public heron::net::SharedObject {
    RUNTIME_CLASS(FinSharedObject);

    FinSharedObject() = default;

    // Empties `data` and deletes the file; a file that cannot be deleted is ignored here (the slot
    // looks for it afterwards).
    void clear() override;
    // 0 when written or when `data` has no fields (an existing file is kept), 1 when the folder or
    // the file could not be written. The encoder's exception reaches the caller.
    runtime::Value flush(std::optional<int32_t> minDiskSpace = std::nullopt) override;

    // SUCCESS(object) or FAILURE(LoadFailureType, object or null); see the class note.
    [[nodiscard]] static runtime::Value getLocal(const std::optional<std::string>& name,
                                                 const std::optional<std::string>& localPath = std::nullopt);
    // The file of a slot. Throws when there is no storage folder.
    [[nodiscard]] static std::string getPath(const std::string& localPath, const std::string& name);
    // The company from the application metadata, validated, or "Framelark".
    [[nodiscard]] static std::string getDefaultLocalPath();
    // The file's text (the legacy place is read when the file is missing), or null. Throws when a
    // file exists and cannot be read or is refused.
    [[nodiscard]] static std::optional<std::string> getData(const std::string& name, const std::string& localPath);
    // Makes the cache, and registers the exit flush as soon as an application exists.
    static void init();
    static void onExit(int32_t code);

    // The folder every slot file must lie in: two levels above the storage folder.
    [[nodiscard]] static std::string saveRoot();
    // The path rules of the store: backslashes as "/", "." dropped, ".." taking a step back, runs
    // of "/" folded, no "/" at the end (but one after ":").
    [[nodiscard]] static std::string normalize(const std::string& path);
    // "a/b/c" as "#a/#b/c", without leading and trailing "/" and with "//" folded.
    [[nodiscard]] static std::string foldName(std::string name);

    // The cached object of an id, or null.
    [[nodiscard]] static FinSharedObject* cached(const std::string& id);

    // Why the last flush could not write, naming the file and the system's reason; nothing once a
    // write went through.
    [[nodiscard]] const std::optional<std::string>& get_writeFailure() const;
    // Logs the write failure, once until a write goes through again; false when there is none.
    bool reportWriteFailure();

    // Far above any real save (a few hundred bytes): a larger file is refused unread.
    static constexpr uint64_t kMaxFileBytes = 1 << 20;

    // Keyed by the local path as given ("" when none), "/" and the name, in the order the objects
    // came in (the exit flush follows it). Never emptied.
    static inline runtime::Nullable<std::vector<std::pair<std::string, runtime::Ref<FinSharedObject>>>> all;

private:
    // The file of a slot read within the size limit, from the legacy place when the file is
    // missing; `readFrom` is the path that was read.
    static runtime::fs::BoundedRead readSave(const std::string& name, const std::string& localPath,
                                             std::string& readFrom);

    runtime::Nullable<std::string> writeFailure_;
    bool writeFailureReported_ = false;

    // The application the exit flush listens on; null until one exists.
    static inline runtime::Weak<wren::app::Application> exitApplication_;
};

}  // namespace finch::util::_FinSave
