#include "heron/display/Shader.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <utility>

#include "heron/display/BitmapData.h"
#include "heron/display/_internal/ShaderBuffer.h"
#include "heron/display3D/Context3D.h"
#include "runtime/ClassInfo.h"
#include "heron/display3D/textures/TextureBase.h"
#include "runtime/Exception.h"
#include "runtime/Value.h"
#include "wren/utils/DataPointer.h"

namespace heron::display {

namespace {

// Components of one element of a GLSL type; 0 for samplers.
int32_t shaderComponentsOf(const std::string& type) {
    if (type == "mat4") return 16;
    if (type == "mat3") return 9;
    if (type == "mat2") return 4;
    if (type.size() == 4 && type.compare(1, 3, "vec") == 0) return type[3] - '0';  // bvecN, ivecN
    if (type.size() == 4 && type.compare(0, 3, "vec") == 0) return type[3] - '0';
    return 1;
}

struct ShaderDeclaration {
    std::string storage;
    std::string type;
    std::string name;
    int32_t arrayLength = 1;
};

// "attribute" and "uniform" declarations of a GLSL source, in order: storage, an optional
// precision, type, name and an optional array size, ended by ";".
std::vector<ShaderDeclaration> shaderDeclarationsOf(const std::string& source) {
    std::vector<std::string> tokens;
    for (size_t i = 0; i < source.size();) {
        const char ch = source[i];
        if (std::isalnum(static_cast<unsigned char>(ch)) || ch == '_') {
            size_t j = i;
            while (j < source.size() && (std::isalnum(static_cast<unsigned char>(source[j])) || source[j] == '_')) ++j;
            tokens.push_back(source.substr(i, j - i));
            i = j;
        } else if (ch == '/' && i + 1 < source.size() && source[i + 1] == '/') {
            while (i < source.size() && source[i] != '\n') ++i;
        } else if (ch == '/' && i + 1 < source.size() && source[i + 1] == '*') {
            const size_t close = source.find("*/", i + 2);
            i = close == std::string::npos ? source.size() : close + 2;
        } else {
            if (ch == ';' || ch == '[' || ch == ']' || ch == '{' || ch == '}' || ch == '(' || ch == ',')
                tokens.emplace_back(1, ch);
            ++i;
        }
    }
    std::vector<ShaderDeclaration> found;
    for (size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i] != "attribute" && tokens[i] != "uniform") continue;
        size_t k = i + 1;
        if (k < tokens.size() && (tokens[k] == "lowp" || tokens[k] == "mediump" || tokens[k] == "highp")) ++k;
        if (k + 1 >= tokens.size()) break;
        ShaderDeclaration d{tokens[i], tokens[k], tokens[k + 1], 1};
        size_t end = k + 2;
        if (end + 2 < tokens.size() && tokens[end] == "[" && tokens[end + 2] == "]") {
            d.arrayLength = std::max(1, std::atoi(tokens[end + 1].c_str()));
            end += 3;
        }
        if (end < tokens.size() && tokens[end] == ";") found.push_back(std::move(d));
        i = end;
    }
    return found;
}

// Per slot of the buffer: whether the slot holds one element repeated over its whole length
// (elements of the parameter's length).
void shaderMarkRepeatedSlots(_internal::ShaderBuffer& buffer) {
    // Worked out again whenever the uploaded bytes or the slots' layout changed.
    auto& layout = buffer.repeatedLayout_;
    const size_t count = static_cast<size_t>(std::max(buffer.paramCount, 0));
    bool same = layout.size() == 3 * count && buffer.repeatedSlots_.size() == count;
    for (size_t k = 0; k < count && same; ++k)
        same = layout[3 * k] == buffer.paramTypes[k] && layout[3 * k + 1] == buffer.paramPositions[k] &&
               layout[3 * k + 2] == buffer.paramLengths[k];
    if (same) return;
    layout.clear();
    for (size_t k = 0; k < count; ++k)
        layout.insert(layout.end(), {buffer.paramTypes[k], buffer.paramPositions[k], buffer.paramLengths[k]});
    buffer.repeatedSlots_.assign(static_cast<size_t>(std::max(buffer.paramCount, 0)), 0);
    const float* packed = buffer.paramData ? reinterpret_cast<const float*>(buffer.paramData->bytes()) : nullptr;
    if (!packed) return;
    int32_t floatIndex = 0;
    for (int32_t slot = 0; slot < buffer.paramCount; ++slot) {
        const auto k = static_cast<size_t>(slot);
        if (buffer.paramTypes[k] != 1) continue;
        const int32_t element = buffer.paramRefs_Float[static_cast<size_t>(floatIndex++)]->__length;
        const int32_t length = buffer.paramLengths[k];
        if (element <= 0 || length <= element || length % element != 0) continue;
        const float* first = packed + buffer.paramPositions[k];
        bool repeated = true;
        for (int32_t i = element; i < length && repeated; ++i) repeated = first[i] == first[i % element];
        buffer.repeatedSlots_[k] = repeated ? 1 : 0;
    }
}

