// The links that the walks over an object graph follow (an update, a draw, a hit test, a camera
// lookup, a dispatch), and the one check that keeps every such walk finite and within the stack.
// Each class lists its links once, in `Object::followedLinks_`: down (what it holds and walks
// into) and up (what it walks back to). Wherever a link is made, the setter asks `admitLink` first,
// which refuses a link that would bring a walk back to where it began or nest the walks deeper than
// `limits::MaxLinkDepth`; a write by name is checked by the registry after the write, and undone
// when refused. C++ code makes links through those setters, never by writing a linked member: the
// check trusts what the setters kept (runtime/Links.cpp says how, and what it costs).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/Exception.h"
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

// How the walk up from a holder finds it again, by the kind of link.
enum class LinkKind : uint8_t {
    // The linked object lists the holder among its links up for as long as the link lasts, and no
    // other holder of its kind has it: a child and its parent, a tile and its container, a member
    // and its container.
    Listed,
    // Any number of holders, which the linked object does not list: a mask, a button's state, a
    // hit area, a group's member, a sub-state, a label. The holder is recorded aside.
    Unlisted,
    // No hold at all: the linked object walks up to the "holder", which does not list it down: a
    // path and the target whose cameras it takes.
    WalkedUp,
};

enum class LinkVerdict : uint8_t { Admitted, Loops, TooDeep };

// Whether a link from `holder` to `linked` may be made, and when it may, everything kept for it is
// brought in step: the heights raised, an unlisted holder, or an object walking up unlisted,
// recorded. `holder` is the object whose walks go down into `linked`, or, for
// `LinkKind::WalkedUp`, the one `linked` walks up to. A null end links nothing and is admitted.
// Nothing changes for a link refused.
[[nodiscard]] LinkVerdict tryAdmitLink(const Object* holder, const Object* linked, LinkKind kind);

// The runtime's text for a link refused for nesting past limits::MaxLinkDepth.
[[nodiscard]] std::string linkTooDeepText();

// `tryAdmitLink`, with a refusal thrown: a loop as `Error` with `loopText`, stated once per kind of
// holder; nesting too deep as the runtime's error, the same for every kind of link.
template <class Error = Exception>
void admitLink(const Object* holder, const Object* linked, LinkKind kind, std::string_view loopText) {
    const LinkVerdict verdict = tryAdmitLink(holder, linked, kind);
    if (verdict == LinkVerdict::Loops) throw Error(std::string(loopText));
    if (verdict == LinkVerdict::TooDeep) throw Exception(linkTooDeepText());
}

template <class Error = Exception, class H, class L>
void admitLink(const Ref<H>& holder, const Ref<L>& linked, LinkKind kind, std::string_view loopText) {
    admitLink<Error>(holder.get(), linked.get(), kind, loopText);
}

// The links `holder` lists, each way, as a write by name finds them before it writes. Held, so that
// what the write lets go of is still there to be asked whether it links on from its own end.
struct LinkSnapshot {
    std::vector<const Object*> down;
    std::vector<const Object*> up;
    std::vector<Ref<const Object>> held;
};
[[nodiscard]] LinkSnapshot snapshotLinks(const Object& holder);

// After a write by name into `holder`, which listed `before`: every link the write made is admitted
// as `tryAdmitLink` would, its kind read from what the other end lists, and a link it took from this
// end only, the other end still linking, is kept in step. A refusal keeps nothing: the caller
// writes the member's previous value back.
[[nodiscard]] LinkVerdict admitWrittenLinks(const Object& holder, const LinkSnapshot& before);

// The height kept for `object`: how many links a walk can follow from it, at most. For tests.
[[nodiscard]] int32_t linkHeight(const Object* object) noexcept;

}  // namespace runtime
