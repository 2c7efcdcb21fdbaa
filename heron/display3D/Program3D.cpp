#include "heron/display3D/Program3D.h"

#include "heron/display3D/Context3D.h"
#include "runtime/Exception.h"

namespace heron::display3D {

Program3D::Program3D(Context3D* context, int32_t format) : __context(context), __format(format) {}

Program3D::~Program3D() = default;

void Program3D::dispose() {
    if (__glProgram && __context && __context->gl) __context->gl->deleteProgram(__glProgram);
    __glProgram = nullptr;
}

void Program3D::uploadSources(const std::string& vertexSource, const std::string& fragmentSource) {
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
    auto fragment = compile(gl.FRAGMENT_SHADER, fragmentSource, "fragment");
    dispose();
    __glProgram = gl.createProgram();
    gl.attachShader(__glProgram, vertex);
    gl.attachShader(__glProgram, fragment);
    gl.linkProgram(__glProgram);
    // The program keeps the compiled stages; the shader objects are no longer needed.
    gl.deleteShader(vertex);
    gl.deleteShader(fragment);
    if (!gl.getProgramParameter(__glProgram, gl.LINK_STATUS).toBool()) {
        const std::string log = gl.getProgramInfoLog(__glProgram).value_or("");
        dispose();
        throw runtime::Exception("Unable to initialize the shader program: " + log);
    }
}

void Program3D::__flush() {
    if (__pendingConstants.empty()) return;
    auto& gl = *__context->gl;
    for (const auto& c : __pendingConstants) gl.uniform4f(c.location, c.values[0], c.values[1], c.values[2], c.values[3]);
    __pendingConstants.clear();
}

int32_t Program3D::__getUniformLocation(const std::string& name) const {
    return __glProgram ? __context->gl->getUniformLocation(__glProgram, name) : -1;
}

int32_t Program3D::__getAttributeLocation(const std::string& name) const {
    return __glProgram ? __context->gl->getAttribLocation(__glProgram, name) : -1;
}

void Program3D::__setConstant(int32_t location, double x, double y, double z, double w) {
    __pendingConstants.push_back(
        {location, {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z), static_cast<float>(w)}});
}

void Program3D::__use() { __context->gl->useProgram(__glProgram); }

}  // namespace heron::display3D
