// Queries of the key-modifier bit set that travels with every key event; each tests the pair of
// bits of its left and right key.
#pragma once

#include <cstdint>

namespace wren::ui::_KeyModifier {

struct KeyModifier_Impl_ {
    static constexpr int32_t LEFT_SHIFT = 0x0001;
    static constexpr int32_t RIGHT_SHIFT = 0x0002;
    static constexpr int32_t LEFT_CTRL = 0x0040;
    static constexpr int32_t RIGHT_CTRL = 0x0080;
    static constexpr int32_t LEFT_ALT = 0x0100;
    static constexpr int32_t RIGHT_ALT = 0x0200;
    static constexpr int32_t LEFT_META = 0x0400;
    static constexpr int32_t RIGHT_META = 0x0800;

    [[nodiscard]] static constexpr bool get_shiftKey(int32_t m) { return (m & (LEFT_SHIFT | RIGHT_SHIFT)) != 0; }
    [[nodiscard]] static constexpr bool get_ctrlKey(int32_t m) { return (m & (LEFT_CTRL | RIGHT_CTRL)) != 0; }
    [[nodiscard]] static constexpr bool get_altKey(int32_t m) { return (m & (LEFT_ALT | RIGHT_ALT)) != 0; }
    [[nodiscard]] static constexpr bool get_metaKey(int32_t m) { return (m & (LEFT_META | RIGHT_META)) != 0; }
};

}  // namespace wren::ui::_KeyModifier
