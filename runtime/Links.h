// The links that the walks over an object graph follow (an update, a draw, a hit test, a camera
// lookup, a dispatch), and the one check that keeps every such walk finite. Each class lists its
// links once, in `Object::followedLinks_`: down (what it holds and walks into) and up (what it
// walks back to). Wherever a link is stored, the place that stores it asks `linkWouldLoop` first
// and refuses the link when the answer is yes; a link written by name is checked by the registry.
#pragma once

#include <cstdint>
#include <vector>

#include "runtime/Object.h"
#include "runtime/Ref.h"
#include "runtime/Weak.h"

namespace runtime {

enum class LinkWay : uint8_t { Down, Up };

// What `followedLinks_` hands its links to. Null links are left out; nothing here allocates once
// the walk's buffers have grown to the largest graph walked.
class LinkSink {
public:
    explicit LinkSink(std::vector<const Object*>& out) noexcept : out_(out) {}

    void add(const Object* object) {
        if (object) out_.push_back(object);
    }
    template <class T>
    void add(const Ref<T>& link) {
        if (link) add(static_cast<const Object*>(link.get()));
    }
    template <class T>
    void add(const Weak<T>& link) {
        if (T* object = link.get()) add(static_cast<const Object*>(object));
    }
    template <class Range>
    void addAll(const Range& links) {
        for (const auto& link : links) add(link);
    }

private:
    std::vector<const Object*>& out_;
};

// Whether storing a link of `way` from `holder` to `linked` would let a walk come back to where it
// began: `linked` is `holder`, or reaches it by following links of that way. An object that lists
// no link of that way is answered without a walk.
[[nodiscard]] bool linkWouldLoop(const Object* holder, const Object* linked, LinkWay way);

// Whether following links of `way` from `object` comes back to it: the check after a write that
// did not say which link it made.
[[nodiscard]] bool liesOnLoop(const Object* object, LinkWay way);

}  // namespace runtime
