#include <gtest/gtest.h>

#include "runtime/Ref.h"
#include "runtime/Weak.h"

// A namespace of its own: the test sources are compiled together.
namespace weak_test {

using runtime::make;
using runtime::Ref;
using runtime::Weak;

struct Node : runtime::Object {
    explicit Node(Weak<Node>* watch = nullptr) : watch(watch) {}
    // Reads its own weak reference while it is destroyed.
    ~Node() override {
        if (watch) seenInDestructor = watch->get();
    }
    Weak<Node>* watch;
    static inline Node* seenInDestructor = nullptr;
};

struct Derived : Node {};

TEST(Weak, ReadsNullOnceTheObjectIsGoneAndNeverKeepsItAlive) {
    Weak<Node> weak;
    Weak<Node> copy;
    {
        auto node = make<Node>();
        weak = node;
        copy = weak;
        EXPECT_EQ(node->refCount(), 1);
        EXPECT_EQ(weak.get(), node.get());
        EXPECT_EQ(weak.lock(), node);
        EXPECT_TRUE(copy);
    }
    EXPECT_EQ(weak.get(), nullptr);
    EXPECT_EQ(copy.lock(), nullptr);
    EXPECT_TRUE(weak.expired());
    EXPECT_FALSE(copy);
}

TEST(Weak, NullWhileTheObjectIsBeingDestroyed) {
    Weak<Node> weak;
    Node::seenInDestructor = reinterpret_cast<Node*>(1);
    auto node = make<Node>(&weak);
    weak = node;
    node = nullptr;
    EXPECT_EQ(Node::seenInDestructor, nullptr);
}

TEST(Weak, OutlivesTheObjectAndItsOtherWeakReferences) {
    auto node = make<Derived>();
    auto* first = new Weak<runtime::Object>(node);
    Weak<Node> second(node);
    Weak<runtime::Object> moved(std::move(*first));
    delete first;
    node = nullptr;
    // The shared block is still readable: each reference reads null and is released on its own.
    EXPECT_EQ(second.get(), nullptr);
    EXPECT_EQ(moved.get(), nullptr);
    second = nullptr;
    moved.reset();
}

TEST(Weak, ReassignmentAndComparison) {
    auto a = make<Node>();
    auto b = make<Node>();
    Weak<Node> weak(a);
    EXPECT_EQ(weak, a);
    weak = b.get();
    EXPECT_EQ(weak, b.get());
    EXPECT_FALSE(weak == a);
    a = nullptr;
    EXPECT_EQ(weak.get(), b.get());
    weak = nullptr;
    EXPECT_EQ(weak, nullptr);
}

}  // namespace weak_test