constexpr std::string_view kColorTransformSwitch = "uniform bool heron_HasColorTransform;";

// The source with the colour-transform switches declared as constants off instead of uniforms;
// false when the source does not declare the display layer's switch that way.
bool shaderFixColorTransformOff(std::string& source, const std::vector<std::string>& ownSwitches) {
    const auto fix = [&source](std::string_view uniform, const std::string& constant) {
        bool found = false;
        for (auto at = source.find(uniform); at != std::string::npos; at = source.find(uniform, at)) {
            source.replace(at, uniform.size(), constant);
            found = true;
        }
        return found;
    };
    const bool found = fix(kColorTransformSwitch, "const bool heron_HasColorTransform = false;");
    for (const std::string& name : ownSwitches) fix("uniform bool " + name + ";", "const bool " + name + " = false;");
    return found;
}

}  // namespace

Shader::Shader(runtime::Value code) : byteCode(std::move(code)) {}

Shader::~Shader() = default;

std::string Shader::precisionHeader_(bool full) {
    if (!full) return "#ifdef GL_ES\nprecision lowp float;\n#endif\n";
    return "#ifdef GL_ES\n#ifdef GL_FRAGMENT_PRECISION_HIGH\nprecision highp float;\n#else\nprecision mediump float;\n"
           "#endif\n#endif\n";
}

void Shader::set_glVertexSource(std::optional<std::string> value) {
    if (value != __glVertexSource) glSourceDirty_ = paramsStale_ = true;
    __glVertexSource = std::move(value);
}

void Shader::set_glFragmentSource(std::optional<std::string> value) {
    if (value != __glFragmentSource) glSourceDirty_ = paramsStale_ = true;
    __glFragmentSource = std::move(value);
}

void Shader::setGeneratedField_(const std::string&, const runtime::Ref<runtime::Object>&) {}

void Shader::__init() {
    if (__glVertexSource && __glFragmentSource && (!program || glSourceDirty_)) __initGL();
}

void Shader::processGLData_(const std::string& source, const std::string& storageType) {
    for (const auto& d : shaderDeclarationsOf(source)) {
        if (d.storage != storageType) continue;
        const std::string& type = d.type;
        const std::string& name = d.name;
        if (name.rfind("gl_", 0) == 0 || data.count(name)) continue;
        const bool uniform = storageType == "uniform";
        const int32_t arrayLength = d.arrayLength;
        runtime::Ref<runtime::Object> made;
        if (type.rfind("sampler", 0) == 0) {
            auto input = runtime::make<ShaderInput_heron_display_BitmapData>();
            input->name = name;
            __inputBitmapData.push_back(input);
            if (name == "heron_Texture") __texture = input;
            if (name == "bitmap") __bitmap = input;
            made = input;
        } else {
            const char first = type[0];
            auto fill = [&](auto& parameter) {
                parameter->name = name;
                parameter->type = type;
                parameter->isUniform_ = uniform;
                parameter->__length = shaderComponentsOf(type);
                parameter->arrayLength_ = arrayLength;
            };
            if (type == "bool" || first == 'b') {
                auto p = runtime::make<ShaderParameter_Bool>();
                fill(p);
                __paramBool.push_back(p);
                if (name == "heron_HasColorTransform") hasColorTransform_ = p;
                made = p;
            } else if (type == "int" || first == 'i') {
                auto p = runtime::make<ShaderParameter_Int>();
                fill(p);
                __paramInt.push_back(p);
                made = p;
            } else {
                auto p = runtime::make<ShaderParameter_Float>();
                fill(p);
                __paramFloat.push_back(p);
                if (name == "heron_Position") __position = p;
                if (name == "heron_TextureCoord") __textureCoord = p;
                if (name == "heron_Alpha") __alpha = p;
                if (name == "heron_ColorMultiplier") __colorMultiplier = p;
                if (name == "heron_ColorOffset") __colorOffset = p;
                if (name == "heron_Matrix") __matrix = p;
                if (name == "heron_TextureSize") textureSize_ = p;
                made = p;
            }
        }
        data[name] = made;
        if (__isGenerated) setGeneratedField_(name, made);
    }
}

