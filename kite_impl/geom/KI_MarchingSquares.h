// Traces the region where an iso function is negative over a box into vertex rings: cells from a
// fixed case table, crossings refined by regula falsi and shared between the two cells of an
// edge, and (when combining) neighbouring cell polygons stitched into whole rings.
//
// The runs share static working arrays and pools: one run at a time, and the iso function must
// not start another run.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "kite_impl/geom/KI_GeomVert.h"
#include "kite_impl/geom/KI_MarchPair.h"
#include "kite_impl/util/ZNPArray2_Float.h"
#include "kite_impl/util/ZNPArray2_T.h"
#include "kite_impl/util/ZNPList_T.h"

namespace kite_impl::geom {

struct KI_MarchingSquares {
    // Inside where the value is below 0; no value (null) reads as 0.
    using Iso = std::function<std::optional<double>(double, double)>;
    using RingList = util::ZNPList_T<KI_GeomVert>;

    static inline util::ZNPArray2_Float* isos = nullptr;
    static inline util::ZNPArray2_T<KI_GeomVert*>* ints = nullptr;
    static inline util::ZNPArray2_T<KI_MarchPair*>* map = nullptr;
    static const int32_t look_march[16];

    // Polygonises [x0, x1] x [y0, y1] with cells of cellw x cellh; every ring of positive area
    // goes to the head of output. A cell size that is not a positive number is refused (it would
    // loop without end or size the grid without bound), and so is a grid too large to count; a
    // negative quality counts as 0.
    static void run(const Iso& iso, double x0, double y0, double x1, double y1, double cellw, double cellh,
                    int32_t quality, bool combine, RingList& output);

    static KI_MarchPair* marchSquare(const Iso& iso, double x0, double y0, double x1, double y1, int32_t x,
                                     int32_t y, bool forceLeft, bool forceTop, bool forceRight, bool forceBottom,
                                     int32_t quality);
    static double xlerp(double x0, double x1, double y, double value0, double value1, const Iso& iso,
                        int32_t quality);
    static double ylerp(double y0, double y1, double x, double value0, double value1, const Iso& iso,
                        int32_t quality);
    static void output(RingList& list, KI_GeomVert* ring);
    static void combLR(KI_MarchPair* a, KI_MarchPair* b);
    // Where what is left of a's bottom side now starts, when b met only its left part; else null.
    static KI_GeomVert* combUD(KI_MarchPair* a, KI_MarchPair* b);
    static void combUD_virtual(KI_MarchPair* a, KI_MarchPair* b);

private:
    // Vertices of rings dropped during a run. They may still sit in the crossing cache, which
    // later cells read, so they go back to the pool only when the run ends.
    static inline std::vector<KI_GeomVert*> dropped;
    static inline KI_MarchSpan* spans = nullptr;

    static KI_GeomVert* build(const Iso& iso, int32_t mask, int32_t& key, double x0, double y0, double x1,
                              double y1, int32_t x, int32_t y, double s00, double s10, double s11, double s01,
                              bool fl, bool ft, bool fr, bool fb, int32_t quality);
    static void drop(KI_GeomVert* ring);
    static KI_MarchSpan* newSpan();
    static int32_t cellCount(double lo, double hi, double size);
};

}  // namespace kite_impl::geom
