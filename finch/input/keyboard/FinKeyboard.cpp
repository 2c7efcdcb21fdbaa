#include "finch/input/keyboard/FinKeyboard.h"

#include "finch/input/keyboard/FinKey.h"
#include "finch/input/keyboard/FinKeyList.h"
#include "runtime/ClassInfo.h"

namespace finch::input::keyboard {

FinKeyboard::FinKeyboard()
    : FinKeyManager([](int32_t status, FinKeyManager* manager) {
          return runtime::Ref<FinBaseKeyList>(runtime::make<FinKeyList>(status, manager));
      }) {
    for (const auto& [name, code] : FinKey::fromStringMap) {
        if (code == FinKey::ANY || code == FinKey::NONE) continue;
        auto key = runtime::make<FinInput>(runtime::Value(code));
        _keyListArray->push_back(key);
        _keyListMap->insert_or_assign(code, key);
    }
    _nativeCorrection = {
        {"0_64", 45},   {"0_65", 35},   {"0_67", 34},   {"0_69", -1},   {"0_73", 33},   {"0_266", 46},
        {"123_222", 219}, {"125_187", 221}, {"126_233", 192}, {"0_43", 187}, {"0_80", 112}, {"0_81", 113},
        {"0_82", 114},  {"0_83", 115},  {"0_84", 116},  {"0_85", 117},  {"0_86", 118},  {"0_87", 119},
        {"0_88", 120},  {"0_89", 121},  {"0_90", 122},  {"48_224", 48}, {"49_38", 49},  {"50_233", 50},
        {"51_34", 51},  {"52_222", 52}, {"53_40", 53},  {"54_189", 54}, {"55_232", 55}, {"56_95", 56},
        {"57_231", 57}, {"48_64", 96},  {"49_65", 97},  {"50_66", 98},  {"51_67", 99},  {"52_68", 100},
        {"53_69", 101}, {"54_70", 102}, {"55_71", 103}, {"56_72", 104}, {"57_73", 105}, {"43_75", 107},
        {"45_77", 109}, {"47_79", 191}, {"46_78", 110}, {"42_74", 106},
    };
}

int32_t FinKeyboard::resolveKeyCode(heron::events::KeyboardEvent& event) {
    const std::string text = std::to_string(event.charCode) + "_" + std::to_string(event.keyCode);
    auto it = _nativeCorrection.find(text);
    return it == _nativeCorrection.end() ? event.keyCode : it->second;
}

}  // namespace finch::input::keyboard

RUNTIME_REGISTER_CLASS(finch::input::keyboard::FinKeyboard, "finch.input.keyboard.FinKeyboard", finch::input::FinKeyManager) {
    using finch::input::keyboard::FinKeyboard;
    c.field("_nativeCorrection", &FinKeyboard::_nativeCorrection);
    c.constructor([](runtime::Args) { return runtime::make<FinKeyboard>(); });
}

RUNTIME_REGISTER_CLASS(finch::input::keyboard::FinKeyList, "finch.input.keyboard.FinKeyList", finch::input::FinBaseKeyList) {
    using finch::input::keyboard::FinKeyList;
    c.constructor([](runtime::Args a) {
        return runtime::make<FinKeyList>(runtime::arg<int32_t>(a, 0),
                                         dynamic_cast<finch::input::FinKeyManager*>(runtime::arg<runtime::Value>(a, 1).asObject().get()));
    });
}
