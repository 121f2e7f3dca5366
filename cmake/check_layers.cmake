# Keeps each folder of src/ to its layer: the rules and the portable toolkit
# include no platform, the toolkit never includes the rules nor the game's
# embedded assets (it serves any game), a platform includes no other one, and inside the
# desktop only the system folders include a system's headers, each only its
# own: linux/ Linux's, x11/ the X display's, posix/ what POSIX alone gives,
# windows/ Windows'; generic/ and the shared files SDL's and the standard's.
# Run by `make test`:
#   cmake -DROOT=<project> -P cmake/check_layers.cmake
# Fails, naming each file, line and include, at the first folder that breaks it.

# Each folder, and what it may not include (regular expressions on the
# include's name with its <> or "").
set(sdl "<SDL[^>]*>")
set(emscripten "<emscripten[^>]*>")
set(posix "<(unistd|fcntl|poll|dlfcn|pthread|dirent|termios|spawn|signal|langinfo)\\.h>|<sys/[^>]*>|<netinet/[^>]*>|<arpa/[^>]*>")
set(linux "<linux/[^>]*>|<sys/(inotify|prctl|epoll|eventfd|signalfd|timerfd)\\.h>")
set(x11 "<X11/[^>]*>|<SDL_syswm\\.h>")
set(windows "<(windows|winuser|winbase|shellapi|shlobj|objbase|mmsystem|dbt|versionhelpers)\\.h>")
set(desktop "\"desktop/[^\"]*\"")
set(systems "\"desktop/(linux|x11|posix|windows|generic)/[^\"]*\"")
set(web "\"web/[^\"]*\"")
set(rules "\"main\\.h\"")
set(assets "\"assets/[^\"]*\"")

set(layers
  "rules|src/main.*|${sdl}|${emscripten}|${posix}|${windows}|${x11}|${desktop}|${web}"
  "toolkit|src/toolkit/*|${sdl}|${emscripten}|${posix}|${windows}|${x11}|${desktop}|${web}|${rules}|${assets}"
  "assets|src/assets/*|${sdl}|${emscripten}|${posix}|${windows}|${x11}|${desktop}|${web}|${rules}"
  "desktop|src/desktop/*|${emscripten}|${posix}|${windows}|${x11}|${web}|${systems}"
  "desktop/linux|src/desktop/linux/*|${emscripten}|${windows}|${web}|\"desktop/(windows|generic)/[^\"]*\""
  "desktop/x11|src/desktop/x11/*|${emscripten}|${linux}|${windows}|${web}|\"desktop/(linux|windows|generic)/[^\"]*\""
  "desktop/posix|src/desktop/posix/*|${emscripten}|${linux}|${x11}|${windows}|${web}|\"desktop/(linux|x11|windows|generic)/[^\"]*\""
  "desktop/windows|src/desktop/windows/*|${emscripten}|${posix}|${linux}|<X11/[^>]*>|${web}|\"desktop/(linux|x11|posix|generic)/[^\"]*\""
  "desktop/generic|src/desktop/generic/*|${emscripten}|${posix}|${linux}|${x11}|${windows}|${web}|${systems}"
  "web|src/web/*|${sdl}|${posix}|${windows}|${x11}|${desktop}")

# The files that serve every system alike, where no #if may ask which system
# it is: what differs goes into a system's folder, behind a role's header.
set(system_blind "src/main.*" "src/toolkit/*" "src/desktop/*" "src/desktop/generic/*")
set(system_macros "_WIN32|_WIN64|__CYGWIN__|__MINGW32__|__MINGW64__|_MSC_VER|__linux__|__linux|__gnu_linux__|__ANDROID__|__APPLE__|__MACH__|__unix__|__unix|__FreeBSD__|__NetBSD__|__OpenBSD__|__DragonFly__|__sun|__HAIKU__|__EMSCRIPTEN__")

if(NOT ROOT)
  message(FATAL_ERROR "check_layers: give -DROOT=<the project's folder>")
endif()

set(faults "")
foreach(layer ${layers})
  string(REPLACE "|" ";" fields "${layer}")
  list(POP_FRONT fields name pattern)
  list(JOIN fields "|" forbidden)
  # Only the folder's own files: src/desktop/* does not reach into its folders.
  file(GLOB files RELATIVE "${ROOT}" "${ROOT}/${pattern}")
  foreach(file ${files})
    if(IS_DIRECTORY "${ROOT}/${file}" OR NOT file MATCHES "\\.(h|hpp|cpp|cc|c)$")
      continue()
    endif()
    file(STRINGS "${ROOT}/${file}" lines REGEX "^[ \t]*#[ \t]*include")
    foreach(line ${lines})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*" "" included "${line}")
      string(REGEX MATCH "^[<\"][^>\"]*[>\"]" included "${included}")
      if(included MATCHES "^(${forbidden})$")
        string(APPEND faults "\n  ${file}: ${included} (the ${name} layer may not include it)")
      endif()
    endforeach()
  endforeach()
endforeach()

foreach(pattern ${system_blind})
  file(GLOB files RELATIVE "${ROOT}" "${ROOT}/${pattern}")
  foreach(file ${files})
    if(IS_DIRECTORY "${ROOT}/${file}" OR NOT file MATCHES "\\.(h|hpp|cpp|cc|c)$")
      continue()
    endif()
    file(STRINGS "${ROOT}/${file}" lines REGEX "^[ \t]*#[ \t]*(if|ifdef|ifndef|elif|elifdef|elifndef)[ \t(!]")
    foreach(line ${lines})
      if(line MATCHES "(^|[^A-Za-z0-9_])(${system_macros})([^A-Za-z0-9_]|$)")
        string(APPEND faults "\n  ${file}: ${line} (a file shared by every system asks which it is)")
      endif()
    endforeach()
  endforeach()
endforeach()

if(faults)
  message(FATAL_ERROR "An include crosses a layer, or a shared file asks for its system:${faults}")
endif()
