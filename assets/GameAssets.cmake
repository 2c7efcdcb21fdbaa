# The game's pictures, sounds, menu font, map descriptions and asset manifest, made at build time
# by our own script into the folder of the executable (<bin>/assets, <bin>/manifest). The script is
# deterministic, so a rebuild after an edit of any script here rewrites only what changed.
find_package(Python3 COMPONENTS Interpreter REQUIRED)
# fontforge (Debian's fontforge-nox) builds the font from the script's own glyph shapes.
find_program(QUOBBLER_FONTFORGE NAMES fontforge)
set(QUOBBLER_GAME_BIN ${PROJECT_BINARY_DIR}/bin)
set(game_assets_stamp ${PROJECT_BINARY_DIR}/game_assets.stamp)
set(game_assets_fontforge)
if(QUOBBLER_FONTFORGE)
  set(game_assets_fontforge --fontforge ${QUOBBLER_FONTFORGE})
endif()
# Every script here, its asset families in game/, embedded/ (the PNG writer and the shape functions
# are shared) and the map table: the manifest takes in the framework's entries when their file exists.
file(GLOB game_asset_scripts CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.py ${CMAKE_CURRENT_LIST_DIR}/game/*.py
  ${CMAKE_CURRENT_LIST_DIR}/embedded/*.py)
list(APPEND game_asset_scripts ${CMAKE_CURRENT_LIST_DIR}/maps.json ${CMAKE_CURRENT_LIST_DIR}/game_size.json)
add_custom_command(OUTPUT ${game_assets_stamp} ${QUOBBLER_GAME_BIN}/manifest/default.json
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/make_game_assets.py --out ${QUOBBLER_GAME_BIN}
    --stamp ${game_assets_stamp} ${game_assets_fontforge}
  DEPENDS ${game_asset_scripts}
  COMMENT "Making the game's assets in ${QUOBBLER_GAME_BIN}"
  VERBATIM)
add_custom_target(game_assets ALL DEPENDS ${game_assets_stamp})

# The program compiles in the map names of the same table (Constants.maps), in its order.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/maps.json)
file(READ ${CMAKE_CURRENT_LIST_DIR}/maps.json game_maps_table)
string(JSON game_map_count LENGTH "${game_maps_table}")
set(game_map_names)
math(EXPR game_map_last "${game_map_count} - 1")
foreach(index RANGE ${game_map_last})
  string(JSON game_map_name GET "${game_maps_table}" ${index} name)
  string(APPEND game_map_names "\"${game_map_name}\",\n")
endforeach()
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/generated/MapNames.inc
  CONTENT "// Made by assets/GameAssets.cmake from assets/maps.json.\n${game_map_names}" @ONLY)
# The game's size, written once in game_size.json: the program is made at it (Main::WIDTH and
# HEIGHT) and the scripts draw the maps and the menus for it (assets/game/common.py).
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/game_size.json)
file(READ ${CMAKE_CURRENT_LIST_DIR}/game_size.json game_size)
string(JSON game_width GET "${game_size}" width)
string(JSON game_height GET "${game_size}" height)
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/generated/GameSize.inc
  CONTENT "// Made by assets/GameAssets.cmake from assets/game_size.json.
static constexpr int32_t WIDTH = ${game_width};
static constexpr int32_t HEIGHT = ${game_height};
" @ONLY)
target_include_directories(game PUBLIC ${PROJECT_BINARY_DIR}/generated)
add_dependencies(quobbler game_assets)

# The game's asset tests and benchmark read the built layout; the tests also run the script again
# to show that it makes the same bytes.
foreach(target IN ITEMS test_game bench_game)
  if(TARGET ${target})
    add_dependencies(${target} game_assets)
    target_compile_definitions(${target} PRIVATE
      QUOBBLER_GAME_BIN="${QUOBBLER_GAME_BIN}"
      QUOBBLER_PYTHON="${Python3_EXECUTABLE}"
      QUOBBLER_GAME_ASSET_SCRIPT="${CMAKE_CURRENT_LIST_DIR}/make_game_assets.py"
      QUOBBLER_FONTFORGE="${QUOBBLER_FONTFORGE}"
      QUOBBLER_GAME_CONTACT_SHEET="${PROJECT_BINARY_DIR}/game_assets_contact_sheet.png")
  endif()
endforeach()
