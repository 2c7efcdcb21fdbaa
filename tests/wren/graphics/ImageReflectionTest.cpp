#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "ImageFixtures.h"
#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"
#include "wren/_internal/graphics/ImageDataUtil.h"
#include "wren/graphics/Image.h"
#include "wren/graphics/ImageBuffer.h"
#include "wren/graphics/ImageChannel.h"
#include "wren/graphics/ImageType.h"

using namespace image_fixtures;
using runtime::ClassInfo;
using runtime::EnumInfo;
using runtime::Value;

TEST(ImageReflectionTest, EnumerationsByName) {
    const EnumInfo* type = EnumInfo::forName("wren.graphics.ImageType");
    ASSERT_NE(type, nullptr);
    const Value data = type->create("DATA");
    EXPECT_EQ(data.asEnum(), wren::graphics::imageTypeValue(wren::graphics::ImageType::DATA).asEnum());
    EXPECT_EQ(data.asEnum()->index, 1);
    EXPECT_EQ(EnumInfo::forName("wren.graphics.ImageChannel")->create("ALPHA").asEnum()->index, 3);
    EXPECT_THROW((void)type->create("PIXELS"), runtime::Exception);
    const Value one[] = {Value(1)};
    EXPECT_THROW((void)type->create("DATA", one), runtime::Exception);
}

TEST(ImageReflectionTest, ImagesAndBuffersByName) {
    const ClassInfo* imageClass = ClassInfo::forName("wren.graphics.Image");
    ASSERT_NE(imageClass, nullptr);
    const Value args[] = {Value(), Value(0), Value(0), Value(2), Value(2), Value(static_cast<int32_t>(0xFF0000FF))};
    const Value image(imageClass->create(args));
    EXPECT_EQ(image.field("version").toInt32(), 1);
    EXPECT_EQ(image.field("type").asEnum()->constructorName(), "DATA");
    EXPECT_TRUE(image.field("buffer").isObject());
    EXPECT_EQ(image.field("buffer").field("stride").toInt32(), 8);
    EXPECT_TRUE(image.field("buffer").field("src").isNull());
    EXPECT_THROW(image.field("buffer").setField("stride", 4), runtime::Exception);
    image.setField("format", 1);  // through the setter: the bytes are reordered
    EXPECT_EQ(image.field("version").toInt32(), 2);
    EXPECT_EQ(image.asObject()->getClass()->getProperty(*image.asObject(), "format").toInt32(), 1);

    const Value bufferArgs[] = {Value(), Value(10), Value(1), Value(24)};
    const Value buffer(ClassInfo::forName("wren.graphics.ImageBuffer")->create(bufferArgs));
    EXPECT_EQ(buffer.field("stride").toInt32(), 30);
    EXPECT_EQ(buffer.field("format").toInt32(), 0);
    EXPECT_TRUE(buffer.field("transparent").toBool());
}

TEST(ImageReflectionTest, PixelOperationsByName) {
    const ClassInfo* util = ClassInfo::forName("wren._internal.graphics.ImageDataUtil");
    ASSERT_NE(util, nullptr);
    auto image = blankImage(2, 2);
    const Value fillArgs[] = {Value(image), Value(runtime::make<wren::math::Rectangle>(0, 0, 1, 1)),
                              Value(static_cast<int32_t>(0x11223344))};
    util->getStatic("fillRect").call(fillArgs);
    EXPECT_EQ(pixelAt(*image, 0, 0), 0x11223344u);
    const Value readArgs[] = {Value(image), Value(0), Value(0), Value(1)};
    EXPECT_EQ(static_cast<uint32_t>(util->getStatic("getPixel32").call(readArgs).toInt32()), 0x44112233u);

    const Value viewArgs[] = {Value(image), Value(runtime::make<wren::math::Rectangle>(1, 0, 5, 5))};
    const Value view(ClassInfo::forName("wren._internal.graphics._ImageDataUtil.ImageDataView")->create(viewArgs));
    EXPECT_EQ(view.field("width").toInt32(), 1);
    EXPECT_EQ(view.field("byteOffset").toInt32(), 4);
}

