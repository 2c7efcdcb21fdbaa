// The tagged values of the save slot: its status, why a save or a load failed, and what the file
// store answers a load with. Nullary values (EMPTY, STORAGE) are the enumerations' shared ones.
#pragma once

#include <string>

#include "runtime/Enum.h"
#include "runtime/Value.h"

namespace finch::util {

// EMPTY, BOUND(name, path), SAVE_ERROR(SaveFailureType), LOAD_ERROR(LoadFailureType), ERROR(message)
[[nodiscard]] const runtime::EnumInfo& finSaveStatusEnum();
// STORAGE, ENCODING(exception)
[[nodiscard]] const runtime::EnumInfo& saveFailureTypeEnum();
// INVALID_NAME(name, reason), INVALID_PATH(path, reason), IO(exception), PARSING(text, exception)
[[nodiscard]] const runtime::EnumInfo& loadFailureTypeEnum();
// SUCCESS(sharedObject), FAILURE(LoadFailureType, sharedObject)
[[nodiscard]] const runtime::EnumInfo& loadResultEnum();

namespace save {

enum StatusIndex : int32_t { EMPTY, BOUND, SAVE_ERROR, LOAD_ERROR, ERROR };
enum SaveFailureIndex : int32_t { STORAGE, ENCODING };
enum LoadFailureIndex : int32_t { INVALID_NAME, INVALID_PATH, IO, PARSING };
enum LoadResultIndex : int32_t { SUCCESS, FAILURE };

// Shorthands for making the values.
[[nodiscard]] runtime::Value status(StatusIndex index, std::initializer_list<runtime::Value> args = {});
[[nodiscard]] runtime::Value saveFailure(SaveFailureIndex index, std::initializer_list<runtime::Value> args = {});
[[nodiscard]] runtime::Value loadFailure(LoadFailureIndex index, std::initializer_list<runtime::Value> args = {});
[[nodiscard]] runtime::Value loadResult(LoadResultIndex index, std::initializer_list<runtime::Value> args);

// The constructor index of an enum value of `type`; -1 for anything else.
[[nodiscard]] int32_t indexOf(const runtime::Value& value, const runtime::EnumInfo& type);
// Argument `n` of an enum value (null when it has none there).
[[nodiscard]] runtime::Value argOf(const runtime::Value& value, size_t n);

}  // namespace save

}  // namespace finch::util
