#include "source/SaveData.h"

#include "finch/FinG.h"
#include "finch/util/FinSave.h"
#include "finch/util/FinSaveStatus.h"
#include "finch/util/_FinSave/FinSharedObject.h"
#include "runtime/ClassInfo.h"
#include "wren/utils/Log.h"

using runtime::Value;

RUNTIME_REGISTER_CLASS(SaveData, "SaveData", runtime::Object) {
    c.staticMethod("getData", [](runtime::Args) { return SaveData::getData(); });
    c.staticMethod("get_stagesComplete", [](runtime::Args) { return Value(SaveData::get_stagesComplete()); });
    c.staticMethod("set_stagesComplete",
                   [](runtime::Args a) { return Value(SaveData::set_stagesComplete(runtime::arg<int32_t>(a, 0))); });
    c.staticMethod("get_stageCompleteFlag", [](runtime::Args) { return Value(SaveData::get_stageCompleteFlag()); });
    c.staticField(
        "stagesComplete", [] { return Value(SaveData::get_stagesComplete()); },
        [](const Value& v) { SaveData::set_stagesComplete(v.toInt32()); });
    c.staticField("stageCompleteFlag", [] { return Value(SaveData::get_stageCompleteFlag()); });
}

namespace {
namespace save_data_detail {

// The slot lost its data to a save file that did not read. When the store set that file aside it
// keeps an empty object for the slot's file, flushed at exit: taking that one (and binding the
// slot to it again) lets this run's progress reach a fresh file. When the file could not be set
// aside there is no such object, and the record stays in memory, so that the file is never
// written over.
Value mend(finch::util::FinSave& save) {
    using namespace finch::util;
    const runtime::Ref<_FinSave::FinSharedObject> store = save._sharedObject;
    const Value record = store && store->data.isAnonymous() ? store->data : Value::object();
    if (store) {
        store->data = record;
        const std::string localPath = store->__localPath.value_or("");
        const bool defaultPlace = localPath.empty() || localPath == _FinSave::FinSharedObject::getDefaultLocalPath();
        save.status = save::status(save::BOUND, {store->__name ? Value(*store->__name) : Value(),
                                                 defaultPlace ? Value() : Value(localPath)});
    }
    save.data = record;
    finch::FinG::warn_(store ? "The save did not read; progress is saved anew from now on."
                             : "The save did not read and is left alone; progress is kept only until the game ends.",
                       wren::utils::PosInfos("SaveData", "getData"));
    return record;
}

}  // namespace save_data_detail
}  // namespace

Value SaveData::getData() {
    const runtime::Ref<finch::util::FinSave> save = finch::FinG::save;
    if (!save) return Value();
    if (save->data.isAnonymous()) return save->data;
    return save_data_detail::mend(*save);
}

int32_t SaveData::get_stagesComplete() {
    const Value data = getData();
    return data.isAnonymous() ? data.field("stagesComplete").toInt32() : 0;
}

int32_t SaveData::set_stagesComplete(int32_t value) {
    const Value data = getData();
    if (data.isAnonymous()) data.setField("stagesComplete", value);
    return value;
}

runtime::Ref<runtime::StringMap> SaveData::get_stageCompleteFlag() {
    const Value data = getData();
    if (data.isAnonymous()) {
        if (auto flags = data.field("stageCompleteFlag").as<runtime::StringMap>()) return flags;
    }
    auto flags = runtime::make<runtime::StringMap>();
    if (data.isAnonymous()) data.setField("stageCompleteFlag", Value(flags));
    return flags;
}
