// The one list of the native platform library's entry points, in binding order, with their
// signatures (one letter per argument, then one for the result; letters in runtime/NativeEntry.h).
// The application layer's table declares and binds its slots from it, the native layer registers
// each entry against it, and the count and every signature check are derived from it.
#pragma once

#include <cstddef>
#include <iterator>
#include <string_view>

#define QUOBBLER_NATIVE_ENTRIES(X) \
    /* core (66) */ \
    X(wren_application_create, "o") \
    X(wren_application_event_manager_register, "oov") \
    X(wren_application_exec, "oi") \
    X(wren_application_quit, "oi") \
    X(wren_application_set_frame_rate, "odv") \
    X(wren_audio_load_bytes, "ooo") \
    X(wren_audio_load_file, "ooo") \
    X(wren_bytes_read_file, "soo") \
    X(wren_clipboard_event_manager_register, "oov") \
    X(wren_clipboard_get_text, "o") \
    X(wren_clipboard_set_text, "sv") \
    X(wren_deflate_decompress, "ooo") \
    X(wren_drop_event_manager_register, "oov") \
    X(wren_font_get_ascender, "oi") \
    X(wren_font_get_descender, "oi") \
    X(wren_font_get_family_name, "oo") \
    X(wren_font_get_height, "oi") \
    X(wren_font_get_num_glyphs, "oi") \
    X(wren_font_get_underline_position, "oi") \
    X(wren_font_get_underline_thickness, "oi") \
    X(wren_font_get_units_per_em, "oi") \
    X(wren_font_load_bytes, "oo") \
    X(wren_font_load_file, "oo") \
    X(wren_font_set_size, "oiiv") \
    X(wren_gamepad_add_mappings, "ov") \
    X(wren_gamepad_get_device_guid, "io") \
    X(wren_gamepad_get_device_name, "io") \
    X(wren_gamepad_event_manager_register, "oov") \
    X(wren_gzip_decompress, "ooo") \
    X(wren_image_load_bytes, "ooo") \
    X(wren_image_load_file, "ooo") \
    X(wren_image_data_util_color_transform, "ooov") \
    X(wren_image_data_util_copy_channel, "ooooiiv") \
    X(wren_image_data_util_copy_pixels, "oooooobv") \
    X(wren_image_data_util_fill_rect, "ooiiv") \
    X(wren_image_data_util_multiply_alpha, "ov") \
    X(wren_image_data_util_set_format, "oiv") \
    X(wren_image_data_util_unmultiply_alpha, "ov") \
    X(wren_joystick_event_manager_register, "oov") \
    X(wren_key_event_manager_register, "oov") \
    X(wren_lzma_decompress, "ooo") \
    X(wren_mouse_event_manager_register, "oov") \
    X(wren_render_event_manager_register, "oov") \
    X(wren_system_get_directory, "isso") \
    X(wren_system_get_timer, "d") \
    X(wren_text_event_manager_register, "oov") \
    X(wren_touch_event_manager_register, "oov") \
    X(wren_window_close, "ov") \
    X(wren_window_context_flip, "ov") \
    X(wren_window_context_lock, "oo") \
    X(wren_window_context_make_current, "ov") \
    X(wren_window_context_unlock, "ov") \
    X(wren_window_create, "oiiiso") \
    X(wren_window_get_context_type, "oo") \
    X(wren_window_get_height, "oi") \
    X(wren_window_get_id, "oi") \
    X(wren_window_get_scale, "od") \
    X(wren_window_get_width, "oi") \
    X(wren_window_get_x, "oi") \
    X(wren_window_get_y, "oi") \
    X(wren_window_set_cursor, "oiv") \
    X(wren_window_set_fullscreen, "obb") \
    X(wren_window_set_text_input_enabled, "obv") \
    X(wren_window_set_text_input_rect, "oov") \
    X(wren_window_event_manager_register, "oov") \
    X(wren_zlib_decompress, "ooo") \
    /* OpenAL (19) */ \
    X(wren_al_buffer_data, "oioiiv") \
    X(wren_al_delete_buffer, "ov") \
    X(wren_al_delete_buffers, "iov") \
    X(wren_al_delete_source, "ov") \
    X(wren_al_distance_model, "iv") \
    X(wren_al_gen_source, "o") \
    X(wren_al_gen_buffer, "o") \
    X(wren_al_gen_buffers, "io") \
    X(wren_al_get_source3f, "oio") \
    X(wren_al_get_sourcef, "oif") \
    X(wren_al_get_sourcei, "oio") \
    X(wren_al_source_play, "ov") \
    X(wren_al_source_queue_buffers, "oiov") \
    X(wren_al_source_rewind, "ov") \
    X(wren_al_source_stop, "ov") \
    X(wren_al_source_unqueue_buffers, "oio") \
    X(wren_al_source3f, "oifffv") \
    X(wren_al_sourcef, "oifv") \
    X(wren_al_sourcei, "oiov") \
    /* ALC (11) */ \
    X(wren_alc_close_device, "ob") \
    X(wren_alc_create_context, "ooo") \
    X(wren_alc_destroy_context, "ov") \
    X(wren_alc_get_contexts_device, "oo") \
    X(wren_alc_get_current_context, "o") \
    X(wren_alc_make_context_current, "ob") \
    X(wren_alc_open_device, "so") \
    X(wren_alc_pause_device, "ov") \
    X(wren_alc_process_context, "ov") \
    X(wren_alc_resume_device, "ov") \
    X(wren_alc_suspend_context, "ov") \
    /* cairo (62) */ \
    X(wren_cairo_arc, "odddddv") \
    X(wren_cairo_clip, "ov") \
    X(wren_cairo_close_path, "ov") \
    X(wren_cairo_create, "oo") \
    X(wren_cairo_curve_to, "oddddddv") \
    X(wren_cairo_fill, "ov") \
    X(wren_cairo_fill_preserve, "ov") \
    X(wren_cairo_get_antialias, "oi") \
    X(wren_cairo_get_current_point, "oo") \
    X(wren_cairo_get_target, "oo") \
    X(wren_cairo_has_current_point, "ob") \
    X(wren_cairo_identity_matrix, "ov") \
    X(wren_cairo_in_fill, "oddb") \
    X(wren_cairo_in_stroke, "oddb") \
    X(wren_cairo_line_to, "oddv") \
    X(wren_cairo_move_to, "oddv") \
    X(wren_cairo_new_path, "ov") \
    X(wren_cairo_paint, "ov") \
    X(wren_cairo_paint_with_alpha, "odv") \
    X(wren_cairo_rectangle, "oddddv") \
    X(wren_cairo_reset_clip, "ov") \
    X(wren_cairo_restore, "ov") \
    X(wren_cairo_save, "ov") \
    X(wren_cairo_set_antialias, "oiv") \
    X(wren_cairo_set_fill_rule, "oiv") \
    X(wren_cairo_set_font_face, "oov") \
    X(wren_cairo_set_font_options, "oov") \
    X(wren_cairo_set_font_size, "odv") \
    X(wren_cairo_set_line_cap, "oiv") \
    X(wren_cairo_set_line_join, "oiv") \
    X(wren_cairo_set_line_width, "odv") \
    X(wren_cairo_set_matrix, "oddddddv") \
    X(wren_cairo_set_miter_limit, "odv") \
    X(wren_cairo_set_operator, "oiv") \
    X(wren_cairo_set_source, "oov") \
    X(wren_cairo_set_source_rgb, "odddv") \
    X(wren_cairo_set_source_surface, "ooddv") \
    X(wren_cairo_show_glyphs, "oov") \
    X(wren_cairo_stroke, "ov") \
    X(wren_cairo_stroke_preserve, "ov") \
    X(wren_cairo_transform, "oov") \
    X(wren_cairo_translate, "oddv") \
    X(wren_cairo_font_options_create, "o") \
    X(wren_cairo_font_options_set_antialias, "oiv") \
    X(wren_cairo_font_options_set_hint_metrics, "oiv") \
    X(wren_cairo_font_options_set_hint_style, "oiv") \
    X(wren_cairo_ft_font_face_create, "oio") \
    X(wren_cairo_image_surface_create_for_data, "diiiio") \
    X(wren_cairo_image_surface_get_height, "oi") \
    X(wren_cairo_image_surface_get_width, "oi") \
    X(wren_cairo_pattern_add_color_stop_rgba, "odddddv") \
    X(wren_cairo_pattern_create_for_surface, "oo") \
    X(wren_cairo_pattern_create_linear, "ddddo") \
    X(wren_cairo_pattern_create_radial, "ddddddo") \
    X(wren_cairo_pattern_create_rgb, "dddo") \
    X(wren_cairo_pattern_create_rgba, "ddddo") \
    X(wren_cairo_pattern_get_extend, "oi") \
    X(wren_cairo_pattern_get_matrix, "oo") \
    X(wren_cairo_pattern_set_extend, "oiv") \
    X(wren_cairo_pattern_set_filter, "oiv") \
    X(wren_cairo_pattern_set_matrix, "oov") \
    X(wren_cairo_surface_flush, "ov") \
    /* cURL (14) */ \
    X(wren_curl_global_init, "ii") \
    X(wren_curl_easy_cleanup, "ov") \
    X(wren_curl_easy_getinfo, "oio") \
    X(wren_curl_easy_init, "o") \
    X(wren_curl_easy_reset, "ov") \
    X(wren_curl_easy_setopt, "oiooi") \
    X(wren_curl_easy_strerror, "io") \
    X(wren_curl_multi_init, "o") \
    X(wren_curl_multi_add_handle, "oooi") \
    X(wren_curl_multi_get_running_handles, "oi") \
    X(wren_curl_multi_info_read, "oo") \
    X(wren_curl_multi_perform, "oi") \
    X(wren_curl_multi_remove_handle, "ooi") \
    X(wren_curl_multi_wait, "oii") \
    /* OpenGL (90) */ \
    X(wren_gl_active_texture, "iv") \
    X(wren_gl_attach_shader, "iiv") \
    X(wren_gl_bind_attrib_location, "iisv") \
    X(wren_gl_bind_buffer, "iiv") \
    X(wren_gl_bind_framebuffer, "iiv") \
    X(wren_gl_bind_renderbuffer, "iiv") \
    X(wren_gl_bind_texture, "iiv") \
    X(wren_gl_blend_equation, "iv") \
    X(wren_gl_blend_func, "iiv") \
    X(wren_gl_blend_func_separate, "iiiiv") \
    X(wren_gl_buffer_data, "iidiv") \
    X(wren_gl_check_framebuffer_status, "ii") \
    X(wren_gl_clear, "iv") \
    X(wren_gl_clear_color, "ffffv") \
    X(wren_gl_clear_depthf, "fv") \
    X(wren_gl_clear_stencil, "iv") \
    X(wren_gl_color_mask, "bbbbv") \
    X(wren_gl_compile_shader, "iv") \
    X(wren_gl_create_buffer, "i") \
    X(wren_gl_create_framebuffer, "i") \
    X(wren_gl_create_program, "i") \
    X(wren_gl_create_renderbuffer, "i") \
    X(wren_gl_create_shader, "ii") \
    X(wren_gl_create_texture, "i") \
    X(wren_gl_cull_face, "iv") \
    X(wren_gl_delete_framebuffer, "iv") \
    X(wren_gl_delete_renderbuffer, "iv") \
    X(wren_gl_delete_shader, "iv") \
    X(wren_gl_delete_texture, "iv") \
    X(wren_gl_depth_func, "iv") \
    X(wren_gl_depth_mask, "bv") \
    X(wren_gl_disable, "iv") \
    X(wren_gl_disable_vertex_attrib_array, "iv") \
    X(wren_gl_draw_arrays, "iiiv") \
    X(wren_gl_draw_elements, "iiidv") \
    X(wren_gl_enable, "iv") \
    X(wren_gl_enable_vertex_attrib_array, "iv") \
    X(wren_gl_framebuffer_renderbuffer, "iiiiv") \
    X(wren_gl_framebuffer_texture2D, "iiiiiv") \
    X(wren_gl_front_face, "iv") \
    X(wren_gl_generate_mipmap, "iv") \
    X(wren_gl_get_active_uniform, "iio") \
    X(wren_gl_get_attrib_location, "isi") \
    X(wren_gl_get_boolean, "ib") \
    X(wren_gl_get_booleanv, "idv") \
    X(wren_gl_get_extension, "so") \
    X(wren_gl_get_float, "if") \
    X(wren_gl_get_floatv, "idv") \
    X(wren_gl_get_integer, "ii") \
    X(wren_gl_get_integerv, "idv") \
    X(wren_gl_get_program_info_log, "io") \
    X(wren_gl_get_programi, "iii") \
    X(wren_gl_get_shader_info_log, "io") \
    X(wren_gl_get_shaderi, "iii") \
    X(wren_gl_get_string, "io") \
    X(wren_gl_get_uniform_location, "isi") \
    X(wren_gl_link_program, "iv") \
    X(wren_gl_object_deregister, "ov") \
    X(wren_gl_object_from_id, "iio") \
    X(wren_gl_object_register, "iioo") \
    X(wren_gl_renderbuffer_storage, "iiiiv") \
    X(wren_gl_scissor, "iiiiv") \
    X(wren_gl_shader_source, "isv") \
    X(wren_gl_stencil_func, "iiiv") \
    X(wren_gl_stencil_mask, "iv") \
    X(wren_gl_stencil_op_separate, "iiiiv") \
    X(wren_gl_tex_image_2d, "iiiiiiiidv") \
    X(wren_gl_tex_parameterf, "iifv") \
    X(wren_gl_tex_parameteri, "iiiv") \
    X(wren_gl_uniform1f, "ifv") \
    X(wren_gl_uniform1i, "iiv") \
    X(wren_gl_uniform2f, "iffv") \
    X(wren_gl_uniform2fv, "iidv") \
    X(wren_gl_uniform2i, "iiiv") \
    X(wren_gl_uniform3f, "ifffv") \
    X(wren_gl_uniform3fv, "iidv") \
    X(wren_gl_uniform3i, "iiiiv") \
    X(wren_gl_uniform4f, "iffffv") \
    X(wren_gl_uniform4fv, "iidv") \
    X(wren_gl_uniform4i, "iiiiiv") \
    X(wren_gl_uniform_matrix2fv, "iibdv") \
    X(wren_gl_uniform_matrix3fv, "iibdv") \
    X(wren_gl_uniform_matrix4fv, "iibdv") \
    X(wren_gl_use_program, "iv") \
    X(wren_gl_vertex_attrib1f, "ifv") \
    X(wren_gl_vertex_attrib2f, "iffv") \
    X(wren_gl_vertex_attrib3f, "ifffv") \
    X(wren_gl_vertex_attrib4f, "iffffv") \
    X(wren_gl_vertex_attrib_pointer, "iiibidv") \
    X(wren_gl_viewport, "iiiiv") \
    /* HarfBuzz (14) */ \
    X(wren_hb_buffer_add_utf16, "odiiiv") \
    X(wren_hb_buffer_create, "o") \
    X(wren_hb_buffer_get_glyph_infos, "ooo") \
    X(wren_hb_buffer_get_glyph_positions, "ooo") \
    X(wren_hb_buffer_reset, "ov") \
    X(wren_hb_buffer_set_cluster_level, "oiv") \
    X(wren_hb_buffer_set_direction, "oiv") \
    X(wren_hb_buffer_set_language, "oov") \
    X(wren_hb_buffer_set_script, "oiv") \
    X(wren_hb_ft_font_create_referenced, "oo") \
    X(wren_hb_ft_font_set_load_flags, "oiv") \
    X(wren_hb_language_from_string, "so") \
    X(wren_hb_language_get_default, "o") \
    X(wren_hb_shape, "ooov") \
    /* Ogg Vorbis (5) */ \
    X(wren_vorbis_file_pcm_tell, "oo") \
    X(wren_vorbis_file_pcm_total, "oio") \
    X(wren_vorbis_file_read, "ooiibibo") \
    X(wren_vorbis_file_time_seek, "odi") \
    X(wren_vorbis_file_time_tell, "od") \
    /* end */