void Shader::__initGL() {
    if (paramsStale_ || !paramsBuilt_) {
        data.clear();
        __inputBitmapData.clear();
        __paramBool.clear();
        __paramFloat.clear();
        __paramInt.clear();
        __alpha = __colorMultiplier = __colorOffset = __matrix = __position = __textureCoord = textureSize_ = nullptr;
        hasColorTransform_ = nullptr;
        __bitmap = __texture = nullptr;
        // Attributes before uniforms, vertex stage before fragment stage: declaration order.
        const std::string vertex = __glVertexSource.value_or("");
        const std::string fragment = __glFragmentSource.value_or("");
        processGLData_(vertex, "attribute");
        processGLData_(vertex, "uniform");
        processGLData_(fragment, "uniform");
        paramsBuilt_ = true;
        paramsStale_ = false;
        program = nullptr;
    }
    if (__context && __glVertexSource && __glFragmentSource && (!program || glSourceDirty_)) {
        const std::string header = precisionHeader_(precisionHint == PRECISION_FULL);
        program = __context->programFor_(header + *__glVertexSource, header + *__glFragmentSource);
        glSourceDirty_ = false;
        sampleOpacityKnown_ = !opaqueFragmentSource_.empty() && *__glVertexSource == opaqueVertexSource_ &&
                              *__glFragmentSource == opaqueFragmentSource_;
        buildNoColorTransform_(header);
        linkParameters_();
    }
}

void Shader::buildNoColorTransform_(const std::string& header) {
    if (program->noColorTransformTried_ || !hasColorTransform_ || !hasColorTransform_->isUniform_) return;
    program->noColorTransformTried_ = true;
    std::string vertex = *__glVertexSource;
    std::string fragment = *__glFragmentSource;
    const bool inVertex = shaderFixColorTransformOff(vertex, colorTransformSwitches_);
    const bool inFragment = shaderFixColorTransformOff(fragment, colorTransformSwitches_);
    if (!inVertex && !inFragment) return;
    // The reduced program reads its vertex arrays where the full one does, so the renderer's
    // attribute set-up holds for either.
    std::vector<std::pair<std::string, int32_t>> locations;
    for (const auto& [name, object] : data) {
        if (auto* p = dynamic_cast<ShaderParameter_Float*>(object.get()); p && !p->isUniform_) {
            const int32_t location = program->getAttributeLocation_(name);
            if (location >= 0) locations.emplace_back(name, location);
        }
    }
    auto reduced = __context->createProgram(1);
    try {
        reduced->uploadSourcesAt_(header + vertex, header + fragment, locations);
    } catch (const runtime::Exception&) {
        // A source the substitution does not suit: every draw keeps the full program.
        return;
    }
    reduced->samplerStates_ = program->samplerStates_;
    program->noColorTransform_ = reduced;
}

void Shader::declareSampleOpacity_(std::string vertexSource, std::string fragmentSource,
                                   std::vector<std::string> alphaFactors) {
    opaqueVertexSource_ = std::move(vertexSource);
    opaqueFragmentSource_ = std::move(fragmentSource);
    alphaFactors_ = std::move(alphaFactors);
    sampleOpacityKnown_ = program && __glVertexSource == opaqueVertexSource_ && __glFragmentSource == opaqueFragmentSource_;
}

