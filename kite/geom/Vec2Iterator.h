// Pooled iterator over a kite::geom::Vec2List.
#pragma once

#include "kite/geom/Vec2List.h"
#include "kite/util/TIterator.h"

namespace kite::geom {

using Vec2Iterator = kite::util::TIterator<Vec2ListTraits>;

}  // namespace kite::geom
