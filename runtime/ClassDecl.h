// What the header of a registered class needs: the RUNTIME_CLASS declarations and nothing of the
// registry itself. The registry, the builder and RUNTIME_REGISTER_CLASS live in
// runtime/ClassInfo.h, which only the class's .cpp includes, so the hundreds of headers that
// declare a class do not each parse the builder's templates.
#pragma once

#include <span>

#include "runtime/Object.h"

namespace runtime {

class Value;
class ClassInfo;
template <class T>
class ClassBuilder;

// The arguments of a call made by name.
using Args = std::span<const Value>;

// Tag of the constructor that makes an instance without its construction logic (what a reader
// of saved data fills in afterwards).
struct EmptyInit {};

}  // namespace runtime

// In the class body: declares the class's registry record, the getClass() override and the
// function that describes the class. The description is a member, so it reaches the private
// members the class lists by name while they stay private to every other caller. Leaves the
// access at public.
#define RUNTIME_CLASS(Type)                                                      \
private:                                                                         \
    static void describeClass_(::runtime::ClassBuilder<Type>& c);                \
                                                                                 \
public:                                                                          \
    [[nodiscard]] static const ::runtime::ClassInfo& classInfo();                \
    [[nodiscard]] const ::runtime::ClassInfo* getClass() const override
