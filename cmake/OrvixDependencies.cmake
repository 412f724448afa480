# Libraries taken from Debian's packages (scripts/install-deps installs them).

find_package(Threads REQUIRED)
find_package(ZLIB REQUIRED)
find_package(LibLZMA REQUIRED)
# Image codecs: JPEG::JPEG (libjpeg ABI 62), PNG::PNG (1.6), TIFF::TIFF.
find_package(JPEG REQUIRED)
find_package(PNG REQUIRED)
find_package(TIFF REQUIRED)
# The window layer: SDL2 for windows, GL contexts and input, Xlib for the
# embedding; the GL library comes with SDL's GLX loading.
find_package(SDL2 REQUIRED)
find_package(X11 REQUIRED)
find_package(OpenGL REQUIRED)
# Crash reports: stack walks over libdw, the report's zip over minizip, its
# upload over libcurl.
find_package(PkgConfig REQUIRED)
pkg_check_modules(LIBDW REQUIRED IMPORTED_TARGET libdw)
pkg_check_modules(MINIZIP REQUIRED IMPORTED_TARGET minizip)
# The collision library of scene nodes, with the precision flags Debian built it with.
pkg_check_modules(ODE REQUIRED IMPORTED_TARGET ode)
# The audio device's library: OpenAL Soft.
pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)
# Background music: libvorbisfile; the tests' writers also use libvorbisenc.
pkg_check_modules(VORBISFILE REQUIRED IMPORTED_TARGET vorbisfile vorbis ogg)
pkg_check_modules(VORBISENC REQUIRED IMPORTED_TARGET vorbisenc vorbis ogg)
# Video playback: GStreamer with its app (appsink, appsrc) and video libraries.
pkg_check_modules(GSTREAMER REQUIRED IMPORTED_TARGET gstreamer-1.0 gstreamer-app-1.0
                  gstreamer-video-1.0)
# The tests' clock that stands still (GstTestClock).
pkg_check_modules(GSTCHECK REQUIRED IMPORTED_TARGET gstreamer-check-1.0)
find_package(CURL REQUIRED)
# GPU programs: libmojoshader for Direct3D 9 assembly and bytecode, glslang's
# HLSL front end to SPIR-V, spirv-tools' validator over the translations,
# spirv-cross from SPIR-V to GLSL.
pkg_check_modules(MOJOSHADER REQUIRED IMPORTED_TARGET mojoshader)
pkg_check_modules(SPIRV_TOOLS REQUIRED IMPORTED_TARGET SPIRV-Tools)
find_package(glslang REQUIRED)
find_package(spirv_cross_c_shared REQUIRED)

# libdeflate: whole-buffer inflation (pack entries, containers, script files;
# zlib stays for data that arrive in pieces) and the CRC-32 of downloads,
# taken as their bytes arrive.
find_path(LIBDEFLATE_INCLUDE_DIR libdeflate.h REQUIRED)
find_library(LIBDEFLATE_LIBRARY deflate REQUIRED)
add_library(orvix_libdeflate INTERFACE)
target_include_directories(orvix_libdeflate SYSTEM INTERFACE ${LIBDEFLATE_INCLUDE_DIR})
target_link_libraries(orvix_libdeflate INTERFACE ${LIBDEFLATE_LIBRARY})
add_library(Orvix::LibDeflate ALIAS orvix_libdeflate)

# Navigation meshes: Debian's recastnavigation, without pkg-config files.
# The maps link Detour; the tests' mesh generator and the benchmark also
# link Recast.
find_path(RECAST_INCLUDE_DIR DetourNavMesh.h PATH_SUFFIXES recastnavigation REQUIRED)
find_library(DETOUR_LIBRARY Detour REQUIRED)
find_library(RECAST_LIBRARY Recast REQUIRED)
add_library(orvix_detour INTERFACE)
target_include_directories(orvix_detour SYSTEM INTERFACE ${RECAST_INCLUDE_DIR})
target_link_libraries(orvix_detour INTERFACE ${DETOUR_LIBRARY})
add_library(Orvix::Detour ALIAS orvix_detour)
add_library(orvix_recast INTERFACE)
target_link_libraries(orvix_recast INTERFACE orvix_detour ${RECAST_LIBRARY})
add_library(Orvix::Recast ALIAS orvix_recast)

