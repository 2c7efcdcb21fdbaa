#include "kite_impl/constraint/KI_UserConstraint.h"

#include <cmath>
#include <string>

#include "kite/Config.h"
#include "kite/constraint/UserConstraint.h"
#include "kite/geom/Vec3.h"
#include "kite_impl/phys/KI_Body.h"
#include "kite_impl/space/KI_Space.h"
#include "runtime/Exception.h"

namespace kite_impl::constraint {

using phys::KI_Body;

namespace {

// Arrays read beyond their length read 0.
double userAt(const std::vector<double>& v, size_t i) { return i < v.size() ? v[i] : 0.0; }

// A hook may have shrunk one of the record's vectors; it grows back with zeros.
void userFit(std::vector<double>& v, int32_t dim) {
    if (v.size() < static_cast<size_t>(dim)) v.resize(static_cast<size_t>(dim), 0.0);
}

}  // namespace

KI_UserConstraint::KI_UserConstraint(int32_t dim_, bool velonly_) : dim(dim_ < 0 ? 0 : dim_), velonly(velonly_) {
    const auto n = static_cast<size_t>(dim);
    jAcc.assign(n, 0.0);
    bias.assign(n, 0.0);
    L.assign(n * n, 0.0);
    y.assign(n, 0.0);
    J.assign(n, 0.0);
    jOld.assign(n, 0.0);
    // Sized for the packed triangle so a hook can write it in place; all zero acts as empty.
    Keff.assign(n * (n + 1) / 2, 0.0);
    vec3 = kite::geom::Vec3::get(0, 0, 0);
}

KI_UserConstraint::~KI_UserConstraint() = default;

double KI_UserConstraint::lsq(const std::vector<double>& v) const {
    double s = 0;
    for (int32_t i = 0; i < dim; ++i) s += userAt(v, static_cast<size_t>(i)) * userAt(v, static_cast<size_t>(i));
    return s;
}

void KI_UserConstraint::_clamp(std::vector<double>& v, double max) const {
    const double l = lsq(v);
    if (!(l > max * max)) return;
    const double f = max / std::sqrt(l);
    for (int32_t i = 0; i < dim && static_cast<size_t>(i) < v.size(); ++i) v[static_cast<size_t>(i)] *= f;
}

// A pivot may come out a rounding error below zero for a singular matrix: that column is then
// singular (no impulse along it). A clearly negative pivot, or NaN, means the hooks gave no
// usable effective mass; it is refused before anything reaches the bodies.
std::vector<double>& KI_UserConstraint::solve(const std::vector<double>& m) {
    const auto n = static_cast<size_t>(dim);
    size_t ind = 0;
    for (size_t j = 0; j < n; ++j) {
        const double mjj = userAt(m, ind);
        double d2 = mjj;
        for (size_t k = 0; k < j; ++k) d2 -= L[j * n + k] * L[j * n + k];
        if (std::isnan(d2) || d2 < -1e-9 * std::fabs(mjj))
            throw runtime::Exception("UserConstraint: __eff_mass gave an effective mass that is not positive "
                                     "semi-definite (column " + std::to_string(j) + ")");
        const double d = d2 > 0 ? std::sqrt(d2) : 0.0;
        ++ind;
        L[j * n + j] = d;
        for (size_t i = j + 1; i < n; ++i) {
            if (d != 0) {
                double v = userAt(m, ind);
                for (size_t k = 0; k < j; ++k) v -= L[i * n + k] * L[j * n + k];
                L[i * n + j] = v / d;
            } else {
                L[i * n + j] = 0;
            }
            ++ind;
        }
    }
    return L;
}

void KI_UserConstraint::transform(const std::vector<double>& Lf, std::vector<double>& x) {
    const auto n = static_cast<size_t>(dim);
    for (size_t i = 0; i < n; ++i) {
        const double lii = userAt(Lf, i * n + i);
        if (lii == 0) {
            y[i] = 0;
            continue;
        }
        double v = userAt(x, i);
        for (size_t k = 0; k < i; ++k) v -= userAt(Lf, i * n + k) * y[k];
        y[i] = v / lii;
    }
    if (x.size() < n) x.resize(n, 0.0);
    for (size_t i = n; i-- > 0;) {
        const double lii = userAt(Lf, i * n + i);
        if (lii == 0) {
            x[i] = 0;
            continue;
        }
        double v = y[i];
        for (size_t l = i + 1; l < n; ++l) v -= userAt(Lf, l * n + i) * x[l];
        x[i] = v / lii;
    }
}

void KI_UserConstraint::requireFinite_(const std::vector<double>& v, const char* what) const {
    for (int32_t i = 0; i < dim; ++i)
        if (!std::isfinite(userAt(v, static_cast<size_t>(i))))
            throw runtime::Exception(std::string("UserConstraint: ") + what + " is not a finite number (index " +
                                     std::to_string(i) + ")");
}

void KI_UserConstraint::registerBody_(KI_Body* old, KI_Body* nb) {
    if (space && space->midstep)
        throw runtime::Exception("UserConstraint: bodies cannot be changed during a space step");
    if (old == nb) return;
    if (old) {
        for (auto it = bodies.begin(); it != bodies.end(); ++it) {
            if (it->body != old) continue;
            if (--it->cnt == 0) {
                bodies.erase(it);
                if (space) {
                    old->constraints.remove(this);
                    if (active) wakeBody_(old);
                }
            }
            break;
        }
    }
    if (nb) {
        bool found = false;
        for (auto& u : bodies)
            if (u.body == nb) {
                ++u.cnt;
                found = true;
                break;
            }
        if (!found) {
            bodies.push_back({1, nb});
            if (space) nb->constraints.add(this);
        }
    }
    wake();
}

void KI_UserConstraint::activeBodies() {
    for (auto& u : bodies) addToBody_(u.body);
}

void KI_UserConstraint::inactiveBodies() {
    for (auto& u : bodies) removeFromBody_(u.body);
}

void KI_UserConstraint::clearcache() {
    for (auto& v : jAcc) v = 0;
    pre_dt = -1;
}

void KI_UserConstraint::wake_connected() {
    for (auto& u : bodies) wakeBody_(u.body);
}

void KI_UserConstraint::forest() {
    for (auto& u : bodies) joinBody_(u.body);
}

bool KI_UserConstraint::pair_exists(int32_t id, int32_t di) const {
    for (size_t i = 0; i < bodies.size(); ++i)
        for (size_t j = i + 1; j < bodies.size(); ++j) {
            const int32_t a = bodies[i].body->id, b = bodies[j].body->id;
            if ((a == id && b == di) || (a == di && b == id)) return true;
        }
    return false;
}

void KI_UserConstraint::broken() { outer_zn->__broken(); }

void KI_UserConstraint::impulseFor_(std::vector<double>& imp, KI_Body* b, double& x, double& yv, double& z) {
    outer_zn->__impulse(imp, b->outer, vec3.get());
    x = vec3->get_x();
    yv = vec3->get_y();
    z = vec3->get_z();
    if (!std::isfinite(x) || !std::isfinite(yv) || !std::isfinite(z))
        throw runtime::Exception("UserConstraint: __impulse gave an impulse that is not a finite number");
}

bool KI_UserConstraint::preStep(double dt) {
    outer_zn->__validate();
    const double dtratio = rescale_(dt);
    stepped = true;
    outer_zn->__prepare();
    outer_zn->__eff_mass(Keff);
    (void)solve(Keff);
    if (stiff || velonly) {
        for (auto& v : bias) v = 0;
        gamma = 0;
        soft = 1;
    } else {
        const Soft s = softCoefficients_(dt);
        soft = 1 / (s.gammaRaw + 1);
        gamma = s.gammaRaw * soft;
        outer_zn->__position(bias);
        userFit(bias, dim);
        requireFinite_(bias, "__position");
        if (breakUnderError && lsq(bias) > maxError * maxError) return true;
        for (int32_t i = 0; i < dim; ++i) bias[static_cast<size_t>(i)] = -bias[static_cast<size_t>(i)] * s.biasCoef;
        _clamp(bias, maxError);
    }
    for (auto& v : jAcc) v *= dtratio;
    jMax = maxForce * dt;
    return false;
}

void KI_UserConstraint::warmStart() {
    for (auto& u : bodies) {
        KI_Body* b = u.body;
        double x, yv, z;
        impulseFor_(jAcc, b, x, yv, z);
        b->velx += b->imass * x;
        b->vely += b->imass * yv;
        b->angvel += b->iinertia * z;
    }
}

bool KI_UserConstraint::applyImpulseVel() {
    const auto n = static_cast<size_t>(dim);
    outer_zn->__velocity(J);
    userFit(J, dim);
    requireFinite_(J, "__velocity");
    for (size_t i = 0; i < n; ++i) J[i] = bias[i] - J[i];
    transform(L, J);
    for (size_t i = 0; i < n; ++i) {
        jOld[i] = jAcc[i];
        J[i] = J[i] * soft - jAcc[i] * gamma;
        jAcc[i] = jOld[i] + J[i];
    }
    outer_zn->__clamp(jAcc);
    userFit(jAcc, dim);
    for (size_t i = 0; i < n; ++i) {
        if (std::isfinite(userAt(jAcc, i))) continue;
        jAcc = jOld;
        throw runtime::Exception("UserConstraint: the accumulated impulse is not a finite number (index " +
                                 std::to_string(i) + ")");
    }
    if ((breakUnderForce || !stiff) && lsq(jAcc) > jMax * jMax) {
        if (breakUnderForce) return true;
        _clamp(jAcc, jMax);
    }
    for (size_t i = 0; i < n; ++i) J[i] = jAcc[i] - jOld[i];
    for (auto& u : bodies) {
        KI_Body* b = u.body;
        double x, yv, z;
        impulseFor_(J, b, x, yv, z);
        b->velx += b->imass * x;
        b->vely += b->imass * yv;
        b->angvel += b->iinertia * z;
    }
    return false;
}

bool KI_UserConstraint::applyImpulsePos() {
    if (velonly) return false;
    const auto n = static_cast<size_t>(dim);
    outer_zn->__prepare();
    outer_zn->__position(J);
    userFit(J, dim);
    requireFinite_(J, "__position");
    const double e2 = lsq(J);
    if (breakUnderError && e2 > maxError * maxError) return true;
    const double slop = kite::Config::constraintLinearSlop;
    if (e2 < slop * slop) return false;
    for (size_t i = 0; i < n; ++i) J[i] = -J[i];
    outer_zn->__eff_mass(Keff);
    (void)solve(Keff);
    transform(L, J);
    outer_zn->__clamp(J);
    userFit(J, dim);
    requireFinite_(J, "the position impulse");
    for (auto& u : bodies) {
        KI_Body* b = u.body;
        double x, yv, z;
        impulseFor_(J, b, x, yv, z);
        b->posx += b->imass * x;
        b->posy += b->imass * yv;
        rotateBody_(b, z * b->iinertia);
    }
    return false;
}

}  // namespace kite_impl::constraint