TEST(ImageReflectionTest, NullArgumentsByNameChangeNothing) {
    const ClassInfo* util = ClassInfo::forName("wren._internal.graphics.ImageDataUtil");
    auto image = blankImage(2, 2);
    const Value red = wren::graphics::imageChannelValue(wren::graphics::ImageChannel::RED);
    const Value notARectangle(runtime::make<wren::math::Vector2>(0, 0));
    struct Case {
        const char* name;
        std::vector<Value> args;
        size_t rectangle;  // where the rectangle goes
    } cases[] = {
        {"copyPixels", {Value(image), Value(image), Value(), Value()}, 2},
        {"copyChannel", {Value(image), Value(image), Value(), Value(), red, red}, 2},
        {"colorTransform", {Value(image), Value(), Value()}, 1},
        {"fillRect", {Value(), Value()}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NO_THROW(util->getStatic(c.name).call(c.args));
        // An object of another class where the rectangle goes is refused, not taken as null.
        std::vector<Value> wrong = c.args;
        wrong[c.rectangle] = notARectangle;
        try {
            util->getStatic(c.name).call(wrong);
            ADD_FAILURE() << "taken";
        } catch (const runtime::Exception& e) {
            EXPECT_EQ(e.message(), "Invalid Cast");
        }
    }
    EXPECT_EQ(image->version, 0);
    const Value imageValue(image);
    const Value copyArgs[] = {Value(image), Value(), Value()};
    EXPECT_NO_THROW(image->getClass()->method(*image, "copyPixels").call(copyArgs));
    EXPECT_EQ(imageValue.field("version").toInt32(), 0);
}

// An image over another picture forwards its reads with its offsets added: written by name at
// either end of the int range, the offsets are summed wide and the read finds no pixel there.
TEST(ImageReflectionTest, AForwardedReadSumsOffsetsWrittenByNameWide) {
    auto source = blankImage(2, 2);
    source->fillRect(runtime::make<wren::math::Rectangle>(1, 1, 1, 1), static_cast<int32_t>(0x11223344));
    auto buffer = runtime::make<wren::graphics::ImageBuffer>(nullptr, 2, 2);
    buffer->__srcBitmapData = source;
    auto image = runtime::make<wren::graphics::Image>(buffer, 0, 0, 2, 2, std::nullopt, wren::graphics::ImageType::FLASH);
    const ClassInfo& info = *image->getClass();
    EXPECT_EQ(image->getPixel32(1, 1), source->getPixel32(1, 1));
    for (const int32_t offset : {INT32_MAX, INT32_MIN}) {
        SCOPED_TRACE(offset);
        info.setField(*image, "offsetX", Value(offset));
        info.setField(*image, "offsetY", Value(offset));
        EXPECT_EQ(image->getPixel32(1, 1), 0);
    }
}

// A channel or an image type by name is only one of its own values or indexes: another
// enumeration's value, text, a fraction, an index past the end or a missing channel is refused.
TEST(ImageReflectionTest, ChannelAndTypeArgumentsTakeOnlyTheirOwnValues) {
    using wren::graphics::ImageChannel;
    using wren::graphics::ImageType;
    const ClassInfo* util = ClassInfo::forName("wren._internal.graphics.ImageDataUtil");
    const ClassInfo* imageClass = ClassInfo::forName("wren.graphics.Image");
    ASSERT_NE(util, nullptr);
    ASSERT_NE(imageClass, nullptr);
    auto image = blankImage(2, 2);
    const Value red = wren::graphics::imageChannelValue(ImageChannel::RED);
    const auto copyChannel = [&](size_t at) {
        return [&, at](const Value& v) {
            std::vector<Value> args = {Value(image), Value(image), Value(), Value(), red, red};
            args[at] = v;
            (void)util->getStatic("copyChannel").call(args);
        };
    };
    const auto imageOfType = [&](const Value& v) {
        (void)imageClass->create(std::vector<Value>{Value(), Value(0), Value(0), Value(2), Value(2), Value(), v});
    };
    const struct {
        const char* what;
        std::function<void(const Value&)> call;
        Value own, otherEnumeration;
        bool nullTaken;  // null is the argument's absence
    } cases[] = {
        {"the source channel", copyChannel(4), Value(3), wren::graphics::imageTypeValue(ImageType::DATA), false},
        {"the destination channel", copyChannel(5), wren::graphics::imageChannelValue(ImageChannel::ALPHA),
         wren::graphics::imageTypeValue(ImageType::DATA), false},
        {"an image's type", imageOfType, wren::graphics::imageTypeValue(ImageType::DATA), red, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NO_THROW(c.call(c.own));
        std::vector<Value> refused = {c.otherEnumeration, Value("RED"), Value(1.5), Value(4), Value(-1), Value::object()};
        if (!c.nullTaken) refused.emplace_back();
        for (const Value& v : refused) {
            SCOPED_TRACE(v.toString());
            EXPECT_THROW(c.call(v), runtime::Exception);
        }
    }
    EXPECT_EQ(image->version, 0);
}