// Entries beyond the table that the layers look up by name where they need them.
#define QUOBBLER_NATIVE_EXTRA_ENTRIES(X) \
    X(wren_gl_delete_buffer, "iv") \
    X(wren_gl_delete_program, "iv") \
    X(wren_gl_read_pixels, "iiiiiidv") \
    X(wren_system_open_file, "sv") \
    X(wren_system_show_message_box, "ssv") \
    X(wren_window_lost_reason, "oo")

namespace runtime::native {

struct TableEntry {
    std::string_view name;
    std::string_view signature;
};

#define QUOBBLER_NATIVE_TABLE_ROW(name, sig) TableEntry{#name, sig},
inline constexpr TableEntry kEntryTable[] = {QUOBBLER_NATIVE_ENTRIES(QUOBBLER_NATIVE_TABLE_ROW)};
inline constexpr TableEntry kExtraEntries[] = {QUOBBLER_NATIVE_EXTRA_ENTRIES(QUOBBLER_NATIVE_TABLE_ROW)};
#undef QUOBBLER_NATIVE_TABLE_ROW

// The number of slots of the entry table.
inline constexpr size_t kEntryCount = std::size(kEntryTable);

// The signature listed for `name` in the table or among the extra entries; empty when neither
// lists it.
[[nodiscard]] constexpr std::string_view listedSignature(std::string_view name) {
    for (const auto& e : kEntryTable) {
        if (e.name == name) return e.signature;
    }
    for (const auto& e : kExtraEntries) {
        if (e.name == name) return e.signature;
    }
    return {};
}

}  // namespace runtime::native
