#include <gtest/gtest.h>

#include "ImageFixtures.h"
#include "runtime/ClassInfo.h"
#include "wren/graphics/ImageType.h"
#include "wren/math/ColorMatrix.h"

using namespace image_fixtures;
using runtime::Value;
using wren::graphics::ImageType;

// A canvas image's fill and copy drive its drawing context by name; this one records the calls.
TEST(ImageCanvasTest, FillAndCopyDriveTheContext) {
    auto calls = std::make_shared<std::vector<std::string>>();
    const Value context = Value::object();
    for (const char* name : {"clearRect", "fillRect", "drawImage"}) {
        context.setField(name, Value(runtime::DynamicFunction([calls, name](runtime::Args a) {
                             std::string line = name;
                             for (const Value& v : a) line += " " + v.toString();
                             calls->push_back(line);
                             return Value();
                         })));
    }
    auto image = runtime::make<Image>(nullptr, 1, 2, 4, 4, std::nullopt, ImageType::CANVAS);
    image->buffer->__srcContext = context.asObject();
    image->fillRect(runtime::make<wren::math::Rectangle>(0, 0, 2, 2), static_cast<int32_t>(0x80FF0040u), 1);
    ASSERT_EQ(calls->size(), 2u);
    EXPECT_EQ((*calls)[0], "clearRect 1 2 2 2");
    EXPECT_EQ((*calls)[1], "fillRect 1 2 2 2");
    EXPECT_EQ(context.field("fillStyle").toString(), "rgba(255, 0, 64, 0.501960784313725)");
    EXPECT_EQ(image->version, 1);

    auto source = runtime::make<Image>(nullptr, 0, 0, 4, 4, std::nullopt, ImageType::CANVAS);
    image->copyPixels(source, runtime::make<wren::math::Rectangle>(0, 0, 2, 2), runtime::make<wren::math::Vector2>(1, 1));
    EXPECT_EQ(calls->back(), "drawImage null 0 0 2 2 2 3 2 2");
    EXPECT_EQ(context.field("globalCompositeOperation").toString(), "source-over");

    // The reads turn the image back into a data image.
    static_cast<void>(image->getPixel32(0, 0));
    EXPECT_EQ(image->type, ImageType::DATA);
}

TEST(ImageCanvasTest, ColourTablesAndContextByName) {
    const auto* tables = runtime::ClassInfo::forName("wren.math._ColorMatrix.ColorMatrix_Impl_");
    ASSERT_NE(tables, nullptr);
    auto matrix = runtime::make<wren::utils::Float32Array>(20);
    matrix->set(0, 0.5);
    const Value args[] = {Value(matrix)};
    const Value red = tables->getStatic("getRedTable").call(args);
    EXPECT_EQ(red.as<wren::utils::UInt8Array>()->get(255), 127);

    const auto* cairo = runtime::ClassInfo::forName("wren.graphics.cairo.Cairo");
    ASSERT_NE(cairo, nullptr);
    const Value cr(cairo->create());
    EXPECT_TRUE(cr.field("handle").isNull());
}
