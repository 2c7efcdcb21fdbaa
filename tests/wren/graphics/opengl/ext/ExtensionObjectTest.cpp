#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "runtime/ClassInfo.h"
#include "wren/graphics/opengl/ext/Extensions.h"

using runtime::ClassInfo;
using runtime::Value;

namespace {

Value create(const std::string& name) {
    const ClassInfo* info = ClassInfo::forName("wren.graphics.opengl.ext." + name);
    if (!info) return {};
    return Value(info->create());
}

std::string writeError(const Value& object, const std::string& name, const Value& value) {
    try {
        object.setField(name, value);
    } catch (const runtime::Exception& e) {
        return e.message();
    }
    return "<nothing thrown>";
}

const std::vector<std::string> kAllNames = {
#define EXTENSION_NAME(name) #name,
    WREN_GL_EXTENSIONS(EXTENSION_NAME)
#undef EXTENSION_NAME
};

}  // namespace

TEST(ExtensionObject, EveryClassIsRegisteredUnderItsNameAndStandsAlone) {
    ASSERT_EQ(kAllNames.size(), 106u);
    std::vector<const ClassInfo*> classes;
    for (const auto& name : kAllNames) {
        Value object = create(name);
        ASSERT_TRUE(object.isObject()) << name;
        EXPECT_EQ(object.toString(), name);
        EXPECT_EQ(object.classOf()->base(), nullptr) << name;
        for (const auto& field : object.fieldNames()) EXPECT_TRUE(object.field(field).isInt()) << name << "." << field;
        classes.push_back(object.classOf());
    }
    for (const ClassInfo* a : classes) {
        for (const ClassInfo* b : classes) EXPECT_EQ(a->isSubclassOf(b), a == b);
    }
}

// Values as the Khronos registry publishes them (the ES value where ES and desktop differ).
TEST(ExtensionObject, TokensHoldTheKhronosValues) {
    struct Case {
        const char* extension;
        const char* token;
        int32_t value;
    } cases[] = {
        {"EXT_texture_filter_anisotropic", "TEXTURE_MAX_ANISOTROPY_EXT", 0x84FE},
        {"EXT_texture_filter_anisotropic", "MAX_TEXTURE_MAX_ANISOTROPY_EXT", 0x84FF},
        {"KHR_debug", "DEBUG_OUTPUT", 0x92E0},
        {"KHR_debug", "CONTEXT_FLAG_DEBUG_BIT", 0x2},
        {"OES_stencil1", "STENCIL_INDEX1_OES", 0x8D46},
        {"OES_packed_depth_stencil", "DEPTH24_STENCIL8_OES", 0x88F0},
        {"EXT_packed_depth_stencil", "DEPTH24_STENCIL8_EXT", 0x88F0},
        {"OES_compressed_ETC1_RGB8_texture", "ETC1_RGB8_OES", 0x8D64},
        {"OES_element_index_uint", "UNSIGNED_INT", 0x1405},
        {"EXT_texture_compression_s3tc", "COMPRESSED_RGBA_S3TC_DXT5_EXT", 0x83F3},
        {"IMG_texture_compression_pvrtc", "COMPRESSED_RGBA_PVRTC_4BPPV1_IMG", 0x8C02},
        {"APPLE_texture_format_BGRA8888", "BGRA_EXT", 0x80E1},
        {"NVX_gpu_memory_info", "GPU_MEMORY_INFO_CURRENT_AVAILABLE_VIDMEM_NVX", 0x9049},
        {"QCOM_extended_get", "STATE_RESTORE", 0x8BDC},
        {"EXT_unpack_subimage", "UNPACK_ROW_LENGTH", 0xCF2},
        {"AMD_compressed_3DC_texture", "_3DC_XY_AMD", 0x87FA},
        {"EXT_separate_shader_objects", "ACTIVE_PROGRAM_EXT", 0x8259},
        // All-ones and sign-bit patterns read back as signed 32-bit integers.
        {"EXT_separate_shader_objects", "ALL_SHADER_BITS_EXT", -1},
        {"APPLE_sync", "TIMEOUT_IGNORED_APPLE", -1},
        {"APPLE_sync", "SYNC_FLUSH_COMMANDS_BIT_APPLE", 1},
        {"QCOM_tiled_rendering", "MULTISAMPLE_BUFFER_BIT7_QCOM", INT32_MIN},
        {"QCOM_tiled_rendering", "MULTISAMPLE_BUFFER_BIT6_QCOM", 0x40000000},
    };
    for (const auto& c : cases) {
        Value object = create(c.extension);
        ASSERT_TRUE(object.isObject()) << c.extension;
        Value read = object.field(c.token);
        ASSERT_TRUE(read.isInt()) << c.extension << "." << c.token;
        EXPECT_EQ(read.toInt32(), c.value) << c.extension << "." << c.token;
    }
}

