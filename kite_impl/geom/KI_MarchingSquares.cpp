#include "kite_impl/geom/KI_MarchingSquares.h"

#include <bit>
#include <cmath>
#include <limits>

#include "kite/Config.h"
#include "runtime/Exception.h"

namespace kite_impl::geom {

const int32_t KI_MarchingSquares::look_march[16] = {-1, 224, 56, 216, 14, -1, 54, 214,
                                                    131, 99, -1, 91, 141, 109, 181, 85};

namespace {

double sampleOf(const KI_MarchingSquares::Iso& iso, double x, double y) {
    std::optional<double> v = iso(x, y);
    return v ? *v : 0.0;
}

// Start (or next) estimate of regula falsi between a and b.
double falsiEstimate(double a, double b, double va, double vb) {
    if (va == 0) return a;
    if (vb == 0) return b;
    const double eps = kite::Config::epsilon;
    double t;
    if (eps * eps > (va - vb) * (va - vb)) {
        t = 0.5;
    } else {
        t = va / (va - vb);
        if (t < 0) t = 0;
        if (t > 1) t = 1;
    }
    return a + (b - a) * t;
}

template <bool AlongX>
double falsi(double a, double b, double other, double va, double vb, const KI_MarchingSquares::Iso& iso,
             int32_t quality) {
    double est = falsiEstimate(a, b, va, vb);
    while (quality > 0 && a < est && est < b) {
        --quality;
        std::optional<double> r = AlongX ? iso(est, other) : iso(other, est);
        if (!r || *r == 0) break;
        const double v = *r;
        if (v * va < 0) {
            b = est;
            vb = v;
        } else {
            a = est;
            va = v;
        }
        est = falsiEstimate(a, b, va, vb);
    }
    return est;
}

int32_t bitsIn(int32_t key, int32_t mask) { return std::popcount(uint32_t(key & mask)); }

void joinVerts(KI_GeomVert* a, KI_GeomVert* b) {
    a->next = b;
    b->prev = a;
}

}  // namespace

double KI_MarchingSquares::xlerp(double x0, double x1, double y, double value0, double value1, const Iso& iso,
                                 int32_t quality) {
    return falsi<true>(x0, x1, y, value0, value1, iso, quality);
}

double KI_MarchingSquares::ylerp(double y0, double y1, double x, double value0, double value1, const Iso& iso,
                                 int32_t quality) {
    return falsi<false>(y0, y1, x, value0, value1, iso, quality);
}

int32_t KI_MarchingSquares::cellCount(double lo, double hi, double size) {
    if (!(size > 0)) throw runtime::Exception("Marching squares needs a positive cell size");
    const double q = (hi - lo) / size;
    if (!(std::fabs(q) < double(std::numeric_limits<int32_t>::max() - 2)))
        throw runtime::Exception("Marching squares region holds too many cells");
    int32_t n = int32_t(q);
    if (double(n) != q) n += 1;
    return n < 0 ? 0 : n;
}

void KI_MarchingSquares::run(const Iso& iso, double x0, double y0, double x1, double y1, double cellw,
                             double cellh, int32_t quality, bool combine, RingList& output) {
    if (!iso) throw runtime::Exception("Null Function Pointer");
    const int32_t nx = cellCount(x0, x1, cellw);
    const int32_t ny = cellCount(y0, y1, cellh);
    if (int64_t(nx + 1) * int64_t(2 * int64_t(ny) + 1) > int64_t(std::numeric_limits<int32_t>::max()))
        throw runtime::Exception("Marching squares region holds too many cells");
    if (quality < 0) quality = 0;

    if (combine) {
        if (!map)
            map = new util::ZNPArray2_T<KI_MarchPair*>(nx, ny);
        else
            map->resize(nx, ny, nullptr);
    }
    if (!isos) isos = new util::ZNPArray2_Float(nx + 1, ny + 1);
    isos->resize(nx + 1, ny + 1, 0.0);
    for (int32_t j = 0; j <= ny; ++j) {
        const double y = j == 0 ? y0 : j == ny ? y1 : y0 + j * cellh;
        for (int32_t i = 0; i <= nx; ++i) {
            const double x = i == 0 ? x0 : i == nx ? x1 : x0 + i * cellw;
            isos->set(i, j, sampleOf(iso, x, y));
        }
    }
    if (!ints) ints = new util::ZNPArray2_T<KI_GeomVert*>(nx + 1, 2 * ny + 1);
    ints->resize(nx + 1, 2 * ny + 1, nullptr);

    if (combine) spans = KI_MarchSpan::take();

    for (int32_t y = 0; y < ny; ++y) {
        const double cy0 = y == 0 ? y0 : y0 + y * cellh;
        const double cy1 = y == ny - 1 ? y1 : y0 + (y + 1) * cellh;
        KI_MarchPair* prev = nullptr;
        for (int32_t x = 0; x < nx; ++x) {
            const double cx0 = x == 0 ? x0 : x0 + x * cellw;
            const double cx1 = x == nx - 1 ? x1 : x0 + (x + 1) * cellw;
            KI_MarchPair* pair = marchSquare(iso, cx0, cy0, cx1, cy1, x, y, x == 0 || !combine, y == 0 || !combine,
                                             x == nx - 1 || !combine, y == ny - 1 || !combine, quality);
            if (!pair) {
                prev = nullptr;
                continue;
            }
            if (!combine) {
                KI_MarchingSquares::output(output, pair->p1);
                if (pair->p2) KI_MarchingSquares::output(output, pair->p2);
                KI_MarchPair::release(pair);
                continue;
            }
            // Row step.
            const bool twoBottom = pair->p2 && pair->okey2 != 14;
            KI_GeomVert* q = twoBottom ? pair->p2 : pair->p1;
            const int32_t m = twoBottom ? pair->okey2 : pair->okey1;
            pair->pd = q->prev;
            if (m & 128) pair->pd = pair->pd->prev;
            map->set(x, y, pair);
            if (prev && bitsIn(pair->key1, 1 | 64 | 128) >= 2) {
                combLR(prev, pair);
                pair->span1 = prev->spanr;
            } else {
                pair->span1 = newSpan();
            }
            if (pair->p2) {
                pair->span2 = newSpan();
                pair->spanr = pair->span2;
            } else {
                pair->spanr = pair->span1;
            }
            prev = bitsIn(pair->keyr, 4 | 8 | 16) >= 2 ? pair : nullptr;
        }
    }

    if (combine) {
        // Column pass.
        for (int32_t y = 1; y < ny; ++y) {
            KI_MarchSpan* last = nullptr;
            for (int32_t x = 0; x < nx; ++x) {
                KI_MarchPair* b = map->get(x, y);
                KI_MarchPair* a = map->get(x, y - 1);
                const bool bTopIs2 = b && b->p2 && b->okey2 == 14;
                const int32_t bm = b ? (bTopIs2 ? b->okey2 : b->okey1) : 0;
                const bool aBottomIs2 = a && a->p2 && a->okey2 == 56;
                const int32_t am = a ? (aBottomIs2 ? a->okey2 : a->okey1) : 0;
                if (!b || bitsIn(bm, 1 | 2 | 4) < 2 || !a || bitsIn(am, 16 | 32 | 64) < 2 || !a->pd) {
                    last = nullptr;
                    continue;
                }
                KI_MarchSpan* sa = aBottomIs2 ? a->span2 : a->span1;
                KI_MarchSpan* sb = bTopIs2 ? b->span2 : b->span1;
                KI_MarchSpan* ra = KI_MarchSpan::find(sa);
                KI_MarchSpan* rb = KI_MarchSpan::find(sb);
                if (ra != rb) {
                    if (ra->rank < rb->rank) {
                        ra->parent = rb;
                    } else {
                        rb->parent = ra;
                        if (ra->rank == rb->rank) ra->rank += 1;
                    }
                    // Cells merged along the row above share one bottom side; where the iso is
                    // exactly 0 at a corner the cell below may span only part of it. What is left
                    // of that side for the cells to the right starts at `rest`, or nothing is.
                    KI_GeomVert* const sharedEnd = a->pd;
                    KI_GeomVert* const rest = combUD(a, b);
                    for (int32_t x2 = x + 1; x2 < nx; ++x2) {
                        KI_MarchPair* right = map->get(x2, y - 1);
                        if (right && right->pd == sharedEnd) right->pd = rest;
                    }
                } else if (last != sb) {
                    combUD_virtual(a, b);
                }
                last = (bm & 4) ? sb : nullptr;
            }
        }
        // Output pass: each merged ring once, through the first pair of its set.
        for (int32_t y = 0; y < ny; ++y) {
            for (int32_t x = 0; x < nx; ++x) {
                KI_MarchPair* pair = map->get(x, y);
                if (!pair) continue;
                KI_MarchSpan* r1 = KI_MarchSpan::find(pair->span1);
                if (!r1->out) {
                    r1->out = true;
                    KI_MarchingSquares::output(output, pair->p1);
                }
                if (pair->p2) {
                    KI_MarchSpan* r2 = KI_MarchSpan::find(pair->span2);
                    if (!r2->out) {
                        r2->out = true;
                        KI_MarchingSquares::output(output, pair->p2);
                    }
                }
                KI_MarchPair::release(pair);
                map->set(x, y, nullptr);
            }
        }
        while (spans) {
            KI_MarchSpan* s = spans;
            spans = s->next;
            s->parent = s;
            s->next = KI_MarchSpan::ki_pool;
            KI_MarchSpan::ki_pool = s;
        }
    }

    for (KI_GeomVert* v : dropped) KI_GeomVert::free(v);
    dropped.clear();
}

KI_MarchSpan* KI_MarchingSquares::newSpan() {
    KI_MarchSpan* s = KI_MarchSpan::take();
    s->next = spans;
    spans = s;
    return s;
}

KI_GeomVert* KI_MarchingSquares::build(const Iso& iso, int32_t mask, int32_t& key, double x0, double y0,
                                       double x1, double y1, int32_t x, int32_t y, double s00, double s10,
                                       double s11, double s01, bool fl, bool ft, bool fr, bool fb,
                                       int32_t quality) {
    key = mask;
    KI_GeomVert* ring = nullptr;
    KI_GeomVert* first = nullptr;
    auto crossing = [&](int32_t col, int32_t row, bool alongX, double a, double b, double other, double va,
                        double vb) -> KI_GeomVert* {
        KI_GeomVert* cached = ints->get(col, row);
        if (cached) return KI_GeomVert::get(cached->x, cached->y);
        const double t = alongX ? xlerp(a, b, other, va, vb, iso, quality) : ylerp(a, b, other, va, vb, iso, quality);
        KI_GeomVert* v = alongX ? KI_GeomVert::get(t, other) : KI_GeomVert::get(other, t);
        ints->set(col, row, v);
        return v;
    };
    for (int32_t pos = 0; pos < 8; ++pos) {
        if (!(mask & (1 << pos))) continue;
        KI_GeomVert* v = nullptr;
        switch (pos) {
            case 0:
                v = KI_GeomVert::get(x0, y0);
                v->forced = fl || ft;
                break;
            case 1:
                v = crossing(x, 2 * y, true, x0, x1, y0, s00, s10);
                v->forced = ft;
                if ((v->x == x0 && (key & 1)) || (v->x == x1 && (key & 4))) key &= ~2;
                break;
            case 2:
                v = KI_GeomVert::get(x1, y0);
                v->forced = ft || fr;
                break;
            case 3:
                v = crossing(x + 1, 2 * y + 1, false, y0, y1, x1, s10, s11);
                v->forced = fr;
                if ((v->y == y0 && (key & 4)) || (v->y == y1 && (key & 16))) key &= ~8;
                break;
            case 4:
                v = KI_GeomVert::get(x1, y1);
                v->forced = fr || fb;
                break;
            case 5:
                v = crossing(x, 2 * y + 2, true, x0, x1, y1, s01, s11);
                v->forced = fb;
                if ((v->x == x0 && (key & 64)) || (v->x == x1 && (key & 16))) key &= ~32;
                break;
            case 6:
                v = KI_GeomVert::get(x0, y1);
                v->forced = fl || fb;
                break;
            default:
                v = crossing(x, 2 * y + 1, false, y0, y1, x0, s00, s01);
                v->forced = fl;
                if ((v->y == y0 && (key & 1)) || (v->y == y1 && (key & 64))) key &= ~128;
                break;
        }
        KI_GeomVert::append(ring, v);
        if (!first) first = v;
    }
    return first;
}

KI_MarchPair* KI_MarchingSquares::marchSquare(const Iso& iso, double x0, double y0, double x1, double y1,
                                              int32_t x, int32_t y, bool forceLeft, bool forceTop,
                                              bool forceRight, bool forceBottom, int32_t quality) {
    const double s00 = isos->get(x, y);
    const double s10 = isos->get(x + 1, y);
    const double s11 = isos->get(x + 1, y + 1);
    const double s01 = isos->get(x, y + 1);
    const int32_t kase = (s00 < 0 ? 8 : 0) | (s10 < 0 ? 4 : 0) | (s11 < 0 ? 2 : 0) | (s01 < 0 ? 1 : 0);
    if (kase == 0) return nullptr;
    KI_MarchPair* pair = KI_MarchPair::take();
    auto make = [&](int32_t mask, int32_t& key) {
        return build(iso, mask, key, x0, y0, x1, y1, x, y, s00, s10, s11, s01, forceLeft, forceTop, forceRight,
                     forceBottom, quality);
    };
    auto tooSmall = [](int32_t key) { return std::popcount(uint32_t(key)) < 3; };
    // A dropped pair carries nothing anyone refers to, so it can go straight back.
    auto finish = [&]() -> KI_MarchPair* {
        if (tooSmall(pair->key1)) {
            drop(pair->p1);
            pair->key1 = 0;
            pair->p1 = nullptr;
            KI_MarchPair::release(pair);
            return nullptr;
        }
        pair->pr = pair->p1;
        pair->okeyr = pair->okey1;
        pair->keyr = pair->key1;
        return pair;
    };
    if (kase != 5 && kase != 10) {
        pair->okey1 = look_march[kase];
        pair->p1 = make(pair->okey1, pair->key1);
        return finish();
    }
    std::optional<double> c = iso((x0 + x1) * 0.5, (y0 + y1) * 0.5);
    if (c && *c < 0) {
        pair->okey1 = kase == 5 ? 238 : 187;
        pair->p1 = make(pair->okey1, pair->key1);
        return finish();
    }
    const int32_t firstMask = kase == 5 ? 224 : 131;
    const int32_t secondMask = kase == 5 ? 14 : 56;
    pair->okey1 = firstMask;
    pair->p1 = make(firstMask, pair->key1);
    if (tooSmall(pair->key1)) {
        drop(pair->p1);
        pair->key1 = 0;
        pair->p1 = nullptr;
        pair->okey1 = secondMask;
        pair->p1 = make(secondMask, pair->key1);
        return finish();
    }
    pair->okey2 = secondMask;
    pair->p2 = make(secondMask, pair->key2);
    if (tooSmall(pair->key2)) {
        drop(pair->p2);
        pair->key2 = 0;
        pair->p2 = nullptr;
    }
    if (pair->key2 == 0) {
        pair->pr = pair->p1;
        pair->okeyr = pair->okey1;
        pair->keyr = pair->key1;
    } else {
        pair->pr = pair->p2;
        pair->okeyr = pair->okey2;
        pair->keyr = pair->key2;
    }
    return pair;
}

void KI_MarchingSquares::drop(KI_GeomVert* ring) {
    while (ring) {
        KI_GeomVert* v = ring;
        KI_GeomVert::unlink(ring, v);
        dropped.push_back(v);
    }
}

void KI_MarchingSquares::output(RingList& list, KI_GeomVert* ring) {
    if (ring && ring != ring->next && ring->next != ring->prev) {
        const double a = KI_GeomVert::signedArea(ring);
        const double eps = kite::Config::epsilon;
        if (a * a >= eps * eps) {
            list.add(ring);
            return;
        }
    }
    drop(ring);
}

void KI_MarchingSquares::combLR(KI_MarchPair* a, KI_MarchPair* b) {
    KI_GeomVert* s = a->pr;
    const int32_t k = a->okeyr & 7;
    if (k != 0) {
        s = s->next;
        if (k == 3) s = s->next;
    }
    KI_GeomVert* h = b->p1;
    KI_GeomVert* t = (b->okey1 & 1) ? h : h->prev;
    KI_GeomVert* c = s->next;
    KI_GeomVert* d = t->prev;
    if (a->keyr & 4) {
        KI_GeomVert* sp = s->prev;
        if (b->pr == b->p1) b->pr = sp;
        b->p1 = sp;
        joinVerts(sp, t->next);
        KI_GeomVert::free(s);
    } else {
        joinVerts(s, t->next);
    }
    KI_GeomVert::free(t);
    if (a->keyr & 16) {
        b->pd = c->next;
        joinVerts(d->prev, c->next);
        KI_GeomVert::free(c);
    } else {
        joinVerts(d->prev, c);
    }
    KI_GeomVert::free(d);
}

namespace {
KI_GeomVert* topPolygonHead(KI_MarchPair* b) { return (b->p2 && b->okey2 == 14) ? b->p2 : b->p1; }
}  // namespace

KI_GeomVert* KI_MarchingSquares::combUD(KI_MarchPair* a, KI_MarchPair* b) {
    KI_GeomVert* r = topPolygonHead(b);
    KI_GeomVert* s = r->next;
    KI_GeomVert* e = a->pd;
    KI_GeomVert* f = e->prev;
    auto same = [](const KI_GeomVert* p, const KI_GeomVert* q) { return p->x == q->x && p->y == q->y; };
    // The two sides normally meet end to end. Where one is longer (a merge of the row above that
    // the row below could not follow), its end is a corner of the merged ring and stays.
    const bool leftMeets = same(r, e);
    const bool rightMeets = same(s, f);
    if (leftMeets) {
        joinVerts(r, e->next);
    } else {
        joinVerts(r, e);
    }
    if (rightMeets) {
        joinVerts(f->prev, s);
        if (a->p1 == f) a->p1 = s;
        KI_GeomVert::free(f);
    } else {
        joinVerts(f, s);
    }
    if (leftMeets) KI_GeomVert::free(e);
    return leftMeets && !rightMeets ? s : nullptr;
}

void KI_MarchingSquares::combUD_virtual(KI_MarchPair* a, KI_MarchPair* b) {
    KI_GeomVert* r = topPolygonHead(b);
    KI_GeomVert* e = a->pd;
    r->next->forced = true;
    e->prev->forced = true;
    r->forced = true;
    e->forced = true;
}

}  // namespace kite_impl::geom
