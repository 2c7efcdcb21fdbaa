// Public view of one polygon edge, made by the edge record on first request and kept by it.
#pragma once

#include <string>

#include "runtime/ClassDecl.h"
#include "runtime/Object.h"

namespace kite_impl::shape {
struct KI_Edge;
}

namespace kite::shape {

class Edge : public runtime::Object {
    RUNTIME_CLASS(Edge);

public:
    Edge() = default;
    // "Edge(object-pooled)", or the local normal (and the world normal on a body), refreshed.
    [[nodiscard]] std::string toString() const;
    kite_impl::shape::KI_Edge* ki_inner = nullptr;
};

}  // namespace kite::shape
