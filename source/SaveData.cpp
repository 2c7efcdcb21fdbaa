#include "source/SaveData.h"

#include "finch/FinG.h"
#include "finch/util/FinSave.h"
#include "runtime/ClassInfo.h"
#include "wren/system/System.h"
#include "wren/utils/Log.h"

using runtime::Value;

RUNTIME_REGISTER_CLASS(SaveData, "SaveData", runtime::Object) {
    c.staticMethod("getData", 0, [](runtime::Args) { return SaveData::getData(); });
    c.staticMethod("get_stagesComplete", 0, [](runtime::Args) { return Value(SaveData::get_stagesComplete()); });
    c.staticMethod("set_stagesComplete",
                   1, [](runtime::Args a) { return Value(SaveData::set_stagesComplete(runtime::arg<int32_t>(a, 0))); });
    c.staticMethod("get_stageCompleteFlag", 0, [](runtime::Args) { return Value(SaveData::get_stageCompleteFlag()); });
    c.staticField(
        "stagesComplete", [] { return Value(SaveData::get_stagesComplete()); },
        [](const Value& v) { SaveData::set_stagesComplete(v.toInt32()); });
    c.staticField("stageCompleteFlag", [] { return Value(SaveData::get_stageCompleteFlag()); });
}

Value SaveData::getData() {
    const runtime::Ref<finch::util::FinSave> save = finch::FinG::save;
    if (!save) return Value();
    if (save->data.isAnonymous()) return save->data;
    // The save did not read. Set aside by the store, it is saved anew, as the store said when it
    // set it aside; left alone, the record lives in memory only, so that the file is never
    // written over.
    if (save->startAfresh()) return save->data;
    const char* said = !wren::system::System::get_applicationStorageDirectory()
                           ? "There is no home folder to save in (HOME names none); progress will not be kept."
                           : "The save did not read and is left alone; progress is kept only until the game ends.";
    finch::FinG::warn_(said, wren::utils::PosInfos("SaveData", "getData"));
    return save->data;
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
