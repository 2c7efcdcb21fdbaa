#!/usr/bin/env python3
"""Writes the GL extension classes under wren/graphics/opengl/ext/ and checks the render context's
own constants against the same headers.

Each extension the render context can hand out becomes one class whose fields are the
extension's tokens, in the order listed below (the order is the class's own). The token values
are facts of the platform API, so they are read from the Khronos headers that Debian ships
(libgles-dev, libgl-dev) rather than typed in: the ES headers first, then the desktop ones, since
a few tokens that both define differ between them.

    python3 scripts/gl_extensions.py            # writes the files
    python3 scripts/gl_extensions.py --check    # fails when the written files are out of date
"""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
OUT = ROOT / "wren" / "graphics" / "opengl" / "ext"

HEADERS = [
    "/usr/include/GLES2/gl2.h",
    "/usr/include/GLES2/gl2ext.h",
    "/usr/include/GLES3/gl3.h",
    "/usr/include/GLES3/gl31.h",
    "/usr/include/GLES3/gl32.h",
    "/usr/include/GL/glext.h",
    "/usr/include/GL/gl.h",
    "/usr/include/GL/glcorearb.h",
]

# Extension name (without "GL_") -> its token names (without "GL_"), in field order. A token
# name that is not a C++ identifier (3DC_X_AMD) is held with a leading underscore.
EXTENSIONS = [
    ("AMD_compressed_3DC_texture", [
        "_3DC_X_AMD", "_3DC_XY_AMD",
    ]),
    ("AMD_compressed_ATC_texture", [
        "ATC_RGB_AMD", "ATC_RGBA_EXPLICIT_ALPHA_AMD", "ATC_RGBA_INTERPOLATED_ALPHA_AMD",
    ]),
    ("AMD_performance_monitor", [
        "COUNTER_TYPE_AMD", "COUNTER_RANGE_AMD", "UNSIGNED_INT64_AMD", "PERCENTAGE_AMD",
        "PERFMON_RESULT_AVAILABLE_AMD", "PERFMON_RESULT_SIZE_AMD", "PERFMON_RESULT_AMD",
    ]),
    ("AMD_program_binary_Z400", [
        "Z400_BINARY_AMD",
    ]),
    ("ANGLE_framebuffer_blit", [
        "READ_FRAMEBUFFER_ANGLE", "DRAW_FRAMEBUFFER_ANGLE", "DRAW_FRAMEBUFFER_BINDING_ANGLE",
        "READ_FRAMEBUFFER_BINDING_ANGLE",
    ]),
    ("ANGLE_framebuffer_multisample", [
        "RENDERBUFFER_SAMPLES_ANGLE", "FRAMEBUFFER_INCOMPLETE_MULTISAMPLE_ANGLE",
        "MAX_SAMPLES_ANGLE",
    ]),
    ("ANGLE_instanced_arrays", [
        "VERTEX_ATTRIB_ARRAY_DIVISOR_ANGLE",
    ]),
    ("ANGLE_pack_reverse_row_order", [
        "PACK_REVERSE_ROW_ORDER_ANGLE",
    ]),
    ("ANGLE_texture_compression_dxt3", [
        "COMPRESSED_RGBA_S3TC_DXT3_ANGLE",
    ]),
    ("ANGLE_texture_compression_dxt5", [
        "COMPRESSED_RGBA_S3TC_DXT5_ANGLE",
    ]),
    ("ANGLE_texture_usage", [
        "TEXTURE_USAGE_ANGLE", "FRAMEBUFFER_ATTACHMENT_ANGLE",
    ]),
    ("ANGLE_translated_shader_source", [
        "TRANSLATED_SHADER_SOURCE_LENGTH_ANGLE",
    ]),
    ("APPLE_copy_texture_levels", []),
    ("APPLE_framebuffer_multisample", [
        "RENDERBUFFER_SAMPLES_APPLE", "FRAMEBUFFER_INCOMPLETE_MULTISAMPLE_APPLE",
        "MAX_SAMPLES_APPLE", "READ_FRAMEBUFFER_APPLE", "DRAW_FRAMEBUFFER_APPLE",
        "DRAW_FRAMEBUFFER_BINDING_APPLE", "READ_FRAMEBUFFER_BINDING_APPLE",
    ]),
    ("APPLE_rgb_422", [
        "RGB_422_APPLE", "UNSIGNED_SHORT_8_8_APPLE", "UNSIGNED_SHORT_8_8_REV_APPLE",
    ]),
    ("APPLE_sync", [
        "SYNC_OBJECT_APPLE", "MAX_SERVER_WAIT_TIMEOUT_APPLE", "OBJECT_TYPE_APPLE",
        "SYNC_CONDITION_APPLE", "SYNC_STATUS_APPLE", "SYNC_FLAGS_APPLE", "SYNC_FENCE_APPLE",
        "SYNC_GPU_COMMANDS_COMPLETE_APPLE", "UNSIGNALED_APPLE", "SIGNALED_APPLE",
        "ALREADY_SIGNALED_APPLE", "TIMEOUT_EXPIRED_APPLE", "CONDITION_SATISFIED_APPLE",
        "WAIT_FAILED_APPLE", "SYNC_FLUSH_COMMANDS_BIT_APPLE", "TIMEOUT_IGNORED_APPLE",
    ]),
    ("APPLE_texture_format_BGRA8888", [
        "BGRA_EXT",
    ]),
    ("APPLE_texture_max_level", [
        "TEXTURE_MAX_LEVEL_APPLE",
    ]),
    ("ARM_mali_program_binary", [
        "MALI_PROGRAM_BINARY_ARM",
    ]),
    ("ARM_mali_shader_binary", [
        "MALI_SHADER_BINARY_ARM",
    ]),
    ("ARM_rgba8", []),
    ("DMP_shader_binary", [
        "SHADER_BINARY_DMP",
    ]),
    ("EXT_bgra", [
        "BGR_EXT", "BGRA_EXT",
    ]),
    ("EXT_blend_minmax", [
        "MIN_EXT", "MAX_EXT",
    ]),
    ("EXT_color_buffer_float", []),
    ("EXT_color_buffer_half_float", [
        "RGBA16F_EXT", "RGB16F_EXT", "RG16F_EXT", "R16F_EXT",
        "FRAMEBUFFER_ATTACHMENT_COMPONENT_TYPE_EXT", "UNSIGNED_NORMALIZED_EXT",
    ]),
    ("EXT_debug_label", [
        "PROGRAM_PIPELINE_OBJECT_EXT", "PROGRAM_OBJECT_EXT", "SHADER_OBJECT_EXT",
        "BUFFER_OBJECT_EXT", "QUERY_OBJECT_EXT", "VERTEX_ARRAY_OBJECT_EXT",
    ]),
    ("EXT_debug_marker", []),
    ("EXT_discard_framebuffer", [
        "COLOR_EXT", "DEPTH_EXT", "STENCIL_EXT",
    ]),
    ("EXT_map_buffer_range", [
        "MAP_READ_BIT_EXT", "MAP_WRITE_BIT_EXT", "MAP_INVALIDATE_RANGE_BIT_EXT",
        "MAP_INVALIDATE_BUFFER_BIT_EXT", "MAP_FLUSH_EXPLICIT_BIT_EXT",
        "MAP_UNSYNCHRONIZED_BIT_EXT",
    ]),
    ("EXT_multi_draw_arrays", []),
    ("EXT_multisampled_render_to_texture", [
        "FRAMEBUFFER_ATTACHMENT_TEXTURE_SAMPLES_EXT", "RENDERBUFFER_SAMPLES_EXT",
        "FRAMEBUFFER_INCOMPLETE_MULTISAMPLE_EXT", "MAX_SAMPLES_EXT",
    ]),
    ("EXT_multiview_draw_buffers", [
        "COLOR_ATTACHMENT_EXT", "MULTIVIEW_EXT", "DRAW_BUFFER_EXT", "READ_BUFFER_EXT",
        "MAX_MULTIVIEW_BUFFERS_EXT",
    ]),
    ("EXT_occlusion_query_boolean", [
        "ANY_SAMPLES_PASSED_EXT", "ANY_SAMPLES_PASSED_CONSERVATIVE_EXT", "CURRENT_QUERY_EXT",
        "QUERY_RESULT_EXT", "QUERY_RESULT_AVAILABLE_EXT",
    ]),
    ("EXT_packed_depth_stencil", [
        "DEPTH_STENCIL_EXT", "UNSIGNED_INT_24_8_EXT", "DEPTH24_STENCIL8_EXT",
        "TEXTURE_STENCIL_SIZE_EXT",
    ]),
    ("EXT_read_format_bgra", [
        "BGRA_EXT", "UNSIGNED_SHORT_4_4_4_4_REV_EXT", "UNSIGNED_SHORT_1_5_5_5_REV_EXT",
    ]),
    ("EXT_robustness", [
        "GUILTY_CONTEXT_RESET_EXT", "INNOCENT_CONTEXT_RESET_EXT", "UNKNOWN_CONTEXT_RESET_EXT",
        "CONTEXT_ROBUST_ACCESS_EXT", "RESET_NOTIFICATION_STRATEGY_EXT",
        "LOSE_CONTEXT_ON_RESET_EXT", "NO_RESET_NOTIFICATION_EXT",
    ]),
    ("EXT_sRGB", [
        "SRGB_EXT", "SRGB_ALPHA_EXT", "SRGB8_ALPHA8_EXT",
        "FRAMEBUFFER_ATTACHMENT_COLOR_ENCODING_EXT",
    ]),
    ("EXT_separate_shader_objects", [
        "VERTEX_SHADER_BIT_EXT", "FRAGMENT_SHADER_BIT_EXT", "ALL_SHADER_BITS_EXT",
        "PROGRAM_SEPARABLE_EXT", "ACTIVE_PROGRAM_EXT", "PROGRAM_PIPELINE_BINDING_EXT",
    ]),
    ("EXT_shader_framebuffer_fetch", [
        "FRAGMENT_SHADER_DISCARDS_SAMPLES_EXT",
    ]),
    ("EXT_shader_texture_lod", []),
    ("EXT_shadow_samplers", [
        "TEXTURE_COMPARE_MODE_EXT", "TEXTURE_COMPARE_FUNC_EXT", "COMPARE_REF_TO_TEXTURE_EXT",
        "SAMPLER_2D_SHADOW_EXT",
    ]),
    ("EXT_texture_compression_dxt1", [
        "COMPRESSED_RGB_S3TC_DXT1_EXT", "COMPRESSED_RGBA_S3TC_DXT1_EXT",
    ]),
    ("EXT_texture_compression_s3tc", [
        "COMPRESSED_RGB_S3TC_DXT1_EXT", "COMPRESSED_RGBA_S3TC_DXT1_EXT",
        "COMPRESSED_RGBA_S3TC_DXT3_EXT", "COMPRESSED_RGBA_S3TC_DXT5_EXT",
    ]),
    ("EXT_texture_filter_anisotropic", [
        "TEXTURE_MAX_ANISOTROPY_EXT", "MAX_TEXTURE_MAX_ANISOTROPY_EXT",
    ]),
    ("EXT_texture_format_BGRA8888", [
        "BGRA_EXT",
    ]),
    ("EXT_texture_rg", [
        "RED_EXT", "RG_EXT", "R8_EXT", "RG8_EXT",
    ]),
    ("EXT_texture_storage", [
        "TEXTURE_IMMUTABLE_FORMAT_EXT", "ALPHA8_EXT", "LUMINANCE8_EXT", "LUMINANCE8_ALPHA8_EXT",
        "RGBA32F_EXT", "RGB32F_EXT", "ALPHA32F_EXT", "LUMINANCE32F_EXT", "LUMINANCE_ALPHA32F_EXT",
        "RGBA16F_EXT", "RGB16F_EXT", "ALPHA16F_EXT", "LUMINANCE16F_EXT", "LUMINANCE_ALPHA16F_EXT",
        "RGB10_A2_EXT", "RGB10_EXT", "BGRA8_EXT", "R8_EXT", "RG8_EXT", "R32F_EXT", "RG32F_EXT",
        "R16F_EXT", "RG16F_EXT",
    ]),
    ("EXT_texture_type_2_10_10_10_REV", [
        "UNSIGNED_INT_2_10_10_10_REV_EXT",
    ]),
    ("EXT_unpack_subimage", [
        "UNPACK_ROW_LENGTH", "UNPACK_SKIP_ROWS", "UNPACK_SKIP_PIXELS",
    ]),
    ("FJ_shader_binary_GCCSO", [
        "GCCSO_SHADER_BINARY_FJ",
    ]),
    ("IMG_multisampled_render_to_texture", [
        "RENDERBUFFER_SAMPLES_IMG", "FRAMEBUFFER_INCOMPLETE_MULTISAMPLE_IMG", "MAX_SAMPLES_IMG",
        "TEXTURE_SAMPLES_IMG",
    ]),
    ("IMG_program_binary", [
        "SGX_PROGRAM_BINARY_IMG",
    ]),
    ("IMG_read_format", [
        "BGRA_IMG", "UNSIGNED_SHORT_4_4_4_4_REV_IMG",
    ]),
    ("IMG_shader_binary", [
        "SGX_BINARY_IMG",
    ]),
    ("IMG_texture_compression_pvrtc", [
        "COMPRESSED_RGB_PVRTC_4BPPV1_IMG", "COMPRESSED_RGB_PVRTC_2BPPV1_IMG",
        "COMPRESSED_RGBA_PVRTC_4BPPV1_IMG", "COMPRESSED_RGBA_PVRTC_2BPPV1_IMG",
    ]),
    ("KHR_debug", [
        "DEBUG_OUTPUT_SYNCHRONOUS", "DEBUG_NEXT_LOGGED_MESSAGE_LENGTH", "DEBUG_CALLBACK_FUNCTION",
        "DEBUG_CALLBACK_USER_PARAM", "DEBUG_SOURCE_API", "DEBUG_SOURCE_WINDOW_SYSTEM",
        "DEBUG_SOURCE_SHADER_COMPILER", "DEBUG_SOURCE_THIRD_PARTY", "DEBUG_SOURCE_APPLICATION",
        "DEBUG_SOURCE_OTHER", "DEBUG_TYPE_ERROR", "DEBUG_TYPE_DEPRECATED_BEHAVIOR",
        "DEBUG_TYPE_UNDEFINED_BEHAVIOR", "DEBUG_TYPE_PORTABILITY", "DEBUG_TYPE_PERFORMANCE",
        "DEBUG_TYPE_OTHER", "DEBUG_TYPE_MARKER", "DEBUG_TYPE_PUSH_GROUP", "DEBUG_TYPE_POP_GROUP",
        "DEBUG_SEVERITY_NOTIFICATION", "MAX_DEBUG_GROUP_STACK_DEPTH", "DEBUG_GROUP_STACK_DEPTH",
        "BUFFER", "SHADER", "PROGRAM", "QUERY", "SAMPLER", "MAX_LABEL_LENGTH",
        "MAX_DEBUG_MESSAGE_LENGTH", "MAX_DEBUG_LOGGED_MESSAGES", "DEBUG_LOGGED_MESSAGES",
        "DEBUG_SEVERITY_HIGH", "DEBUG_SEVERITY_MEDIUM", "DEBUG_SEVERITY_LOW", "DEBUG_OUTPUT",
        "CONTEXT_FLAG_DEBUG_BIT", "STACK_OVERFLOW", "STACK_UNDERFLOW",
    ]),
    ("KHR_texture_compression_astc_ldr", [
        "COMPRESSED_RGBA_ASTC_4x4_KHR", "COMPRESSED_RGBA_ASTC_5x4_KHR",
        "COMPRESSED_RGBA_ASTC_5x5_KHR", "COMPRESSED_RGBA_ASTC_6x5_KHR",
        "COMPRESSED_RGBA_ASTC_6x6_KHR", "COMPRESSED_RGBA_ASTC_8x5_KHR",
        "COMPRESSED_RGBA_ASTC_8x6_KHR", "COMPRESSED_RGBA_ASTC_8x8_KHR",
        "COMPRESSED_RGBA_ASTC_10x5_KHR", "COMPRESSED_RGBA_ASTC_10x6_KHR",
        "COMPRESSED_RGBA_ASTC_10x8_KHR", "COMPRESSED_RGBA_ASTC_10x10_KHR",
        "COMPRESSED_RGBA_ASTC_12x10_KHR", "COMPRESSED_RGBA_ASTC_12x12_KHR",
        "COMPRESSED_SRGB8_ALPHA8_ASTC_4x4_KHR", "COMPRESSED_SRGB8_ALPHA8_ASTC_5x4_KHR",
        "COMPRESSED_SRGB8_ALPHA8_ASTC_5x5_KHR", "COMPRESSED_SRGB8_ALPHA8_ASTC_6x5_KHR",
        "COMPRESSED_SRGB8_ALPHA8_ASTC_6x6_KHR", "COMPRESSED_SRGB8_ALPHA8_ASTC_8x5_KHR",
        "COMPRESSED_SRGB8_ALPHA8_ASTC_8x6_KHR", "COMPRESSED_SRGB8_ALPHA8_ASTC_8x8_KHR",
        "COMPRESSED_SRGB8_ALPHA8_ASTC_10x5_KHR", "COMPRESSED_SRGB8_ALPHA8_ASTC_10x6_KHR",
        "COMPRESSED_SRGB8_ALPHA8_ASTC_10x8_KHR", "COMPRESSED_SRGB8_ALPHA8_ASTC_10x10_KHR",
        "COMPRESSED_SRGB8_ALPHA8_ASTC_12x10_KHR", "COMPRESSED_SRGB8_ALPHA8_ASTC_12x12_KHR",
    ]),
    ("NV_coverage_sample", [
        "COVERAGE_COMPONENT_NV", "COVERAGE_COMPONENT4_NV", "COVERAGE_ATTACHMENT_NV",
        "COVERAGE_BUFFERS_NV", "COVERAGE_SAMPLES_NV", "COVERAGE_ALL_FRAGMENTS_NV",
        "COVERAGE_EDGE_FRAGMENTS_NV", "COVERAGE_AUTOMATIC_NV", "COVERAGE_BUFFER_BIT_NV",
    ]),
    ("NV_depth_nonlinear", [
        "DEPTH_COMPONENT16_NONLINEAR_NV",
    ]),
    ("NV_draw_buffers", [
        "MAX_DRAW_BUFFERS_NV", "DRAW_BUFFER0_NV", "DRAW_BUFFER1_NV", "DRAW_BUFFER2_NV",
        "DRAW_BUFFER3_NV", "DRAW_BUFFER4_NV", "DRAW_BUFFER5_NV", "DRAW_BUFFER6_NV",
        "DRAW_BUFFER7_NV", "DRAW_BUFFER8_NV", "DRAW_BUFFER9_NV", "DRAW_BUFFER10_NV",
        "DRAW_BUFFER11_NV", "DRAW_BUFFER12_NV", "DRAW_BUFFER13_NV", "DRAW_BUFFER14_NV",
        "DRAW_BUFFER15_NV", "COLOR_ATTACHMENT0_NV", "COLOR_ATTACHMENT1_NV", "COLOR_ATTACHMENT2_NV",
        "COLOR_ATTACHMENT3_NV", "COLOR_ATTACHMENT4_NV", "COLOR_ATTACHMENT5_NV",
        "COLOR_ATTACHMENT6_NV", "COLOR_ATTACHMENT7_NV", "COLOR_ATTACHMENT8_NV",
        "COLOR_ATTACHMENT9_NV", "COLOR_ATTACHMENT10_NV", "COLOR_ATTACHMENT11_NV",
        "COLOR_ATTACHMENT12_NV", "COLOR_ATTACHMENT13_NV", "COLOR_ATTACHMENT14_NV",
        "COLOR_ATTACHMENT15_NV",
    ]),
    ("NV_fbo_color_attachments", [
        "MAX_COLOR_ATTACHMENTS_NV", "COLOR_ATTACHMENT0_NV", "COLOR_ATTACHMENT1_NV",
        "COLOR_ATTACHMENT2_NV", "COLOR_ATTACHMENT3_NV", "COLOR_ATTACHMENT4_NV",
        "COLOR_ATTACHMENT5_NV", "COLOR_ATTACHMENT6_NV", "COLOR_ATTACHMENT7_NV",
        "COLOR_ATTACHMENT8_NV", "COLOR_ATTACHMENT9_NV", "COLOR_ATTACHMENT10_NV",
        "COLOR_ATTACHMENT11_NV", "COLOR_ATTACHMENT12_NV", "COLOR_ATTACHMENT13_NV",
        "COLOR_ATTACHMENT14_NV", "COLOR_ATTACHMENT15_NV",
    ]),
    ("NV_fence", [
        "ALL_COMPLETED_NV", "FENCE_STATUS_NV", "FENCE_CONDITION_NV",
    ]),
    ("NV_read_buffer", [
        "READ_BUFFER_NV",
    ]),
    ("NV_read_buffer_front", []),
    ("NV_read_depth", []),
    ("NV_read_depth_stencil", []),
    ("NV_read_stencil", []),
    ("NV_texture_compression_s3tc_update", []),
    ("NV_texture_npot_2D_mipmap", []),
    ("NVX_gpu_memory_info", [
        "GPU_MEMORY_INFO_DEDICATED_VIDMEM_NVX", "GPU_MEMORY_INFO_TOTAL_AVAILABLE_MEMORY_NVX",
        "GPU_MEMORY_INFO_CURRENT_AVAILABLE_VIDMEM_NVX", "GPU_MEMORY_INFO_EVICTION_COUNT_NVX",
        "GPU_MEMORY_INFO_EVICTED_MEMORY_NVX",
    ]),
    ("OES_EGL_image", []),
    ("OES_EGL_image_external", [
        "TEXTURE_EXTERNAL_OES", "SAMPLER_EXTERNAL_OES", "TEXTURE_BINDING_EXTERNAL_OES",
        "REQUIRED_TEXTURE_IMAGE_UNITS_OES",
    ]),
    ("OES_compressed_ETC1_RGB8_texture", [
        "ETC1_RGB8_OES",
    ]),
    ("OES_compressed_paletted_texture", [
        "PALETTE4_RGB8_OES", "PALETTE4_RGBA8_OES", "PALETTE4_R5_G6_B5_OES", "PALETTE4_RGBA4_OES",
        "PALETTE4_RGB5_A1_OES", "PALETTE8_RGB8_OES", "PALETTE8_RGBA8_OES", "PALETTE8_R5_G6_B5_OES",
        "PALETTE8_RGBA4_OES", "PALETTE8_RGB5_A1_OES",
    ]),
    ("OES_depth24", [
        "DEPTH_COMPONENT24_OES",
    ]),
    ("OES_depth32", [
        "DEPTH_COMPONENT32_OES",
    ]),
    ("OES_depth_texture", []),
    ("OES_element_index_uint", [
        "UNSIGNED_INT",
    ]),
    ("OES_get_program_binary", [
        "PROGRAM_BINARY_LENGTH_OES", "NUM_PROGRAM_BINARY_FORMATS_OES",
        "PROGRAM_BINARY_FORMATS_OES",
    ]),
    ("OES_mapbuffer", [
        "WRITE_ONLY_OES", "BUFFER_ACCESS_OES", "BUFFER_MAPPED_OES", "BUFFER_MAP_POINTER_OES",
    ]),
    ("OES_packed_depth_stencil", [
        "DEPTH_STENCIL_OES", "UNSIGNED_INT_24_8_OES", "DEPTH24_STENCIL8_OES",
    ]),
    ("OES_required_internalformat", [
        "ALPHA8_OES", "DEPTH_COMPONENT16_OES", "DEPTH_COMPONENT24_OES", "DEPTH24_STENCIL8_OES",
        "DEPTH_COMPONENT32_OES", "LUMINANCE4_ALPHA4_OES", "LUMINANCE8_ALPHA8_OES",
        "LUMINANCE8_OES", "RGBA4_OES", "RGB5_A1_OES", "RGB565_OES", "RGB8_OES", "RGBA8_OES",
        "RGB10_EXT", "RGB10_A2_EXT",
    ]),
    ("OES_rgb8_rgba8", [
        "RGB8_OES", "RGBA8_OES",
    ]),
    ("OES_standard_derivatives", [
        "FRAGMENT_SHADER_DERIVATIVE_HINT_OES",
    ]),
    ("OES_stencil1", [
        "STENCIL_INDEX1_OES",
    ]),
    ("OES_stencil4", [
        "STENCIL_INDEX4_OES",
    ]),
    ("OES_surfaceless_context", [
        "FRAMEBUFFER_UNDEFINED_OES",
    ]),
    ("OES_texture_3D", [
        "TEXTURE_WRAP_R_OES", "TEXTURE_3D_OES", "TEXTURE_BINDING_3D_OES",
        "MAX_3D_TEXTURE_SIZE_OES", "SAMPLER_3D_OES",
        "FRAMEBUFFER_ATTACHMENT_TEXTURE_3D_ZOFFSET_OES",
    ]),
    ("OES_texture_float", []),
    ("OES_texture_float_linear", []),
    ("OES_texture_half_float", [
        "HALF_FLOAT_OES",
    ]),
    ("OES_texture_half_float_linear", []),
    ("OES_texture_npot", []),
    ("OES_vertex_array_object", [
        "VERTEX_ARRAY_BINDING_OES",
    ]),
    ("OES_vertex_half_float", [
        "HALF_FLOAT_OES",
    ]),
    ("OES_vertex_type_10_10_10_2", [
        "UNSIGNED_INT_10_10_10_2_OES", "INT_10_10_10_2_OES",
    ]),
    ("QCOM_alpha_test", [
        "ALPHA_TEST_QCOM", "ALPHA_TEST_FUNC_QCOM", "ALPHA_TEST_REF_QCOM",
    ]),
    ("QCOM_binning_control", [
        "BINNING_CONTROL_HINT_QCOM", "CPU_OPTIMIZED_QCOM", "GPU_OPTIMIZED_QCOM",
        "RENDER_DIRECT_TO_FRAMEBUFFER_QCOM",
    ]),
    ("QCOM_driver_control", []),
    ("QCOM_extended_get", [
        "TEXTURE_WIDTH_QCOM", "TEXTURE_HEIGHT_QCOM", "TEXTURE_DEPTH_QCOM",
        "TEXTURE_INTERNAL_FORMAT_QCOM", "TEXTURE_FORMAT_QCOM", "TEXTURE_TYPE_QCOM",
        "TEXTURE_IMAGE_VALID_QCOM", "TEXTURE_NUM_LEVELS_QCOM", "TEXTURE_TARGET_QCOM",
        "TEXTURE_OBJECT_VALID_QCOM", "STATE_RESTORE",
    ]),
    ("QCOM_extended_get2", []),
    ("QCOM_perfmon_global_mode", [
        "PERFMON_GLOBAL_MODE_QCOM",
    ]),
    ("QCOM_tiled_rendering", [
        "COLOR_BUFFER_BIT0_QCOM", "COLOR_BUFFER_BIT1_QCOM", "COLOR_BUFFER_BIT2_QCOM",
        "COLOR_BUFFER_BIT3_QCOM", "COLOR_BUFFER_BIT4_QCOM", "COLOR_BUFFER_BIT5_QCOM",
        "COLOR_BUFFER_BIT6_QCOM", "COLOR_BUFFER_BIT7_QCOM", "DEPTH_BUFFER_BIT0_QCOM",
        "DEPTH_BUFFER_BIT1_QCOM", "DEPTH_BUFFER_BIT2_QCOM", "DEPTH_BUFFER_BIT3_QCOM",
        "DEPTH_BUFFER_BIT4_QCOM", "DEPTH_BUFFER_BIT5_QCOM", "DEPTH_BUFFER_BIT6_QCOM",
        "DEPTH_BUFFER_BIT7_QCOM", "STENCIL_BUFFER_BIT0_QCOM", "STENCIL_BUFFER_BIT1_QCOM",
        "STENCIL_BUFFER_BIT2_QCOM", "STENCIL_BUFFER_BIT3_QCOM", "STENCIL_BUFFER_BIT4_QCOM",
        "STENCIL_BUFFER_BIT5_QCOM", "STENCIL_BUFFER_BIT6_QCOM", "STENCIL_BUFFER_BIT7_QCOM",
        "MULTISAMPLE_BUFFER_BIT0_QCOM", "MULTISAMPLE_BUFFER_BIT1_QCOM",
        "MULTISAMPLE_BUFFER_BIT2_QCOM", "MULTISAMPLE_BUFFER_BIT3_QCOM",
        "MULTISAMPLE_BUFFER_BIT4_QCOM", "MULTISAMPLE_BUFFER_BIT5_QCOM",
        "MULTISAMPLE_BUFFER_BIT6_QCOM", "MULTISAMPLE_BUFFER_BIT7_QCOM",
    ]),
    ("QCOM_writeonly_rendering", [
        "WRITEONLY_RENDERING_QCOM",
    ]),
    ("VIV_shader_binary", [
        "SHADER_BINARY_VIV",
    ]),
]

