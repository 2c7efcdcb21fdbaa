#include "MediaTestSupport.h"

// Every media, network and shaping entry is registered under its name with the signature the
// entry table binds it by; a mismatch would stop start-up.
TEST(MediaEntries, RegisteredWithTheirTableSignatures) {
    const std::pair<const char*, const char*> table[] = {
        {"wren_audio_load_bytes", "ooo"}, {"wren_audio_load_file", "ooo"},
        {"wren_font_get_ascender", "oi"}, {"wren_font_get_descender", "oi"}, {"wren_font_get_family_name", "oo"},
        {"wren_font_get_height", "oi"}, {"wren_font_get_num_glyphs", "oi"}, {"wren_font_get_underline_position", "oi"},
        {"wren_font_get_underline_thickness", "oi"}, {"wren_font_get_units_per_em", "oi"}, {"wren_font_load_bytes", "oo"},
        {"wren_font_load_file", "oo"}, {"wren_font_set_size", "oiiv"},
        {"wren_al_buffer_data", "oioiiv"}, {"wren_al_delete_buffer", "ov"}, {"wren_al_delete_buffers", "iov"},
        {"wren_al_delete_source", "ov"}, {"wren_al_distance_model", "iv"}, {"wren_al_gen_source", "o"},
        {"wren_al_gen_buffer", "o"}, {"wren_al_gen_buffers", "io"}, {"wren_al_get_source3f", "oio"},
        {"wren_al_get_sourcef", "oif"}, {"wren_al_get_sourcei", "oio"}, {"wren_al_source_play", "ov"},
        {"wren_al_source_queue_buffers", "oiov"}, {"wren_al_source_rewind", "ov"}, {"wren_al_source_stop", "ov"},
        {"wren_al_source_unqueue_buffers", "oio"}, {"wren_al_source3f", "oifffv"}, {"wren_al_sourcef", "oifv"},
        {"wren_al_sourcei", "oiov"},
        {"wren_alc_close_device", "ob"}, {"wren_alc_create_context", "ooo"}, {"wren_alc_destroy_context", "ov"},
        {"wren_alc_get_contexts_device", "oo"}, {"wren_alc_get_current_context", "o"},
        {"wren_alc_make_context_current", "ob"}, {"wren_alc_open_device", "so"}, {"wren_alc_pause_device", "ov"},
        {"wren_alc_process_context", "ov"}, {"wren_alc_resume_device", "ov"}, {"wren_alc_suspend_context", "ov"},
        {"wren_curl_global_init", "ii"}, {"wren_curl_easy_cleanup", "ov"}, {"wren_curl_easy_getinfo", "oio"},
        {"wren_curl_easy_init", "o"}, {"wren_curl_easy_reset", "ov"}, {"wren_curl_easy_setopt", "oiooi"},
        {"wren_curl_easy_strerror", "io"}, {"wren_curl_multi_init", "o"}, {"wren_curl_multi_add_handle", "oooi"},
        {"wren_curl_multi_get_running_handles", "oi"}, {"wren_curl_multi_info_read", "oo"},
        {"wren_curl_multi_perform", "oi"}, {"wren_curl_multi_remove_handle", "ooi"}, {"wren_curl_multi_wait", "oii"},
        {"wren_hb_buffer_add_utf16", "odiiiv"}, {"wren_hb_buffer_create", "o"}, {"wren_hb_buffer_get_glyph_infos", "ooo"},
        {"wren_hb_buffer_get_glyph_positions", "ooo"}, {"wren_hb_buffer_reset", "ov"},
        {"wren_hb_buffer_set_cluster_level", "oiv"}, {"wren_hb_buffer_set_direction", "oiv"},
        {"wren_hb_buffer_set_language", "oov"}, {"wren_hb_buffer_set_script", "oiv"},
        {"wren_hb_ft_font_create_referenced", "oo"}, {"wren_hb_ft_font_set_load_flags", "oiv"},
        {"wren_hb_language_from_string", "so"}, {"wren_hb_language_get_default", "o"}, {"wren_hb_shape", "ooov"},
        {"wren_vorbis_file_pcm_tell", "oo"}, {"wren_vorbis_file_pcm_total", "oio"}, {"wren_vorbis_file_read", "ooiibibo"},
        {"wren_vorbis_file_time_seek", "odi"}, {"wren_vorbis_file_time_tell", "od"},
    };
    for (const auto& [name, signature] : table) {
        const auto* e = runtime::native::findEntry(name);
        ASSERT_NE(e, nullptr) << name;
        EXPECT_EQ(e->signature, signature) << name;
        EXPECT_NE(e->function, nullptr) << name;
    }
}

