#include "heron/display3D/Program3D.h"

#include <algorithm>

#include "heron/display3D/Context3D.h"
#include "runtime/Exception.h"

namespace heron::display3D {

Program3D::Program3D(Context3D* context, int32_t format) : __context(context), format_(format) {}

Program3D::~Program3D() {
    if (Context3D* context = __context.get()) context->orphanProgram_(this, std::move(glProgram_));
}

void Program3D::dispose() {
    if (noColorTransform_) noColorTransform_->dispose();
    noColorTransform_ = nullptr;
    noColorTransformTried_ = false;
    sentUniforms_.clear();
    sentUniformKnown_.clear();
    if (glProgram_ && __context && __context->gl) __context->gl->deleteProgram(glProgram_);
    glProgram_ = nullptr;
}

void Program3D::uploadSources(const std::string& vertexSource, const std::string& fragmentSource) {
    uploadSourcesAt_(vertexSource, fragmentSource, {});
}

void Program3D::uploadSourcesAt_(const std::string& vertexSource, const std::string& fragmentSource,
                                 const std::vector<std::pair<std::string, int32_t>>& attributeLocations) {
    auto& gl = *__context->gl;
    auto compile = [&gl](int32_t type, const std::string& source, const char* stage) {
        auto shader = gl.createShader(type);
        gl.shaderSource(shader, source);
        gl.compileShader(shader);
        if (!gl.getShaderParameter(shader, gl.COMPILE_STATUS).toBool()) {
            const std::string log = gl.getShaderInfoLog(shader).value_or("");
            gl.deleteShader(shader);
            throw runtime::Exception(std::string("Error compiling ") + stage + " shader: " + log + "\n" + source);
        }
        return shader;
    };
    auto vertex = compile(gl.VERTEX_SHADER, vertexSource, "vertex");
    Handle fragment;
    try {
        fragment = compile(gl.FRAGMENT_SHADER, fragmentSource, "fragment");
    } catch (const runtime::Exception&) {
        gl.deleteShader(vertex);
        throw;
    }
    dispose();
    glProgram_ = gl.createProgram();
    gl.attachShader(glProgram_, vertex);
    gl.attachShader(glProgram_, fragment);
    for (const auto& [name, location] : attributeLocations) gl.bindAttribLocation(glProgram_, location, name);
    gl.linkProgram(glProgram_);
    // The program keeps the compiled stages; the shader objects are no longer needed.
    gl.deleteShader(vertex);
    gl.deleteShader(fragment);
    if (!gl.getProgramParameter(glProgram_, gl.LINK_STATUS).toBool()) {
        const std::string log = gl.getProgramInfoLog(glProgram_).value_or("");
        dispose();
        throw runtime::Exception("Unable to initialize the shader program: " + log);
    }
}

void Program3D::__flush() {
    if (pendingConstants_.empty() || !__context) return;
    auto& gl = *__context->gl;
    for (const auto& c : pendingConstants_) {
        forgetUniform_(c.location);
        gl.uniform4f(c.location, c.values[0], c.values[1], c.values[2], c.values[3]);
    }
    pendingConstants_.clear();
}

bool Program3D::noteUniform_(int32_t location, const double* values, int32_t count) {
    if (location < 0 || location >= kTrackedUniforms || count < 0) return true;
    const auto k = static_cast<size_t>(location);
    if (sentUniformKnown_.size() <= k) {
        sentUniformKnown_.resize(kTrackedUniforms, false);
        sentUniforms_.resize(kTrackedUniforms);
    }
    std::vector<double>& sent = sentUniforms_[k];
    const auto n = static_cast<size_t>(count);
    if (sentUniformKnown_[k] && sent.size() == n && std::equal(sent.begin(), sent.end(), values)) return false;
    sent.assign(values, values + n);
    sentUniformKnown_[k] = true;
    return true;
}

void Program3D::forgetUniform_(int32_t location) {
    if (location >= 0 && static_cast<size_t>(location) < sentUniformKnown_.size())
        sentUniformKnown_[static_cast<size_t>(location)] = false;
}

int32_t Program3D::getUniformLocation_(const std::string& name) const {
    return glProgram_ && __context ? __context->gl->getUniformLocation(glProgram_, name) : -1;
}

int32_t Program3D::getAttributeLocation_(const std::string& name) const {
    return glProgram_ && __context ? __context->gl->getAttribLocation(glProgram_, name) : -1;
}

void Program3D::setConstant_(int32_t location, double x, double y, double z, double w) {
    pendingConstants_.push_back(
        {location, {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z), static_cast<float>(w)}});
}

void Program3D::use_() {
    if (__context) __context->gl->useProgram(glProgram_);
}

}  // namespace heron::display3D