# Function members beside the tokens: (declaration in the class, name, registration).
METHODS = {
    "ANGLE_instanced_arrays": [
        "void drawArraysInstancedANGLE(int32_t mode, int32_t first, int32_t count, int32_t primcount) const;",
        "void drawElementsInstancedANGLE(int32_t mode, int32_t count, int32_t type, int32_t offset, int32_t primcount) const;",
        "void vertexAttribDivisorANGLE(int32_t index, int32_t divisor) const;",
    ],
    "OES_vertex_array_object": [
        "[[nodiscard]] runtime::Value createVertexArrayOES() const;",
        "void deleteVertexArrayOES(const runtime::Value& arrayObject) const;",
        "[[nodiscard]] bool isVertexArrayOES(const runtime::Value& arrayObject) const;",
        "void bindVertexArrayOES(const runtime::Value& arrayObject) const;",
    ],
}

# The bodies: the objects carry constants only, so every function member does nothing.
METHOD_BODIES = {
    "ANGLE_instanced_arrays": [
        "void ANGLE_instanced_arrays::drawArraysInstancedANGLE(int32_t, int32_t, int32_t, int32_t) const {}",
        "void ANGLE_instanced_arrays::drawElementsInstancedANGLE(int32_t, int32_t, int32_t, int32_t, int32_t) const {}",
        "void ANGLE_instanced_arrays::vertexAttribDivisorANGLE(int32_t, int32_t) const {}",
    ],
    "OES_vertex_array_object": [
        "runtime::Value OES_vertex_array_object::createVertexArrayOES() const { return {}; }",
        "void OES_vertex_array_object::deleteVertexArrayOES(const runtime::Value&) const {}",
        "bool OES_vertex_array_object::isVertexArrayOES(const runtime::Value&) const { return false; }",
        "void OES_vertex_array_object::bindVertexArrayOES(const runtime::Value&) const {}",
    ],
}

