# Fails when a file of src/ includes a header of a layer above its own. Run with
#   cmake -DSOURCE_DIR=<src> -P check_layers.cmake
# The layers, bottom to top, by folder; folders of one layer may include each other's headers.
# The backends are folders of platform/ and a layer of their own, above the program's texts; a
# folder is matched by its longest name, so platform/sdl/ is a backend and platform/ the seams.
cmake_minimum_required(VERSION 3.25)
set(groups platform/sdl platform/headless platform/web platform resources core graphics input
           sound game app)
set(backends platform/sdl platform/headless platform/web)
set(layer_platform 0)
set(layer_resources 1)
set(layer_platform/sdl 2)
set(layer_platform/headless 2)
set(layer_platform/web 2)
set(layer_core 3)
set(layer_graphics 4)
set(layer_input 4)
set(layer_sound 4)
set(layer_game 5)
set(layer_app 6)

# The folder a path of src/ belongs to, or empty (main.cpp sits above every layer, and a
# generated file beside a source has no folder).
function(group_of path out)
  foreach(g ${groups})
    if(path MATCHES "^${g}/")
      set(${out} ${g} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} "" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*.h ${SOURCE_DIR}/*.cpp)
set(faults "")
foreach(source ${sources})
  group_of(${source} folder)
  if(NOT folder)
    continue()
  endif()
  set(own ${layer_${folder}})
  file(STRINGS ${SOURCE_DIR}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]+\"")
  foreach(line ${includes})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]+\"([^\"]+)\".*$" "\\1" header "${line}")
    group_of(${header} target)
    if(NOT target OR target STREQUAL folder)
      continue()
    endif()
    if(target IN_LIST backends)
      # A backend is picked by the program entry alone (the desktop's, or the browser's); nothing
      # of the layers includes one.
      set(which "the backend ${target}")
      if(target STREQUAL "platform/sdl")
        set(which "the desktop backend")
      endif()
      string(APPEND faults "  ${source} includes ${which}: ${line}\n")
    elseif(layer_${target} GREATER own)
      string(APPEND faults "  ${source} (${folder}) includes ${header} (${target})\n")
    elseif(folder STREQUAL "resources")
      # The program's texts stand on nothing: the seams and the backends both take them.
      string(APPEND faults "  ${source} (resources) includes ${header} (${target})\n")
    endif()
  endforeach()
endforeach()
if(faults)
  message(FATAL_ERROR "Includes that point up the layers:\n${faults}")
endif()
