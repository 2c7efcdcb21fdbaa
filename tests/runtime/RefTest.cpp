#include <gtest/gtest.h>

#include <stdexcept>

#include "runtime/Ref.h"

using runtime::make;
using runtime::Object;
using runtime::Ref;

namespace {

struct Tracked : Object {
    static inline int alive = 0;
    Tracked() { ++alive; }
    ~Tracked() override { --alive; }
};

struct Child : Object {
    Object* parent = nullptr;  // back-link, not owning
};

struct SelfRegistering : Tracked {
    Ref<Child> child;
    SelfRegistering() {
        // A strong self-reference taken and dropped in the constructor must not free the object.
        Ref<SelfRegistering> self(this);
        child = make<Child>();
        child->parent = self.get();
    }
};

struct Derived : Tracked {};

}  // namespace

TEST(Ref, MakeCopyMoveAndRelease) {
    {
        auto a = make<Tracked>();
        EXPECT_EQ(a->refCount(), 1);
        Ref<Tracked> b = a;
        EXPECT_EQ(a->refCount(), 2);
        Ref<Tracked> c = std::move(b);
        EXPECT_FALSE(b);
        EXPECT_EQ(a->refCount(), 2);
        c = nullptr;
        EXPECT_EQ(a->refCount(), 1);
        a = a;  // self-assignment keeps the object
        EXPECT_EQ(a->refCount(), 1);
        EXPECT_EQ(Tracked::alive, 1);
    }
    EXPECT_EQ(Tracked::alive, 0);
}

TEST(Ref, SelfReferenceInConstructorIsSafe) {
    {
        auto s = make<SelfRegistering>();
        EXPECT_EQ(s->refCount(), 1);
        EXPECT_EQ(s->child->parent, s.get());
    }
    EXPECT_EQ(Tracked::alive, 0);
}

TEST(Ref, UpcastDowncastAndAdopt) {
    {
        Ref<Derived> d = make<Derived>();
        Ref<Object> o = d;
        EXPECT_EQ(d->refCount(), 2);
        EXPECT_TRUE(runtime::cast<Derived>(o));
        EXPECT_FALSE(runtime::cast<Child>(o));
        Ref<Object> moved = std::move(d);
        EXPECT_EQ(moved->refCount(), 2);
        Object* raw = moved.detach();
        auto back = Ref<Object>::adopt(raw);
        EXPECT_EQ(back->refCount(), 2);
    }
    EXPECT_EQ(Tracked::alive, 0);
}

namespace {

struct Link : Tracked {
    Ref<Link> next;
};

// Hands itself on while being torn down, as a dispose path that notifies others would.
struct PassesItselfOnInDestructor : Tracked {
    static inline Object* seen = nullptr;
    ~PassesItselfOnInDestructor() override {
        Ref<PassesItselfOnInDestructor> self(this);
        seen = self.get();
    }
};

struct ThrowsAfterSelfRef : Tracked {
    ThrowsAfterSelfRef() {
        Ref<ThrowsAfterSelfRef> self(this);
        throw std::runtime_error("constructor failed");
    }
};

}  // namespace

TEST(Ref, SelfReferenceInDestructorFreesOnce) {
    Object* raw = nullptr;
    {
        auto p = make<PassesItselfOnInDestructor>();
        raw = p.get();
    }
    EXPECT_EQ(PassesItselfOnInDestructor::seen, raw);
    EXPECT_EQ(Tracked::alive, 0);
}

TEST(Ref, AssignmentFromInsideTheReleasedObjectAndThrowingConstructor) {
    {
        // The old target owns the new one: it must be taken before the old one is let go.
        auto head = make<Link>();
        head->next = make<Link>();
        head->next->next = make<Link>();
        Link* third = head->next->next.get();
        head = head->next;
        EXPECT_EQ(Tracked::alive, 2);
        head = std::move(head->next);
        EXPECT_EQ(head.get(), third);
        EXPECT_EQ(head->refCount(), 1);
        head = std::move(head);  // self-move keeps the object
        ASSERT_TRUE(head);
        EXPECT_EQ(Tracked::alive, 1);
    }
    EXPECT_EQ(Tracked::alive, 0);
    // A self-reference dropped before the constructor throws must not free the object twice.
    EXPECT_THROW((void)make<ThrowsAfterSelfRef>(), std::runtime_error);
    EXPECT_EQ(Tracked::alive, 0);
}

namespace {
// A class whose own `retain`/`release` mean something else (a button going up) hides the count's.
struct ReleasesAButton : Tracked {
    int releases = 0;
    void release() { ++releases; }
    void retain() {}
};
}  // namespace

TEST(Ref, CountsThroughTheObjectEvenWhenTheClassHidesReleaseAndRetain) {
    {
        auto button = make<ReleasesAButton>();
        Ref<ReleasesAButton> second = button;
        EXPECT_EQ(button->refCount(), 2);
        button->release();
        EXPECT_EQ(button->releases, 1);
    }
    EXPECT_EQ(Tracked::alive, 0);
}