BANNER = "// Generated by scripts/gl_extensions.py from the Khronos GL headers; do not edit.\n"
DEFINE = re.compile(r"^#define\s+GL_([A-Za-z0-9_]+)\s+(0x[0-9A-Fa-f]+|[0-9]+)(?:[uU][lL]{0,2}|[lL]{1,2}[uU]?)?\s*$", re.M)


def read_values():
    values = {}
    for header in HEADERS:
        path = pathlib.Path(header)
        if not path.exists():
            sys.exit(f"missing {header}: install libgles-dev and libgl-dev")
        for m in DEFINE.finditer(path.read_text()):
            # The first header that defines a token wins.
            values.setdefault(m.group(1), int(m.group(2), 0))
    return values


def literal(value):
    # The fields are signed 32-bit: wider values (the 64-bit all-ones timeout) keep their low 32 bits.
    value &= 0xFFFFFFFF
    if value > 0x7FFFFFFF:
        return f"static_cast<int32_t>(0x{value:X}u)"
    return f"0x{value:X}"


def method_name(declaration):
    return re.search(r"(\w+)\(", declaration).group(1)


def header(name, tokens, values):
    out = [BANNER]
    out.append(f"// GL_{name}: the extension's tokens as fields, as the GL render context's getExtension hands\n")
    out.append("// them out; callers read them by name.\n")
    out.append("#pragma once\n\n#include <cstdint>\n\n#include \"runtime/ClassDecl.h\"\n\n")
    out.append("namespace wren::graphics::opengl::ext {\n\n")
    out.append(f"class {name} : public runtime::Object {{\n    RUNTIME_CLASS({name});\n")
    if tokens:
        out.append("\n")
    for token in tokens:
        value = values[token.lstrip("_")]
        out.append(f"    int32_t {token} = {literal(value)};\n")
    if name in METHODS:
        out.append("\n")
        for declaration in METHODS[name]:
            out.append(f"    {declaration}\n")
    out.append("};\n\n}  // namespace wren::graphics::opengl::ext\n")
    return "".join(out)


