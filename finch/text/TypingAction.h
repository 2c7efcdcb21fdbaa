// What the input text manager asks of the focused input text: insert text, move the caret (with
// the Shift state, which extends the selection) or run an editing command. The manager makes
// these from key presses and typed text; the input text carries them out.
#pragma once

#include <string>

#include "runtime/Enum.h"

namespace finch::text {

enum class TypingActionIndex : int32_t { ADD_TEXT, MOVE_CURSOR, COMMAND };
enum class TypingCommandIndex : int32_t { NEW_LINE, DELETE_LEFT, DELETE_RIGHT, COPY, CUT, PASTE, SELECT_ALL };
enum class MoveCursorActionIndex : int32_t { LEFT, RIGHT, UP, DOWN, TOP, BOTTOM, LINE_LEFT, LINE_RIGHT, WORD_LEFT, WORD_RIGHT };

[[nodiscard]] const runtime::EnumInfo& typingActionEnum();
[[nodiscard]] const runtime::EnumInfo& typingCommandEnum();
[[nodiscard]] const runtime::EnumInfo& moveCursorActionEnum();

using TypingAction = runtime::EnumRef<&typingActionEnum>;
using TypingCommand = runtime::EnumRef<&typingCommandEnum>;
using MoveCursorAction = runtime::EnumRef<&moveCursorActionEnum>;

[[nodiscard]] TypingAction typingActionADD_TEXT(const std::string& text);
[[nodiscard]] TypingAction typingActionMOVE_CURSOR(const MoveCursorAction& move, bool shift);
[[nodiscard]] TypingAction typingActionCOMMAND(const TypingCommand& command);
// The shared values of the nullary commands and moves.
[[nodiscard]] TypingCommand typingCommand(TypingCommandIndex index);
[[nodiscard]] MoveCursorAction moveCursorAction(MoveCursorActionIndex index);

template <class Index>
[[nodiscard]] bool isEnumValue(const runtime::Ref<runtime::EnumValue>& value, const runtime::EnumInfo& type, Index index) {
    return value && value->type == &type && value->index == static_cast<int32_t>(index);
}

}  // namespace finch::text