TEST(ExtensionObject, NamesOutsideTheClassReadAsNull) {
    struct Case {
        const char* extension;
        const char* name;
    } cases[] = {
        {"OES_stencil1", "stencil_index1_oes"}, {"OES_stencil1", "GL_STENCIL_INDEX1_OES"}, {"OES_stencil1", ""},
        {"KHR_debug", "DEBUG_OUTPUT_KHR"},      {"QCOM_extended_get", "STATE_RESTORE_QCOM"},
        {"AMD_compressed_3DC_texture", "3DC_XY_AMD"}, {"NV_read_buffer_front", "READ_BUFFER_NV"},
        {"OES_texture_npot", "anything"},
    };
    for (const auto& c : cases) EXPECT_TRUE(create(c.extension).field(c.name).isNull()) << c.extension << " " << c.name;
}

TEST(ExtensionObject, FieldListsKeepEachClassesOwnOrder) {
    struct Case {
        const char* extension;
        size_t count;
        const char* first;
        const char* last;
    } cases[] = {
        {"KHR_debug", 38, "DEBUG_OUTPUT_SYNCHRONOUS", "STACK_UNDERFLOW"},
        {"KHR_texture_compression_astc_ldr", 28, "COMPRESSED_RGBA_ASTC_4x4_KHR", "COMPRESSED_SRGB8_ALPHA8_ASTC_12x12_KHR"},
        {"EXT_texture_storage", 23, "TEXTURE_IMMUTABLE_FORMAT_EXT", "RG16F_EXT"},
        {"NV_draw_buffers", 33, "MAX_DRAW_BUFFERS_NV", "COLOR_ATTACHMENT15_NV"},
        {"QCOM_tiled_rendering", 32, "COLOR_BUFFER_BIT0_QCOM", "MULTISAMPLE_BUFFER_BIT7_QCOM"},
        {"APPLE_sync", 16, "SYNC_OBJECT_APPLE", "TIMEOUT_IGNORED_APPLE"},
        {"AMD_compressed_ATC_texture", 3, "ATC_RGB_AMD", "ATC_RGBA_INTERPOLATED_ALPHA_AMD"},
        {"ANGLE_instanced_arrays", 1, "VERTEX_ATTRIB_ARRAY_DIVISOR_ANGLE", "VERTEX_ATTRIB_ARRAY_DIVISOR_ANGLE"},
    };
    for (const auto& c : cases) {
        const auto names = create(c.extension).fieldNames();
        ASSERT_EQ(names.size(), c.count) << c.extension;
        EXPECT_EQ(names.front(), c.first) << c.extension;
        EXPECT_EQ(names.back(), c.last) << c.extension;
    }
    const auto draw = create("NV_draw_buffers").fieldNames();
    EXPECT_EQ(draw[10], "DRAW_BUFFER9_NV");
    EXPECT_EQ(draw[11], "DRAW_BUFFER10_NV");
    const auto robust = create("EXT_robustness").fieldNames();
    EXPECT_EQ(robust[3], "CONTEXT_ROBUST_ACCESS_EXT");
    for (const char* empty : {"OES_depth_texture", "EXT_debug_marker", "NV_read_stencil", "QCOM_extended_get2",
                              "APPLE_copy_texture_levels", "ARM_rgba8"}) {
        Value object = create(empty);
        EXPECT_TRUE(object.fieldNames().empty()) << empty;
        EXPECT_EQ(writeError(object, "X", 1), "Invalid field:X") << empty;
    }
}