def source(name, tokens):
    out = [BANNER]
    out.append(f"#include \"wren/graphics/opengl/ext/{name}.h\"\n\n")
    out.append("#include \"wren/graphics/opengl/ext/ExtensionToken.h\"\n\n")
    out.append("namespace wren::graphics::opengl::ext {\n\n")
    out.append(f"RUNTIME_REGISTER_CLASS({name}, \"wren.graphics.opengl.ext.{name}\", runtime::Object) {{\n")
    out.append("    describeExtension(c);\n")
    for token in tokens:
        out.append(f"    describeToken(c, \"{token}\", &{name}::{token});\n")
    for declaration in METHODS.get(name, []):
        m = method_name(declaration)
        out.append(f"    c.method(\"{m}\", &{name}::{m});\n")
    out.append("}\n")
    for body in METHOD_BODIES.get(name, []):
        out.append(f"\n{body}\n")
    out.append("\n}  // namespace wren::graphics::opengl::ext\n")
    return "".join(out)


def extension_list():
    out = [BANNER]
    out.append("// Every extension class, by its name without \"GL_\": X(name) once per class.\n")
    out.append("#pragma once\n\n")
    for name, _ in EXTENSIONS:
        out.append(f"#include \"wren/graphics/opengl/ext/{name}.h\"\n")
    out.append("\n#define WREN_GL_EXTENSIONS(X) \\\n")
    out.append("".join(f"    X({name}) \\\n" for name, _ in EXTENSIONS))
    out.append("\n")
    return "".join(out)


