#include "finch/util/FinSaveStatus.h"

#include <vector>

namespace finch::util {

RUNTIME_REGISTER_ENUM(finSaveStatusEnum, "finch.util.FinSaveStatus",
                      {{"EMPTY", 0}, {"BOUND", 2}, {"SAVE_ERROR", 1}, {"LOAD_ERROR", 1}, {"ERROR", 1}});
RUNTIME_REGISTER_ENUM(saveFailureTypeEnum, "finch.util.SaveFailureType", {{"STORAGE", 0}, {"ENCODING", 1}});
RUNTIME_REGISTER_ENUM(loadFailureTypeEnum, "finch.util.LoadFailureType",
                      {{"INVALID_NAME", 2}, {"INVALID_PATH", 2}, {"IO", 1}, {"PARSING", 2}});
RUNTIME_REGISTER_ENUM(loadResultEnum, "finch.util.LoadResult", {{"SUCCESS", 1}, {"FAILURE", 2}});

namespace save {

namespace {
runtime::Value make(const runtime::EnumInfo& type, int32_t index, std::initializer_list<runtime::Value> args) {
    const std::vector<runtime::Value> list(args);
    return type.createByIndex(index, list);
}
}  // namespace

runtime::Value status(StatusIndex index, std::initializer_list<runtime::Value> args) {
    return make(finSaveStatusEnum(), index, args);
}
runtime::Value saveFailure(SaveFailureIndex index, std::initializer_list<runtime::Value> args) {
    return make(saveFailureTypeEnum(), index, args);
}
runtime::Value loadFailure(LoadFailureIndex index, std::initializer_list<runtime::Value> args) {
    return make(loadFailureTypeEnum(), index, args);
}
runtime::Value loadResult(LoadResultIndex index, std::initializer_list<runtime::Value> args) {
    return make(loadResultEnum(), index, args);
}

int32_t indexOf(const runtime::Value& value, const runtime::EnumInfo& type) {
    const runtime::EnumValue* e = value.asEnum();
    return e && e->type == &type ? e->index : -1;
}

runtime::Value argOf(const runtime::Value& value, size_t n) {
    const runtime::EnumValue* e = value.asEnum();
    return e && n < e->args.size() ? e->args[n] : runtime::Value();
}

}  // namespace save

}  // namespace finch::util
