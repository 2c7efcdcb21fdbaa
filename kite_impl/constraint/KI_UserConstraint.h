// Solver record of a user-defined constraint of `dim` dimensions: runs the sequential-impulse
// protocol on vectors and asks the public object's hooks for everything the constraint means
// (errors, effective mass, clamping, the impulse each body takes). The dim x dim effective-mass
// system is solved by a Cholesky factor of the packed symmetric matrix the hooks supply.
#pragma once

#include <vector>

#include "kite_impl/constraint/KI_Constraint.h"

namespace kite::constraint {
class UserConstraint;
}
namespace kite::geom {
class Vec3;
}

namespace kite_impl::constraint {

struct KI_UserBody {
    // How many times the constraint registered the body.
    int32_t cnt = 0;
    phys::KI_Body* body = nullptr;
};

struct KI_UserConstraint : KI_Constraint {
    kite::constraint::UserConstraint* outer_zn = nullptr;
    std::vector<KI_UserBody> bodies;
    int32_t dim = 0;
    std::vector<double> jAcc;
    std::vector<double> bias;
    bool stepped = false;
    std::vector<double> L;
    std::vector<double> y;
    double soft = 0.0;
    double gamma = 0.0;
    bool velonly = false;
    double jMax = 0.0;
    std::vector<double> Keff;
    runtime::Ref<kite::geom::Vec3> vec3;
    std::vector<double> J;
    std::vector<double> jOld;

    KI_UserConstraint(int32_t dim, bool velonly);
    ~KI_UserConstraint() override;

    [[nodiscard]] double lsq(const std::vector<double>& v) const;
    void _clamp(std::vector<double>& v, double max) const;
    std::vector<double>& solve(const std::vector<double>& m);
    void transform(const std::vector<double>& L, std::vector<double>& x);

    // One more use of nb and one less of old (either may be null).
    void registerBody_(phys::KI_Body* old, phys::KI_Body* nb);

    void activeBodies() override;
    void inactiveBodies() override;
    void clearcache() override;
    void wake_connected() override;
    void forest() override;
    [[nodiscard]] bool pair_exists(int32_t id, int32_t di) const override;
    void broken() override;
    void warmStart() override;
    bool preStep(double dt) override;
    bool applyImpulseVel() override;
    bool applyImpulsePos() override;

private:
    // Reads the impulse hook's output for one body, refusing values that would poison it.
    void impulseFor_(std::vector<double>& imp, phys::KI_Body* b, double& x, double& y, double& z);
    void requireFinite_(const std::vector<double>& v, const char* what) const;
};

}  // namespace kite_impl::constraint
