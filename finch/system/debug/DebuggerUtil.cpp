#include "finch/system/debug/DebuggerUtil.h"

#include "finch/system/FinAssets.h"
#include "heron/text/TextFormat.h"
#include "runtime/ClassInfo.h"
#include "runtime/Value.h"

namespace finch::system::debug {

runtime::Ref<heron::text::TextField> DebuggerUtil::createTextField(double x, double y, uint32_t color, double size) {
    return initTextField(runtime::make<heron::text::TextField>(), x, y, color, size);
}

runtime::Ref<heron::text::TextField> DebuggerUtil::initTextField(const runtime::Ref<heron::text::TextField>& textField,
                                                                 double x, double y, uint32_t color, double size) {
    if (!textField) return textField;
    textField->set_x(x);
    textField->set_y(y);
    textField->set_multiline(false);
    textField->set_wordWrap(false);
    textField->set_embedFonts(true);
    textField->set_selectable(false);
    textField->set_defaultTextFormat(runtime::make<heron::text::TextFormat>(
        FinAssets::FONT_DEBUGGER, runtime::toInt32(size), static_cast<int32_t>(color & 0xFFFFFFu)));
    textField->set_alpha(static_cast<double>((color >> 24) & 0xFFu) / 255);
    // The width follows the text, the left edge stays.
    textField->set_autoSize(1);
    return textField;
}

}  // namespace finch::system::debug

RUNTIME_REGISTER_CLASS(finch::system::debug::DebuggerUtil, "finch.system.debug.DebuggerUtil", runtime::Object) {
    using finch::system::debug::DebuggerUtil;
    using runtime::Args;
    using runtime::Value;
    c.staticMethod("createTextField", 4, [](Args a) {
        return Value(DebuggerUtil::createTextField(runtime::argOr(a, 0, 0.0), runtime::argOr(a, 1, 0.0),
                                                   static_cast<uint32_t>(runtime::argOr(a, 2, Value(-1)).toInt32()),
                                                   runtime::argOr(a, 3, 12.0)));
    });
    c.staticMethod("initTextField", 5, [](Args a) {
        return Value(DebuggerUtil::initTextField(runtime::argOr<runtime::Ref<heron::text::TextField>>(a, 0, nullptr),
                                                 runtime::argOr(a, 1, 0.0), runtime::argOr(a, 2, 0.0),
                                                 static_cast<uint32_t>(runtime::argOr(a, 3, Value(-1)).toInt32()),
                                                 runtime::argOr(a, 4, 12.0)));
    });
    c.staticMethod("fixSize", 1, [](Args a) {
        return Value(DebuggerUtil::fixSize(runtime::argOr<runtime::Ref<heron::display::BitmapData>>(a, 0, nullptr)));
    });
}
