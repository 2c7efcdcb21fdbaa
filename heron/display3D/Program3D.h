// A linked GPU program of the 3D context. The display layer builds its programs from GLSL
// sources; the uniforms and attributes are then set by the shaders that own the program.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "heron/display/_internal/SamplerState.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"
#include "runtime/Weak.h"
#include "wren/graphics/opengl/GLObject.h"

namespace heron::display3D {

class Context3D;

class Program3D : public runtime::Object {
public:
    using Handle = runtime::Ref<wren::graphics::opengl::GLObject>;

    // Format 0 shader bytecode, 1 GLSL.
    Program3D(Context3D* context, int32_t format);
    ~Program3D() override;

    void dispose();
    // Compiles both stages and links them; throws with the driver's log when either fails.
    void uploadSources(const std::string& vertexSource, const std::string& fragmentSource);
    // The same, with the given attributes bound to the given locations before the link, so that
    // this program reads its vertex arrays where another program with those attributes does.
    void uploadSourcesAt_(const std::string& vertexSource, const std::string& fragmentSource,
                          const std::vector<std::pair<std::string, int32_t>>& attributeLocations);

    // Uploads pending constants. GLSL programs take their uniforms from the owning shader at
    // bind time, so only constants recorded through `setConstant_` are pending here.
    void __flush();
    [[nodiscard]] int32_t getUniformLocation_(const std::string& name) const;
    [[nodiscard]] int32_t getAttributeLocation_(const std::string& name) const;
    // Records a float4 uniform value to send at the next flush.
    void setConstant_(int32_t location, double x, double y, double z, double w);
    void use_();
    // Whether `values` differ from what was last sent to the uniform at `location` through
    // `noteUniform_`; the values are noted as sent. A location the cache does not track always
    // counts as changed.
    [[nodiscard]] bool noteUniform_(int32_t location, const double* values, int32_t count);

    // Weak: bitmap data may keep this after its context is gone.
    runtime::Weak<Context3D> __context;
    int32_t format_ = 1;
    Handle glProgram_;
    // This program compiled with its colour-transform switch fixed to off, which lets the compiler
    // drop the colour-transform work and its varyings: drawn instead of this one whenever a draw
    // has no colour transform. Its attributes sit at this program's locations. Null where the
    // sources have no such switch or the reduced sources did not build; disposed with this one.
    runtime::Ref<Program3D> noColorTransform_;
    bool noColorTransformTried_ = false;
    // Sampler states the program declares, by slot (null where it declares none).
    std::vector<runtime::Ref<display::_internal::SamplerState>> samplerStates_;

private:
    struct PendingConstant {
        int32_t location;
        float values[4];
    };
    std::vector<PendingConstant> pendingConstants_;
    // GL keeps a program's uniforms across binds; shaders sharing this program send the same
    // values draw after draw, so each location remembers what it holds. Cleared at every link.
    static constexpr int32_t kTrackedUniforms = 32;
    std::vector<std::vector<double>> sentUniforms_;
    std::vector<bool> sentUniformKnown_;
    void forgetUniform_(int32_t location);
};

}  // namespace heron::display3D