bool Shader::bufferDrawsOpaque_(const _internal::ShaderBuffer& buffer) const {
    if (!sampleOpacityKnown_ || buffer.inputCount <= 0) return false;
    for (int32_t i = 0; i < buffer.inputCount; ++i) {
        const BitmapData* input = buffer.inputs[static_cast<size_t>(i)].get();
        const display3D::textures::TextureBase* texture =
            input && input->drawable_() ? input->__texture.get() : nullptr;
        if (!texture || !texture->opaque_()) return false;
    }
    const float* packed = buffer.paramData ? reinterpret_cast<const float*>(buffer.paramData->bytes()) : nullptr;
    for (const std::string& name : alphaFactors_) {
        bool found = false;
        for (int32_t o = 0; o < buffer.overrideFloatCount && !found; ++o) {
            const auto k = static_cast<size_t>(o);
            if (buffer.overrideFloatNames[k] != name) continue;
            for (double v : buffer.overrideFloatValues[k]) {
                if (v != 1) return false;
            }
            found = true;
        }
        size_t floatIndex = 0;
        for (int32_t slot = 0; slot < buffer.paramCount && !found; ++slot) {
            const auto k = static_cast<size_t>(slot);
            if (buffer.paramTypes[k] != 1) continue;
            if (buffer.paramRefs_Float[floatIndex++]->name != name) continue;
            if (!packed || buffer.paramLengths[k] <= 0) return false;
            for (int32_t j = 0; j < buffer.paramLengths[k]; ++j) {
                if (packed[buffer.paramPositions[k] + j] != 1) return false;
            }
            found = true;
        }
        if (!found) return false;
    }
    return true;
}

display3D::Program3D* Shader::programForDraw_(bool colorTransform) const {
    return !colorTransform && program->noColorTransform_ ? program->noColorTransform_.get() : program.get();
}

void Shader::linkParameters_() {
    for (auto& p : __paramBool) p->__init(*__context, *program);
    for (auto& p : __paramFloat) p->__init(*__context, *program);
    for (auto& p : __paramInt) p->__init(*__context, *program);
    for (auto& input : __inputBitmapData) input->__init(*__context, *program);
}

void Shader::__update() {
    if (!program || !__context) return;
    const auto isOn = [](const ShaderParameter_Bool* p) { return p && p->value && !p->value->empty() && p->value->front(); };
    bool colorTransform = isOn(hasColorTransform_.get());
    for (const std::string& name : colorTransformSwitches_) {
        if (auto found = data.find(name); found != data.end())
            colorTransform = colorTransform || isOn(dynamic_cast<ShaderParameter_Bool*>(found->second.get()));
    }
    display3D::Program3D* bound = programForDraw_(colorTransform);
    const bool reduced = bound != program.get();
    __context->setProgram(bound);
    __context->flushGLProgram_();
    int32_t unit = 0;
    for (auto& input : __inputBitmapData) input->__update(*__context, unit++, reduced);
    for (auto& p : __paramBool) p->__update(*__context, reduced);
    for (auto& p : __paramFloat) p->__update(*__context, reduced);
    for (auto& p : __paramInt) p->__update(*__context, reduced);
}

void Shader::disable_() {
    if (!__context) return;
    for (auto& p : __paramFloat) p->disable_(*__context);
}

void Shader::clearUseArray_() {
    for (auto& p : __paramBool) p->useArray_ = false;
    for (auto& p : __paramFloat) p->useArray_ = false;
    for (auto& p : __paramInt) p->useArray_ = false;
}

bool Shader::bufferHasColorTransform_(const _internal::ShaderBuffer& buffer) const {
    if (!hasColorTransform_) return false;
    if (bufferSwitchOn_(buffer, hasColorTransform_->name)) return true;
    for (const std::string& name : colorTransformSwitches_) {
        if (bufferSwitchOn_(buffer, name)) return true;
    }
    return false;
}

