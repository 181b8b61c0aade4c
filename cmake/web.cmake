# The browser build: emscripten, against the static libraries scripts/web-deps puts in one prefix.
# It builds the layers below the backends, the test backend and the tests that run on it, under
# node. The configuration holds everything it needs, so that a rerun of CMake from the build
# (which has not the script's environment) finds the same libraries.
set(TAVRIN_WEB_PREFIX "${PROJECT_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH
    "Where scripts/web-deps installed the libraries for the browser")
if(NOT EXISTS ${TAVRIN_WEB_PREFIX}/lib/pkgconfig/sndfile.pc)
  message(FATAL_ERROR "No libraries for the browser in ${TAVRIN_WEB_PREFIX}: run scripts/web-deps, "
                      "or set TAVRIN_WEB_PREFIX to where it put them")
endif()
# Only the prefix: the build machine's own headers and libraries would compile and then fail at
# run time.
set(ENV{PKG_CONFIG_LIBDIR} "${TAVRIN_WEB_PREFIX}/lib/pkgconfig:${TAVRIN_WEB_PREFIX}/share/pkgconfig")
unset(ENV{PKG_CONFIG_PATH})
list(APPEND CMAKE_FIND_ROOT_PATH ${TAVRIN_WEB_PREFIX})

# Programs run under node as the test runner and CTest start them. emcmake's own choice passes
# node a flag that node 20 refuses.
set(CMAKE_CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/scripts/web-node)
# The linker's JavaScript optimiser needs Debian's acorn.
foreach(lang C CXX)
  set(CMAKE_${lang}_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
endforeach()

# What the browser does not run stays out: the demo is built by the desktop's tools, the
# benchmarks measure the desktop.
set(TAVRIN_DEMO OFF CACHE BOOL "Build the demo game")
set(TAVRIN_BENCHMARKS OFF CACHE BOOL "Build the benchmarks")

# C++ exceptions are caught (emscripten turns catching off unless asked); memory grows as
# pictures and sounds are loaded; the program's end is its exit code.
add_compile_options(-fexceptions)
add_link_options(-fexceptions -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1)
# The tests read and write the machine's files through node.
set(TAVRIN_WEB_TEST_LINK_OPTIONS -sNODERAWFS=1)

# A library of the prefix with everything its static build needs after it, as
# PkgConfig::<prefix>.
function(tavrin_static_package prefix module)
  pkg_check_modules(${prefix} REQUIRED ${module})
  add_library(PkgConfig::${prefix} INTERFACE IMPORTED GLOBAL)
  target_include_directories(PkgConfig::${prefix} SYSTEM INTERFACE ${${prefix}_STATIC_INCLUDE_DIRS})
  target_compile_options(PkgConfig::${prefix} INTERFACE ${${prefix}_STATIC_CFLAGS_OTHER})
  target_link_libraries(PkgConfig::${prefix} INTERFACE ${${prefix}_STATIC_LDFLAGS})
endfunction()

# Everything is linked statically, the synthesiser too, for nothing can be opened at run time.
find_package(PkgConfig REQUIRED)
tavrin_static_package(FREETYPE freetype2)
tavrin_static_package(PNG libpng)
tavrin_static_package(SNDFILE sndfile)
tavrin_static_package(OGG ogg)
tavrin_static_package(FLUIDSYNTH fluidsynth)
# SDL for the web backend, with the two runtime functions its audio and main loop call, which
# emscripten's own SDL port would add. Their names start with '$', so they go in a file rather
# than through the shell.
tavrin_static_package(SDL2 sdl2)
set(sdl_functions ${CMAKE_BINARY_DIR}/sdl_runtime_functions.json)
file(WRITE ${sdl_functions} "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
target_link_options(PkgConfig::SDL2 INTERFACE -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${sdl_functions})