// Callers pass failed creations on unchanged, so every entry must take a null handle quietly.
TEST(MediaEntries, NullHandlesAreAnsweredWithNothing) {
    using media_test::entry;
    using runtime::Value;
    const Value none;
    auto someBytes = media_test::bytes({1, 2, 3, 4});
    entry<"oioiiv">("wren_al_buffer_data")(none, 0x1101, Value(someBytes), 4, 8000);
    entry<"ov">("wren_al_delete_buffer")(none);
    entry<"iov">("wren_al_delete_buffers")(1, Value::array({none}));
    entry<"ov">("wren_al_delete_source")(none);
    EXPECT_TRUE(entry<"oio">("wren_al_get_source3f")(none, 0x1004).isNull());
    EXPECT_EQ(entry<"oif">("wren_al_get_sourcef")(none, 0x100A), 0.0f);
    EXPECT_TRUE(entry<"oio">("wren_al_get_sourcei")(none, 0x1010).isNull());
    for (const char* name : {"wren_al_source_play", "wren_al_source_rewind", "wren_al_source_stop"}) entry<"ov">(name)(none);
    entry<"oiov">("wren_al_source_queue_buffers")(none, 1, Value::array({none}));
    EXPECT_TRUE(entry<"oio">("wren_al_source_unqueue_buffers")(none, 1).isNull());
    entry<"oifffv">("wren_al_source3f")(none, 0x1004, 1, 2, 3);
    entry<"oifv">("wren_al_sourcef")(none, 0x100A, 1);
    entry<"oiov">("wren_al_sourcei")(none, 0x1009, none);

    EXPECT_FALSE(entry<"ob">("wren_alc_close_device")(none));
    EXPECT_TRUE(entry<"ooo">("wren_alc_create_context")(none, none).isNull());
    EXPECT_TRUE(entry<"oo">("wren_alc_get_contexts_device")(none).isNull());
    for (const char* name : {"wren_alc_destroy_context", "wren_alc_pause_device", "wren_alc_process_context",
                             "wren_alc_resume_device", "wren_alc_suspend_context"})
        entry<"ov">(name)(none);

    entry<"ov">("wren_curl_easy_cleanup")(none);
    entry<"ov">("wren_curl_easy_reset")(none);
    EXPECT_TRUE(entry<"oio">("wren_curl_easy_getinfo")(none, 2097154).isNull());
    EXPECT_NE(entry<"oiooi">("wren_curl_easy_setopt")(none, 10002, Value("http://127.0.0.1/"), none), 0);
    EXPECT_NE(entry<"oooi">("wren_curl_multi_add_handle")(none, none, none), 0);
    EXPECT_EQ(entry<"oi">("wren_curl_multi_get_running_handles")(none), 0);
    EXPECT_TRUE(entry<"oo">("wren_curl_multi_info_read")(none).isNull());
    EXPECT_NE(entry<"oi">("wren_curl_multi_perform")(none), 0);
    EXPECT_NE(entry<"ooi">("wren_curl_multi_remove_handle")(none, none), 0);
    EXPECT_NE(entry<"oii">("wren_curl_multi_wait")(none, 0), 0);

    const std::u16string text = u"ab";
    entry<"odiiiv">("wren_hb_buffer_add_utf16")(none, static_cast<double>(reinterpret_cast<uintptr_t>(text.data())), 2, 0, -1);
    EXPECT_TRUE(entry<"ooo">("wren_hb_buffer_get_glyph_infos")(none, Value(someBytes)).isNull());
    EXPECT_TRUE(entry<"ooo">("wren_hb_buffer_get_glyph_positions")(none, Value(someBytes)).isNull());
    EXPECT_EQ(someBytes->data.size(), 4u);
    entry<"ov">("wren_hb_buffer_reset")(none);
    for (const char* name : {"wren_hb_buffer_set_cluster_level", "wren_hb_buffer_set_direction", "wren_hb_buffer_set_script",
                             "wren_hb_ft_font_set_load_flags"})
        entry<"oiv">(name)(none, 4);
    entry<"oov">("wren_hb_buffer_set_language")(none, none);
    EXPECT_TRUE(entry<"oo">("wren_hb_ft_font_create_referenced")(none).isNull());
    entry<"ooov">("wren_hb_shape")(none, none, none);

    EXPECT_EQ(entry<"oo">("wren_font_get_family_name")(none).isNull(), true);
    entry<"oiiv">("wren_font_set_size")(none, 12, 72);
    EXPECT_TRUE(entry<"oo">("wren_vorbis_file_pcm_tell")(none).isNull());
    EXPECT_TRUE(entry<"oio">("wren_vorbis_file_pcm_total")(none, -1).isNull());
    EXPECT_LT(entry<"od">("wren_vorbis_file_time_tell")(none), 0.0);
}
