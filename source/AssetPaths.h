// Every file the game loads by name from its asset folder, in one list. The asset script
// (assets/make_game_assets.py) writes these same paths; a map's files are found by its name
// (Constants.maps).
#pragma once

#include <array>
#include <string>

struct AssetPaths {
    static constexpr const char* AIMER = "assets/images/aimer.png";
    static constexpr const char* DUST = "assets/images/dust.png";
    static constexpr const char* BULLET = "assets/images/bullet.png";
    static constexpr const char* SHOCKWAVE = "assets/images/shockwave.png";
    static constexpr const char* POWER_EMPTY = "assets/images/power_empty.png";
    static constexpr const char* POWER_FULL = "assets/images/power_full.png";
    static constexpr const char* ACTOR_SHAFT = "assets/images/actor/act_shaft.png";
    static constexpr const char* ACTOR_BALL_LEFT = "assets/images/actor/act_ball_left.png";
    static constexpr const char* ACTOR_BALL_RIGHT = "assets/images/actor/act_ball_right.png";
    static constexpr const char* MENU_BACKGROUND = "assets/images/menu/menu-bg.png";
    static constexpr const char* MENU_BUTTON = "assets/images/menu/button.png";
    static constexpr const char* MENU_FONT = "assets/fonts/Monkirta Pursuit NC.ttf";

    static constexpr const char* SOUND_CHARGE = "assets/sounds/charge.wav";
    static constexpr const char* SOUND_EXPLOSION = "assets/sounds/explosion.wav";
    static constexpr const char* SOUND_JUMP = "assets/sounds/jump.wav";
    static constexpr const char* SOUND_LAUNCH = "assets/sounds/launch.wav";
    static constexpr const char* SOUND_SLAP = "assets/sounds/slap.wav";
    static constexpr const char* SOUND_UI_CLICK = "assets/sounds/ui_click.wav";
    static constexpr const char* SOUND_UI_SELECT = "assets/sounds/ui_select.wav";
    static constexpr std::array<const char*, 6> SOUND_STEPS = {"assets/sounds/step_1.wav", "assets/sounds/step_2.wav",
                                                               "assets/sounds/step_3.wav", "assets/sounds/step_4.wav",
                                                               "assets/sounds/step_5.wav", "assets/sounds/step_6.wav"};

    // A map's description, one of its pictures ("empty.png", "full.png", "mask.png") and its
    // map-select button.
    [[nodiscard]] static std::string mapDescription(const std::string& map) {
        return "assets/data/map/" + map + ".json";
    }
    [[nodiscard]] static std::string mapPicture(const std::string& map, const std::string& name) {
        return "assets/images/map/" + map + "/" + name;
    }
    [[nodiscard]] static std::string mapButton(const std::string& map) {
        return "assets/images/menu/btn_map_" + map + ".png";
    }
};