def files():
    values = read_values()
    missing = [t for _, tokens in EXTENSIONS for t in tokens if t.lstrip("_") not in values]
    if missing:
        sys.exit("tokens missing from the headers: " + ", ".join(missing))
    result = {OUT / "Extensions.h": extension_list()}
    for name, tokens in EXTENSIONS:
        result[OUT / f"{name}.h"] = header(name, tokens, values)
        result[OUT / f"{name}.cpp"] = source(name, tokens)
    return result


CONTEXT_HEADER = ROOT / "wren" / "_internal" / "backend" / "native" / "NativeOpenGLRenderContext.h"


def check_context_constants(values):
    text = CONTEXT_HEADER.read_text()
    block = text[text.index("#define WREN_GL_CONTEXT_CONSTANTS(X)"):]
    block = block[: block.index("\n\n")]
    wrong = [
        f"{name} is {value}, the headers say {values.get(name)}"
        for name, value in re.findall(r"X\((\w+), (0x[0-9A-Fa-f]+|[0-9]+)\)", block)
        if values.get(name) != int(value, 0)
    ]
    if wrong:
        sys.exit("render context constants differ from the headers: " + "; ".join(wrong))


def main():
    check = "--check" in sys.argv[1:]
    check_context_constants(read_values())
    stale = []
    for path, text in files().items():
        if path.exists() and path.read_text() == text:
            continue
        stale.append(path)
        if not check:
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text)
    if check and stale:
        sys.exit("out of date: " + ", ".join(str(p.relative_to(ROOT)) for p in stale))


if __name__ == "__main__":
    main()
