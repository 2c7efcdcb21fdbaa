// The game's record in the framework's save slot (FinG.save): how many stages were completed and
// which maps were. It keeps nothing itself: every read and write goes to the slot's data object,
// which the framework writes to disk.
#pragma once

#include <cstdint>

#include "runtime/ClassDecl.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"
#include "runtime/StringMap.h"
#include "runtime/Value.h"

class SaveData : public runtime::Object {
    RUNTIME_CLASS(SaveData);

    SaveData() = delete;

    // The slot's data object. A slot whose file did not read has none; it is given an empty one
    // here (with one warning), so that this run's progress is kept.
    [[nodiscard]] static runtime::Value getData();

    // "stagesComplete"; absent or null reads 0.
    [[nodiscard]] static int32_t get_stagesComplete();
    static int32_t set_stagesComplete(int32_t value);
    // "stageCompleteFlag", map name to true; anything but a string-keyed map there is replaced
    // by an empty one, which later reads return.
    [[nodiscard]] static runtime::Ref<runtime::StringMap> get_stageCompleteFlag();
};
