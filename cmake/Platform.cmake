# The platform libraries, for the native layer only.
find_package(PkgConfig REQUIRED)
pkg_check_modules(QPLAT REQUIRED IMPORTED_TARGET
  sdl2 glesv2 egl openal cairo freetype2 harfbuzz vorbisfile vorbisenc vorbis ogg libpng libjpeg zlib liblzma)
pkg_check_modules(QPCRE2 REQUIRED IMPORTED_TARGET libpcre2-8 libpcre2-16)
# libcurl's headers only: the native layer loads the library itself on the first transfer.
pkg_check_modules(QCURL REQUIRED libcurl)
find_package(nlohmann_json 3 REQUIRED)
add_library(quobbler_platform INTERFACE)
target_link_libraries(quobbler_platform INTERFACE PkgConfig::QPLAT ${CMAKE_DL_LIBS})
target_include_directories(quobbler_platform SYSTEM INTERFACE ${QCURL_INCLUDE_DIRS})
