#include "finch/text/TypingAction.h"

namespace finch::text {

RUNTIME_REGISTER_ENUM(typingActionEnum, "finch.text.TypingAction", {{"ADD_TEXT", 1}, {"MOVE_CURSOR", 2}, {"COMMAND", 1}});
RUNTIME_REGISTER_ENUM(typingCommandEnum, "finch.text.TypingCommand",
                      {{"NEW_LINE", 0}, {"DELETE_LEFT", 0}, {"DELETE_RIGHT", 0}, {"COPY", 0}, {"CUT", 0}, {"PASTE", 0},
                       {"SELECT_ALL", 0}});
RUNTIME_REGISTER_ENUM(moveCursorActionEnum, "finch.text.MoveCursorAction",
                      {{"LEFT", 0}, {"RIGHT", 0}, {"UP", 0}, {"DOWN", 0}, {"TOP", 0}, {"BOTTOM", 0}, {"LINE_LEFT", 0},
                       {"LINE_RIGHT", 0}, {"WORD_LEFT", 0}, {"WORD_RIGHT", 0}});

namespace {

TypingAction makeAction(TypingActionIndex index, std::initializer_list<runtime::Value> args) {
    const std::vector<runtime::Value> values(args);
    return typingActionEnum().createByIndex(static_cast<int32_t>(index), values).as<runtime::EnumValue>();
}

}  // namespace

TypingAction typingActionADD_TEXT(const std::string& text) {
    return makeAction(TypingActionIndex::ADD_TEXT, {runtime::Value(text)});
}

TypingAction typingActionMOVE_CURSOR(const MoveCursorAction& move, bool shift) {
    return makeAction(TypingActionIndex::MOVE_CURSOR, {runtime::Value(move), runtime::Value(shift)});
}

TypingAction typingActionCOMMAND(const TypingCommand& command) {
    return makeAction(TypingActionIndex::COMMAND, {runtime::Value(command)});
}

TypingCommand typingCommand(TypingCommandIndex index) {
    return typingCommandEnum().singleton(static_cast<int32_t>(index));
}

MoveCursorAction moveCursorAction(MoveCursorActionIndex index) {
    return moveCursorActionEnum().singleton(static_cast<int32_t>(index));
}

}  // namespace finch::text
