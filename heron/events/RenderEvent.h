// A display object's custom-render notification. Each display object keeps one and the renderer
// refills it (type, matrix, colour transform, smoothing, renderer) before every dispatch.
#pragma once

#include <string>

#include "heron/events/Event.h"
#include "heron/geom/ColorTransform.h"
#include "heron/geom/Matrix.h"
#include "runtime/Weak.h"
#include "runtime/ClassDecl.h"
#include "runtime/Ref.h"

namespace heron::events {

class RenderEvent : public Event {
    RUNTIME_CLASS(RenderEvent);

    explicit RenderEvent(runtime::EmptyInit e) : Event(e), allowSmoothing(false) {}
    explicit RenderEvent(std::string type, bool bubbles = false, bool cancelable = false,
                         runtime::Ref<geom::Matrix> objectMatrix = nullptr,
                         runtime::Ref<geom::ColorTransform> objectColorTransform = nullptr,
                         bool allowSmoothing = true);

    bool allowSmoothing = true;
    runtime::Ref<geom::ColorTransform> objectColorTransform;
    runtime::Ref<geom::Matrix> objectMatrix;
    // The heron::display::DisplayObjectRenderer sending the event, set before each dispatch; weak,
    // as a listener may keep the event longer than the renderer lives.
    runtime::Weak<runtime::Object> renderer;
};

}  // namespace heron::events