TEST(ExtensionObject, WritesByNameConvertToTheTokenAndStayOnThatObject) {
    struct Case {
        Value written;
        int32_t stored;
    } cases[] = {
        {Value(7), 7},          {Value(3.99), 3},           {Value(-3.99), -3},
        {Value(2.5e9), INT32_MIN}, {Value(NAN), INT32_MIN}, {Value(true), 1},
        {Value(false), 0},      {Value(), 0},
    };
    for (const auto& c : cases) {
        Value object = create("OES_rgb8_rgba8");
        object.setField("RGB8_OES", c.written);
        EXPECT_EQ(object.field("RGB8_OES").toInt32(), c.stored) << c.written.toString();
        EXPECT_EQ(object.field("RGBA8_OES").toInt32(), 0x8058);
    }
    Value halfFloat = create("OES_texture_half_float");
    halfFloat.setField("HALF_FLOAT_OES", true);
    EXPECT_EQ(create("OES_texture_half_float").field("HALF_FLOAT_OES").toInt32(), 0x8D61);
    EXPECT_EQ(create("OES_vertex_half_float").field("HALF_FLOAT_OES").toInt32(), 0x8D61);
    EXPECT_EQ(create("OES_vertex_half_float").toString(), "OES_vertex_half_float");

    Value blit = create("ANGLE_framebuffer_blit");
    blit.setField("READ_FRAMEBUFFER_ANGLE", 1);
    EXPECT_EQ(create("APPLE_framebuffer_multisample").field("READ_FRAMEBUFFER_APPLE").toInt32(), 0x8CA8);
    EXPECT_EQ(create("ANGLE_framebuffer_blit").field("READ_FRAMEBUFFER_ANGLE").toInt32(), 0x8CA8);

    EXPECT_EQ(writeError(create("KHR_debug"), "DEBUG_OUTPUT_KHR", 1), "Invalid field:DEBUG_OUTPUT_KHR");
    EXPECT_EQ(writeError(create("OES_vertex_array_object"), "isVertexArrayOES", 1), "Invalid field:isVertexArrayOES");
    EXPECT_EQ(writeError(create("ANGLE_instanced_arrays"), "vertexAttribDivisorANGLE", 1),
              "Invalid field:vertexAttribDivisorANGLE");
}

TEST(ExtensionObject, FunctionMembersDoNothing) {
    Value vao = create("OES_vertex_array_object");
    EXPECT_EQ(vao.fieldNames(), std::vector<std::string>{"VERTEX_ARRAY_BINDING_OES"});
    const Value args[] = {Value(5)};
    Value isVertexArray = vao.field("isVertexArrayOES");
    ASSERT_TRUE(isVertexArray.isFunction());
    EXPECT_EQ(isVertexArray.call(args), Value(false));
    EXPECT_TRUE(vao.field("createVertexArrayOES").call().isNull());
    EXPECT_TRUE(vao.field("bindVertexArrayOES").call(args).isNull());
    EXPECT_TRUE(vao.field("deleteVertexArrayOES").call(args).isNull());

    Value instanced = create("ANGLE_instanced_arrays");
    const Value five[] = {Value(1), Value(2), Value(3), Value(4.5), Value(6)};
    Value draw = instanced.field("drawElementsInstancedANGLE");
    ASSERT_TRUE(draw.isFunction());
    EXPECT_TRUE(draw.call(five).isNull());
    EXPECT_TRUE(instanced.field("drawArraysInstancedANGLE").call(five).isNull());
    EXPECT_TRUE(instanced.field("vertexAttribDivisorANGLE").call(five).isNull());
    EXPECT_EQ(instanced.field("VERTEX_ATTRIB_ARRAY_DIVISOR_ANGLE").toInt32(), 0x88FE);

    EXPECT_EQ(instanced.classOf()->methodNames(), (std::vector<std::string>{"drawArraysInstancedANGLE",
                                                                             "drawElementsInstancedANGLE",
                                                                             "vertexAttribDivisorANGLE"}));
    EXPECT_TRUE(create("OES_stencil1").classOf()->methodNames().empty());
    EXPECT_TRUE(create("OES_stencil1").classOf()->staticNames().empty());
}
