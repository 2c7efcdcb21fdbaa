// The system clipboard's text.
#include <SDL.h>

#include <string>

#include "native/app/Sdl.h"
#include "runtime/NativeEntry.h"

namespace native::clipboard {

namespace {
namespace clipboard_detail {

runtime::Value clipboardGetText() {
    app::ensureSdl();
    if (!SDL_HasClipboardText()) return {};
    char* text = SDL_GetClipboardText();
    if (!text) return {};
    std::string value(text);
    SDL_free(text);
    return runtime::Value(value);
}

void clipboardSetText(const std::string& text) {
    app::ensureSdl();
    SDL_SetClipboardText(text.c_str());
}

NATIVE_ENTRY(wren_clipboard_get_text, clipboardGetText);
NATIVE_ENTRY(wren_clipboard_set_text, clipboardSetText);

}  // namespace clipboard_detail
}  // namespace

}  // namespace native::clipboard
