# The layer check must catch each kind of include that crosses a layer, and
# each #if on a system in a file that every system shares, and let the same
# tree through without it. Each case plants one line in a small tree of its
# own and runs the check on it.
#   cmake -DCHECK=<check_layers.cmake> -DWORK=<scratch folder> -P planted.cmake

# file|include that it may not have
set(cases
  "src/toolkit/frame.h|<SDL.h>"
  "src/toolkit/timer.h|<SDL_timer.h>"
  "src/toolkit/form.cpp|<emscripten.h>"
  "src/toolkit/player.cpp|<unistd.h>"
  "src/toolkit/clicks.cpp|<sys/stat.h>"
  "src/toolkit/clicks.h|<windows.h>"
  "src/toolkit/application.cpp|\"desktop/sdl_backend.h\""
  "src/toolkit/application.h|\"web/web_backend.h\""
  "src/toolkit/player.cpp|\"main.h\""
  "src/toolkit/sprite_screen.cpp|\"assets/embedded.h\""
  "src/main.cpp|\"desktop/keys.h\""
  "src/desktop/sdl_backend.cpp|<fcntl.h>"
  "src/desktop/wave.cpp|\"web/web_keys.h\""
  "src/desktop/linux/node_watch.cpp|<windows.h>"
  "src/desktop/posix/small_file.cpp|<sys/inotify.h>"
  "src/desktop/posix/small_file.cpp|<linux/input.h>"
  "src/desktop/sdl_backend.cpp|<SDL_syswm.h>"
  "src/desktop/sdl_backend.cpp|\"desktop/x11/xft_dpi.h\""
  "src/desktop/generic/video_start.cpp|<unistd.h>"
  "src/desktop/generic/video_start.cpp|\"desktop/posix/descriptor_shortage.h\""
  "src/desktop/posix/small_file.cpp|<X11/Xlib.h>"
  "src/desktop/x11/visual_choice.cpp|\"desktop/linux/display_choice.h\""
  "src/desktop/windows/small_file.cpp|<fcntl.h>"
  "src/web/web_backend.cpp|<SDL.h>"
  "src/web/web_keys.cpp|\"desktop/keys.h\"")

# file|a line that asks which system it is built for
set(asking
  "src/desktop/sdl_backend.cpp|#ifdef _WIN32"
  "src/desktop/sdl_backend.cpp|#if defined(__linux__) && !defined(__ANDROID__)"
  "src/desktop/generic/video_start.cpp|#ifndef __APPLE__"
  "src/toolkit/frame.h|#  elif __EMSCRIPTEN__")

function(plant_tree root)
  file(REMOVE_RECURSE "${root}")
  foreach(file src/main.cpp src/toolkit/frame.h src/desktop/sdl_backend.cpp src/desktop/linux/node_watch.cpp
               src/desktop/x11/visual_choice.cpp src/desktop/posix/small_file.cpp src/desktop/windows/small_file.cpp
               src/desktop/generic/video_start.cpp src/web/web_backend.cpp)
    file(WRITE "${root}/${file}" "#include \"toolkit/frame.h\"\n#include <vector>\n")
  endforeach()
  file(WRITE "${root}/src/desktop/sdl_backend.cpp" "#include <SDL.h>\n#include \"desktop/keys.h\"\n")
  file(WRITE "${root}/src/desktop/linux/node_watch.cpp"
       "#include <poll.h>\n#include <sys/inotify.h>\n#include \"desktop/posix/descriptor_shortage.h\"\n")
  file(WRITE "${root}/src/desktop/x11/visual_choice.cpp" "#include <SDL_syswm.h>\n#include <X11/Xutil.h>\n#include <dlfcn.h>\n")
  file(WRITE "${root}/src/desktop/posix/small_file.cpp" "#include <sys/stat.h>\n#include <fcntl.h>\n")
  file(WRITE "${root}/src/desktop/windows/small_file.cpp" "#include <windows.h>\n#include <SDL_syswm.h>\n")
  file(WRITE "${root}/src/desktop/generic/video_start.cpp" "#include <SDL.h>\n#include \"desktop/video_start.h\"\n")
endfunction()

function(run_check root result output)
  execute_process(COMMAND "${CMAKE_COMMAND}" -DROOT=${root} -P "${CHECK}"
                  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(${result} "${code}" PARENT_SCOPE)
  set(${output} "${out}${err}" PARENT_SCOPE)
endfunction()

set(root "${WORK}/tree")
plant_tree("${root}")
run_check("${root}" code out)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "The check refuses a tree that keeps to its layers:\n${out}")
endif()

set(missed "")
foreach(case ${cases})
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 file)
  list(GET fields 1 include)
  plant_tree("${root}")
  file(APPEND "${root}/${file}" "#include ${include}  // planted\n")
  run_check("${root}" code out)
  string(FIND "${out}" "${file}: ${include}" named)
  if(code EQUAL 0 OR named EQUAL -1)
    string(APPEND missed "\n  ${file} including ${include}")
  endif()
endforeach()
foreach(case ${asking})
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 file)
  list(GET fields 1 line)
  plant_tree("${root}")
  file(APPEND "${root}/${file}" "${line}\n#endif\n")
  run_check("${root}" code out)
  string(FIND "${out}" "${file}: ${line}" named)
  if(code EQUAL 0 OR named EQUAL -1)
    string(APPEND missed "\n  ${file} asking ${line}")
  endif()
endforeach()
# What a system folder asks of its own system, and a shared file's other #ifs, pass.
plant_tree("${root}")
file(APPEND "${root}/src/desktop/windows/small_file.cpp" "#ifndef WM_DPICHANGED\n#endif\n#ifdef _WIN64\n#endif\n")
file(APPEND "${root}/src/desktop/sdl_backend.cpp" "#if SDL_VERSION_ATLEAST(2, 26, 0)\n#endif\n")
run_check("${root}" code out)
if(NOT code EQUAL 0)
  string(APPEND missed "\n  (a tree with only allowed #ifs refused: ${out})")
endif()
if(missed)
  message(FATAL_ERROR "The layer check let these through:${missed}")
endif()
