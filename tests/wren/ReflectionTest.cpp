// What the application-layer utilities offer by name: creation by class name, fields, methods
// and statics, and the enumerations.
#include <gtest/gtest.h>

#include "runtime/ClassInfo.h"
#include "wren/math/CairoMatrix3.h"
#include "wren/math/Rectangle.h"
#include "wren/math/Vector2.h"
#include "wren/math/Vector4.h"
#include "wren/utils/ArrayBufferView.h"
#include "wren/utils/BytePointer.h"
#include "wren/math/Matrix3.h"
#include "wren/math/Matrix4.h"
#include "wren/utils/CompressionAlgorithm.h"
#include "wren/utils/DataPointer.h"
#include "wren/utils/Log.h"

using runtime::ClassInfo;
using runtime::Value;

namespace {

const ClassInfo& classNamed(const char* name) {
    const ClassInfo* c = ClassInfo::forName(name);
    if (!c) throw std::runtime_error(std::string("not registered: ") + name);
    return *c;
}

}  // namespace

TEST(Reflection, CreateByNameWithDefaults) {
    struct Case {
        const char* name;
        std::vector<Value> args;
        std::vector<std::pair<const char*, double>> fields;
    };
    const Case cases[] = {
        {"wren.math.Vector2", {3.0}, {{"x", 3}, {"y", 0}}},
        {"wren.math.Vector4", {1.0, 2.0, 3.0, 4.0}, {{"x", 1}, {"y", 2}, {"z", 3}, {"w", 4}}},
        {"wren.math.Rectangle", {1.0, Value(), 3.0, 4.0}, {{"x", 1}, {"y", 0}, {"width", 3}, {"height", 4}}},
        {"wren.math.CairoMatrix3", {}, {{"a", 1}, {"b", 0}, {"d", 1}, {"ty", 0}}},
        {"wren.utils.BytePointerData", {}, {{"offset", 0}}},
        {"wren.utils.ArrayBufferView", {3, 8}, {{"length", 3}, {"byteLength", 12}, {"bytesPerElement", 4}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ClassInfo& info = classNamed(c.name);
        auto object = info.create(c.args);
        ASSERT_TRUE(object);
        EXPECT_EQ(object->getClass(), &info);
        for (const auto& [field, value] : c.fields) EXPECT_EQ(info.getField(*object, field).toFloat(), value) << field;
    }
    EXPECT_EQ(classNamed("wren.math.Vector4").instanceFields(), (std::vector<std::string>{"w", "x", "y", "z"}));
    EXPECT_EQ(classNamed("wren.math.Rectangle").instanceFields(),
              (std::vector<std::string>{"height", "width", "x", "y"}));
}

TEST(Reflection, MethodsAndProperties) {
    const ClassInfo& rect = classNamed("wren.math.Rectangle");
    auto a = rect.create(std::vector<Value>{0.0, 0.0, 10.0, 10.0});
    auto b = rect.create(std::vector<Value>{5.0, 5.0, 10.0, 10.0});
    EXPECT_EQ(rect.getProperty(*a, "right").toFloat(), 10);
    const Value args[] = {Value(b)};
    Value result = rect.method(*a, "intersection").call(args);
    auto r = result.as<wren::math::Rectangle>();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->width, 5);

    const ClassInfo& view = classNamed("wren.utils.ArrayBufferView");
    auto f = view.create(std::vector<Value>{2, 8});
    const Value copyArgs[] = {Value::array({1.5, 2.5})};
    view.method(*f, "copyFromArray").call(copyArgs);
    EXPECT_EQ(runtime::cast<wren::utils::Float32Array>(runtime::Ref<runtime::Object>(f))->get(1), 2.5);
}

TEST(Reflection, LogStatics) {
    const ClassInfo& log = classNamed("wren.utils.Log");
    const int32_t before = wren::utils::Log::level;
    log.setStatic("level", Value(2));
    EXPECT_EQ(wren::utils::Log::level, 2);
    EXPECT_EQ(log.getStatic("throwErrors").toBool(), true);

    auto position = Value::object();
    position.setField("className", "wren.utils.Preloader");
    const Value args[] = {Value("Preload complete"), position};
    testing::internal::CaptureStderr();
    log.getStatic("warn").call(args);
    log.getStatic("info").call(args);  // below level 2: silent
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[wren.utils.Preloader] WARNING: Preload complete\n");
    wren::utils::Log::level = before;
}

TEST(Reflection, Enumerations) {
    const runtime::EnumInfo* ta = runtime::EnumInfo::forName("wren.utils.TAError");
    ASSERT_TRUE(ta);
    EXPECT_EQ(ta->indexOf("RangeError"), 0);
    const runtime::EnumInfo* ca = runtime::EnumInfo::forName("wren.utils.CompressionAlgorithm");
    ASSERT_TRUE(ca);
    EXPECT_EQ(ca->constructorNames(), (std::vector<std::string>{"DEFLATE", "GZIP", "LZMA", "ZLIB"}));
}

TEST(Reflection, HandleStatics) {
    auto statics = [](const char* cls, const char* name) { return classNamed(cls).getStatic(name); };
    using wren::utils::Float32Array;

    const Value m = statics("wren.math._Matrix4.Matrix4_Impl_", "_new").call();
    auto array = m.as<Float32Array>();
    ASSERT_TRUE(array);
    EXPECT_EQ(array->length, 16);
    const Value setArgs[] = {m, 12, 0.1};
    EXPECT_EQ(statics("wren.math._Matrix4.Matrix4_Impl_", "set").call(setArgs).toFloat(), 0.1);
    const Value getArgs[] = {m, 12};
    EXPECT_EQ(statics("wren.math._Matrix4.Matrix4_Impl_", "get").call(getArgs).toFloat(), static_cast<double>(0.1f));

    const Value m3Args[] = {Value(), 0.5};
    const Value m3 = statics("wren.math._Matrix3.Matrix3_Impl_", "_new").call(m3Args);
    EXPECT_EQ(m3.as<Float32Array>()->get(1), 0.5);
    EXPECT_EQ(m3.as<Float32Array>()->get(0), 1);
    const Value shortArray[] = {Value(runtime::make<Float32Array>(4))};
    EXPECT_THROW(statics("wren.math._Matrix3.Matrix3_Impl_", "identity").call(shortArray), wren::utils::TAError);

    auto bytes = wren::utils::Bytes::alloc(16);
    const Value bufferArgs[] = {Value(bytes)};
    const double base = statics("wren.utils._DataPointer.DataPointer_Impl_", "fromArrayBuffer").call(bufferArgs).toFloat();
    EXPECT_NE(base, 0);
    const Value intArgs[] = {64};
    EXPECT_EQ(statics("wren.utils._DataPointer.DataPointer_Impl_", "fromInt").call(intArgs).toFloat(), 64);

    auto data = runtime::make<wren::utils::BytePointerData>();
    const Value pointerArgs[] = {Value(data), Value(bytes), Value(), Value(), 4};
    statics("wren.utils._BytePointer.BytePointer_Impl_", "set").call(pointerArgs);
    EXPECT_EQ(data->bytes.get(), bytes.get());
    EXPECT_EQ(data->offset, 4);
    const Value viaPointer[] = {Value(data)};
    EXPECT_EQ(statics("wren.utils._DataPointer.DataPointer_Impl_", "fromBytesPointer").call(viaPointer).toFloat(), base + 4);
}

TEST(Reflection, ViewFieldWritesLeaveTheViewWhereItWasMade) {
    const ClassInfo& info = classNamed("wren.utils.ArrayBufferView");
    auto view = wren::utils::ArrayBufferView::_new(4, 8);  // 16 bytes
    struct Case {
        const char* field;
        Value value;
        bool accepted;
    };
    const Case cases[] = {
        // The geometry is read-only by name, even where a write would still fit the buffer.
        {"length", 2, false},      {"length", 5, false},  {"byteLength", 8, false}, {"byteOffset", 8, false},
        {"byteOffset", -4, false}, {"type", 9, false},    {"bytesPerElement", 1, false},
        // A kind of the same element size only: Float32 to Int32, but not to Int8 or past the codes.
        {"type", 3, true},         {"type", 1, false},    {"type", 10, false},
        {"buffer", Value(wren::utils::Bytes::alloc(4)), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        const Value before = info.getField(*view, c.field);
        if (c.accepted) {
            info.setField(*view, c.field, c.value);
            EXPECT_EQ(info.getField(*view, c.field).toFloat(), c.value.toFloat());
        } else {
            EXPECT_ANY_THROW(info.setField(*view, c.field, c.value));
            EXPECT_TRUE(info.getField(*view, c.field) == before);
        }
    }
}
