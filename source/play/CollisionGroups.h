// The physics collision groups of a stage, and the masks its shapes and queries use: ground and
// actors collide with everything; the shots' and the computer's ground queries see only ground;
// the explosion's query sees only actors.
#pragma once

#include <cstdint>

namespace play::collision {

inline constexpr int32_t GROUND = 1;
inline constexpr int32_t ACTORS = 2;
inline constexpr int32_t EVERYTHING = GROUND | ACTORS;

}  // namespace play::collision
