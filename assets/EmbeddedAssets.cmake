# The resources stored inside the executable, made at build time by make_embedded_assets.py into
# a generated source that registers them as the program's named-resource table, and from the same
# list the classes that build the framework's fonts, pictures and sounds. The script runs again
# whenever it or one of its modules changes.
find_program(QUOBBLER_ASSET_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
set(QUOBBLER_EMBEDDED_DIR ${PROJECT_BINARY_DIR}/embedded)
file(GLOB QUOBBLER_EMBEDDED_SCRIPTS CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/assets/make_embedded_assets.py ${PROJECT_SOURCE_DIR}/assets/embedded/*.py)
add_custom_command(
  OUTPUT ${QUOBBLER_EMBEDDED_DIR}/EmbeddedResources.cpp ${QUOBBLER_EMBEDDED_DIR}/EmbeddedClasses.h
    ${QUOBBLER_EMBEDDED_DIR}/EmbeddedClasses.cpp
  COMMAND ${QUOBBLER_ASSET_PYTHON} ${PROJECT_SOURCE_DIR}/assets/make_embedded_assets.py ${QUOBBLER_EMBEDDED_DIR}
  DEPENDS ${QUOBBLER_EMBEDDED_SCRIPTS}
  COMMENT "Making the embedded resources"
  VERBATIM)
# An object library: its table registers itself from static initialisation, so it must reach
# every program whole.
add_library(embedded_resources OBJECT ${QUOBBLER_EMBEDDED_DIR}/EmbeddedResources.cpp)
target_link_libraries(embedded_resources PUBLIC runtime)
target_link_libraries(quobbler PRIVATE embedded_resources)
# The classes go into the project layer beside the game's own asset classes.
target_sources(project PRIVATE ${QUOBBLER_EMBEDDED_DIR}/EmbeddedClasses.h ${QUOBBLER_EMBEDDED_DIR}/EmbeddedClasses.cpp)
target_include_directories(project PUBLIC ${QUOBBLER_EMBEDDED_DIR})
