#include "wren/media/openal/AL.h"

#include "wren/_internal/backend/native/NativeCFFI.h"
#include "runtime/ClassInfo.h"

namespace wren::media::openal {

using runtime::Value;
using N = _internal::backend::native::NativeCFFI;

namespace {
namespace al_binding_detail {

// A native answer as a list of handles: arrays pass through, anything else is null.
Value asHandleList(Value answer) { return answer.isArray() ? answer : Value(); }

Value none() { return Value(); }

}  // namespace al_binding_detail
}  // namespace

RUNTIME_REGISTER_CLASS(AL, "wren.media.openal.AL", runtime::Object) {
    using runtime::Args;
    using runtime::arg;
    using al_binding_detail::none;
    c.staticMethod("createSource", 0, [](Args) { return AL::createSource(); })
        .staticMethod("deleteSource", 1, [](Args a) { return AL::deleteSource(arg<Value>(a, 0)), none(); })
        .staticMethod("createBuffer", 0, [](Args) { return AL::createBuffer(); })
        .staticMethod("genBuffers", 1, [](Args a) { return AL::genBuffers(arg<int32_t>(a, 0)); })
        .staticMethod("deleteBuffer", 1, [](Args a) { return AL::deleteBuffer(arg<Value>(a, 0)), none(); })
        .staticMethod("deleteBuffers", 1, [](Args a) { return AL::deleteBuffers(arg<Value>(a, 0)), none(); })
        .staticMethod("bufferData", 5, [](Args a) {
            AL::bufferData(arg<Value>(a, 0), arg<int32_t>(a, 1), arg<Value>(a, 2), arg<int32_t>(a, 3), arg<int32_t>(a, 4));
            return none();
        })
        .staticMethod("sourcef", 3, [](Args a) {
            return AL::sourcef(arg<Value>(a, 0), arg<int32_t>(a, 1), arg<double>(a, 2)), none();
        })
        .staticMethod("source3f", 5, [](Args a) {
            AL::source3f(arg<Value>(a, 0), arg<int32_t>(a, 1), arg<double>(a, 2), arg<double>(a, 3), arg<double>(a, 4));
            return none();
        })
        .staticMethod("sourcei", 3, [](Args a) {
            return AL::sourcei(arg<Value>(a, 0), arg<int32_t>(a, 1), arg<Value>(a, 2)), none();
        })
        .staticMethod("getSourcef", 2, [](Args a) { return Value(AL::getSourcef(arg<Value>(a, 0), arg<int32_t>(a, 1))); })
        .staticMethod("getSource3f", 2, [](Args a) {
            // The answer's own floats, as many as it holds.
            const Value answer = N::wren_al_get_source3f(arg<Value>(a, 0), arg<int32_t>(a, 1));
            const auto* list = answer.asArray();
            if (!list) return Value();
            std::vector<Value> out;
            for (const Value& item : list->items) out.emplace_back(item.toFloat());
            return Value::array(std::move(out));
        })
        .staticMethod("getSourcei", 2, [](Args a) { return AL::getSourcei(arg<Value>(a, 0), arg<int32_t>(a, 1)); })
        .staticMethod("sourcePlay", 1, [](Args a) { return AL::sourcePlay(arg<Value>(a, 0)), none(); })
        .staticMethod("sourceStop", 1, [](Args a) { return AL::sourceStop(arg<Value>(a, 0)), none(); })
        .staticMethod("sourceRewind", 1, [](Args a) { return AL::sourceRewind(arg<Value>(a, 0)), none(); })
        .staticMethod("sourceQueueBuffer", 2, [](Args a) {
            return AL::sourceQueueBuffer(arg<Value>(a, 0), arg<Value>(a, 1)), none();
        })
        .staticMethod("sourceQueueBuffers", 3, [](Args a) {
            return AL::sourceQueueBuffers(arg<Value>(a, 0), arg<int32_t>(a, 1), arg<Value>(a, 2)), none();
        })
        .staticMethod("sourceUnqueueBuffers", 2, [](Args a) {
            return AL::sourceUnqueueBuffers(arg<Value>(a, 0), arg<int32_t>(a, 1));
        })
        .staticMethod("distanceModel", 1, [](Args a) { return AL::distanceModel(arg<int32_t>(a, 0)), none(); });
}

Value AL::createSource() { return N::wren_al_gen_source(); }
void AL::deleteSource(const Value& source) { N::wren_al_delete_source(source); }
Value AL::createBuffer() { return N::wren_al_gen_buffer(); }
Value AL::genBuffers(int32_t n) { return al_binding_detail::asHandleList(N::wren_al_gen_buffers(n)); }
void AL::deleteBuffer(const Value& buffer) { N::wren_al_delete_buffer(buffer); }

void AL::deleteBuffers(const Value& buffers) {
    const auto* list = buffers.asArray();
    N::wren_al_delete_buffers(list ? static_cast<int32_t>(list->items.size()) : 0, buffers);
}

void AL::bufferData(const Value& buffer, int32_t format, const Value& data, int32_t size, int32_t freq) {
    N::wren_al_buffer_data(buffer, format, data, size, freq);
}

void AL::sourcef(const Value& source, int32_t param, double value) {
    N::wren_al_sourcef(source, param, static_cast<float>(value));
}

void AL::source3f(const Value& source, int32_t param, double value1, double value2, double value3) {
    N::wren_al_source3f(source, param, static_cast<float>(value1), static_cast<float>(value2), static_cast<float>(value3));
}

void AL::sourcei(const Value& source, int32_t param, const Value& value) { N::wren_al_sourcei(source, param, value); }

double AL::getSourcef(const Value& source, int32_t param) { return static_cast<double>(N::wren_al_get_sourcef(source, param)); }

std::optional<std::array<double, 3>> AL::getSource3f(const Value& source, int32_t param) {
    const Value answer = N::wren_al_get_source3f(source, param);
    const auto* list = answer.asArray();
    if (!list) return std::nullopt;
    std::array<double, 3> out{};
    for (size_t i = 0; i < out.size() && i < list->items.size(); ++i) out[i] = list->items[i].toFloat();
    return out;
}

Value AL::getSourcei(const Value& source, int32_t param) { return N::wren_al_get_sourcei(source, param); }
void AL::sourcePlay(const Value& source) { N::wren_al_source_play(source); }
void AL::sourceStop(const Value& source) { N::wren_al_source_stop(source); }
void AL::sourceRewind(const Value& source) { N::wren_al_source_rewind(source); }

void AL::sourceQueueBuffer(const Value& source, const Value& buffer) {
    N::wren_al_source_queue_buffers(source, 1, Value::array({buffer}));
}

void AL::sourceQueueBuffers(const Value& source, int32_t nb, const Value& buffers) {
    N::wren_al_source_queue_buffers(source, nb, buffers);
}

Value AL::sourceUnqueueBuffers(const Value& source, int32_t nb) {
    return al_binding_detail::asHandleList(N::wren_al_source_unqueue_buffers(source, nb));
}

void AL::distanceModel(int32_t distanceModel) { N::wren_al_distance_model(distanceModel); }

}  // namespace wren::media::openal