# TinyXML 1 has no CMake package on Debian; Debian builds it with STL support.
find_path(TINYXML_INCLUDE_DIR tinyxml.h REQUIRED)
find_library(TINYXML_LIBRARY tinyxml REQUIRED)
add_library(orvix_tinyxml INTERFACE)
target_include_directories(orvix_tinyxml SYSTEM INTERFACE ${TINYXML_INCLUDE_DIR})
target_link_libraries(orvix_tinyxml INTERFACE ${TINYXML_LIBRARY})
target_compile_definitions(orvix_tinyxml INTERFACE TIXML_USE_STL)
add_library(Orvix::TinyXML ALIAS orvix_tinyxml)

# The font system: FreeType 2 (glyphs, cache manager, stroker) and HarfBuzz
# (shaping, with its FreeType fonts); fontconfig finds the test fonts.
find_package(Freetype REQUIRED)
pkg_check_modules(HARFBUZZ REQUIRED IMPORTED_TARGET harfbuzz)
add_library(Orvix::HarfBuzz ALIAS PkgConfig::HARFBUZZ)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)

# GoogleTest: the tests, and the client benchmarks, whose launcher harness
# reports how the client ended when a check failed.
if(ORVIX_TESTS OR ORVIX_BENCHMARKS)
  find_package(GTest REQUIRED)
endif()
if(ORVIX_TESTS)
  include(GoogleTest)
endif()
if(ORVIX_BENCHMARKS)
  find_package(benchmark REQUIRED)
endif()
# GSL's natural cubic spline: the reference of the animated values' tests and
# benchmark.
if(ORVIX_TESTS OR ORVIX_BENCHMARKS)
  find_package(GSL REQUIRED)
endif()

# Debian's lua5.1 source package, fetched by scripts/install-deps into a cache
# outside the repository. The script core (script/core, with the project's
# patch series) and its standard libraries (script/stdlib) are built from its
# src/ folder, which already carries Debian's own patches.
if(DEFINED ENV{ORVIX_DEPS_CACHE})
  set(orvix_deps_default "$ENV{ORVIX_DEPS_CACHE}")
else()
  set(orvix_deps_default "$ENV{HOME}/.cache/orvix-deps")
endif()
set(ORVIX_DEPS_CACHE "${orvix_deps_default}" CACHE PATH
    "Cache of fetched dependency sources (see scripts/install-deps)")

# orvix_find_dependency_source(<var> <package> <marker>)
# Sets <var> to the folder holding <marker> (a path below the unpacked source
# package, e.g. src/lbaselib.c) in the newest unpacked <package> in the cache.
function(orvix_find_dependency_source var package marker)
  file(GLOB candidates "${ORVIX_DEPS_CACHE}/${package}-*/${marker}")
  if(NOT candidates)
    message(FATAL_ERROR "${package} sources not found below ${ORVIX_DEPS_CACHE}; "
                        "run scripts/install-deps")
  endif()
  list(SORT candidates)
  list(GET candidates -1 newest)
  get_filename_component(folder "${newest}" DIRECTORY)
  set(${var} "${folder}" PARENT_SCOPE)
endfunction()

orvix_find_dependency_source(ORVIX_LUA_SOURCE_DIR lua5.1 src/lbaselib.c)

# Debian's cal3d source package (the character library), fetched by
# scripts/install-deps from its orig tarball; orvix/engine/cal3d builds it
# with the project's patch series.
orvix_find_dependency_source(ORVIX_CAL3D_SOURCE_DIR cal3d src/cal3d/loader.cpp)

# Debian's glslang source package: platform/shader builds the HLSL grammar
# from it with the project's patch series, in place of the installed one.
orvix_find_dependency_source(ORVIX_GLSLANG_SOURCE_DIR glslang CHANGES.md)