bool Shader::bufferSwitchOn_(const _internal::ShaderBuffer& buffer, const std::string& name) {
    for (int32_t o = 0; o < buffer.overrideBoolCount; ++o) {
        const auto k = static_cast<size_t>(o);
        if (buffer.overrideBoolNames[k] == name)
            return !buffer.overrideBoolValues[k].empty() && buffer.overrideBoolValues[k].front();
    }
    const float* packed = buffer.paramData ? reinterpret_cast<const float*>(buffer.paramData->bytes()) : nullptr;
    size_t boolIndex = 0;
    for (int32_t slot = 0; slot < buffer.paramCount; ++slot) {
        const auto k = static_cast<size_t>(slot);
        if (buffer.paramTypes[k] != 0) continue;
        if (buffer.paramRefs_Bool[boolIndex++]->name == name)
            return buffer.paramLengths[k] > 0 && packed && packed[buffer.paramPositions[k]] != 0;
    }
    return false;
}

void Shader::__updateFromBuffer(_internal::ShaderBuffer& buffer, int32_t bufferOffset) {
    drawsOpaque_ = false;
    if (!program || !__context) return;
    const bool colorTransform = bufferHasColorTransform_(buffer);
    display3D::Program3D* bound = programForDraw_(colorTransform);
    const bool reduced = bound != program.get();
    __context->setProgram(bound);
    __context->flushGLProgram_();
    auto& gl = *__context->gl;
    int32_t unit = 0;
    for (int32_t i = 0; i < buffer.inputCount; ++i) {
        const auto k = static_cast<size_t>(i);
        if (!buffer.inputs[k]) continue;
        buffer.inputRefs[k]->updateWith_(*__context, unit++, buffer.inputs[k].get(), buffer.inputFilter[k],
                                          buffer.inputMipFilter[k], buffer.inputWrap[k], reduced);
    }
    // After the inputs, whose textures are now up to date.
    drawsOpaque_ = !colorTransform && bufferDrawsOpaque_(buffer);
    if (buffer.paramDataLength > 0) {
        if (!buffer.paramDataBuffer) {
            buffer.paramDataBuffer = gl.createBuffer();
            buffer.paramDataContext_ = __context;
            buffer.uploadedParamData_.clear();
        }
        gl.bindBuffer(gl.ARRAY_BUFFER, buffer.paramDataBuffer);
        // A recorded fill drawn again with the values it last drew with finds them in its GL
        // buffer already.
        const auto* bytes = buffer.paramData->bytes();
        const auto length = static_cast<size_t>(buffer.paramData->byteLength);
        if (buffer.uploadedParamData_.size() != length ||
            !std::equal(buffer.uploadedParamData_.begin(), buffer.uploadedParamData_.end(), bytes)) {
            gl.bufferData(gl.ARRAY_BUFFER, buffer.paramData->byteLength,
                          wren::utils::DataPointer::fromArrayBufferView(buffer.paramData), gl.DYNAMIC_DRAW);
            buffer.uploadedParamData_.assign(bytes, bytes + length);
            buffer.repeatedLayout_.clear();
        }
        shaderMarkRepeatedSlots(buffer);
    } else {
        gl.bindBuffer(gl.ARRAY_BUFFER, nullptr);
        buffer.repeatedSlots_.assign(static_cast<size_t>(std::max(buffer.paramCount, 0)), 0);
        buffer.repeatedLayout_.clear();
    }
    const float* packed = buffer.paramData ? reinterpret_cast<const float*>(buffer.paramData->bytes()) : nullptr;
    int32_t boolIndex = 0;
    int32_t floatIndex = 0;
    int32_t intIndex = 0;
    // Kept between draws (one thread draws): binding from a buffer allocates nothing once warm.
    static std::vector<double> floatScratch;
    static std::vector<int32_t> intScratch;
    static std::unique_ptr<bool[]> boolScratch;
    static size_t boolCapacity = 0;
    const auto bools = [](size_t count) {
        if (count > boolCapacity) {
            boolScratch.reset(new bool[count]);
            boolCapacity = count;
        }
        return boolScratch.get();
    };
    for (int32_t slot = 0; slot < buffer.paramCount; ++slot) {
        const auto k = static_cast<size_t>(slot);
        const int32_t position = buffer.paramPositions[k];
        const int32_t length = buffer.paramLengths[k];
        switch (buffer.paramTypes[k]) {
            case 0: {
                auto& p = buffer.paramRefs_Bool[static_cast<size_t>(boolIndex++)];
                int32_t found = -1;
                for (int32_t o = 0; o < buffer.overrideBoolCount && found < 0; ++o)
                    if (buffer.overrideBoolNames[static_cast<size_t>(o)] == p->name) found = o;
                if (found >= 0) {
                    const auto& v = buffer.overrideBoolValues[static_cast<size_t>(found)];
                    bool* copy = bools(v.size() + 1);
                    for (size_t j = 0; j < v.size(); ++j) copy[j] = v[j];
                    p->updateWith_(*__context, copy, static_cast<int32_t>(v.size()), reduced);
                } else {
                    bool* copy = bools(static_cast<size_t>(length) + 1);
                    for (int32_t j = 0; j < length; ++j) copy[static_cast<size_t>(j)] = packed[position + j] != 0;
                    p->updateWith_(*__context, copy, length, reduced);
                }
                break;
            }
            case 1: {
                auto& p = buffer.paramRefs_Float[static_cast<size_t>(floatIndex++)];
                // The renderer points these at its own vertex buffer right after this: whatever
                // were sent for them here would be replaced before the draw.
                if (!p->isUniform_ && (p == __position || p == __textureCoord)) break;
                int32_t found = -1;
                for (int32_t o = 0; o < buffer.overrideFloatCount && found < 0; ++o)
                    if (buffer.overrideFloatNames[static_cast<size_t>(o)] == p->name) found = o;
                if (found >= 0) {
                    const auto& v = buffer.overrideFloatValues[static_cast<size_t>(found)];
                    p->updateWith_(*__context, v.data(), static_cast<int32_t>(v.size()), reduced);
                } else if (!p->isUniform_ && p->index >= 0 && !p->useArray_ && length > p->__length &&
                           buffer.repeatedSlots_[k] != 0) {
                    // Every vertex has the same values: one constant draws the same as the array
                    // and spares the driver a vertex array set up per draw. A parameter the
                    // renderer has marked for an array keeps it: its constant would not be read.
                    floatScratch.assign(packed + position, packed + position + p->__length);
                    p->updateWith_(*__context, floatScratch.data(), p->__length, reduced);
                } else if (!p->isUniform_ && p->index >= 0 && (p->useArray_ || length > p->__length)) {
                    // Marked, so that the draw's clean-up turns the array off again.
                    p->useArray_ = true;
                    // Per-vertex values come from the packed buffer, one element of __length floats
                    // per vertex; the offset counts vertices.
                    __context->enableVertexArray_(p->index);
                    gl.vertexAttribPointer(p->index, p->__length, gl.FLOAT, false, p->__length * 4,
                                           wren::utils::DataPointer::fromInt((position + bufferOffset * p->__length) * 4));
                } else {
                    floatScratch.assign(packed + position, packed + position + length);
                    p->updateWith_(*__context, floatScratch.data(), length, reduced);
                }
                break;
            }
            default: {
                auto& p = buffer.paramRefs_Int[static_cast<size_t>(intIndex++)];
                int32_t found = -1;
                for (int32_t o = 0; o < buffer.overrideIntCount && found < 0; ++o)
                    if (buffer.overrideIntNames[static_cast<size_t>(o)] == p->name) found = o;
                intScratch.clear();
                if (found >= 0) {
                    const auto& v = buffer.overrideIntValues[static_cast<size_t>(found)];
                    if (v.isArray())
                        for (const auto& e : v.asArray()->items) intScratch.push_back(e.toInt32());
                } else {
                    for (int32_t j = 0; j < length; ++j) intScratch.push_back(runtime::toInt32(packed[position + j]));
                }
                p->updateWith_(*__context, intScratch.data(), static_cast<int32_t>(intScratch.size()), reduced);
                break;
            }
        }
    }
}

}  // namespace heron::display

// Reached by name as the base of the graphics shader: its fields are the layer's own.
RUNTIME_REGISTER_CLASS(heron::display::Shader, "heron.display.Shader", runtime::Object) {}
