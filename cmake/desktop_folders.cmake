# The desktop's system folders under src/desktop/, chosen by what the target
# system has: linux/ (Linux's own calls), x11/ (an X display), posix/ (what
# POSIX alone gives), windows/, and generic/, which holds the least that any
# system can do with SDL alone. Each role is a header in src/desktop/ with a
# twin in generic/: the first chosen folder that has the role's .cpp answers
# it, generic/ when none does. Every other file of a chosen folder (a role's
# helpers) is built too.
#   kelda_desktop_sources(<variable> [<folder>...]) sets <variable> to the
#   files chosen from the given folders, by default the target system's.
# KELDA_DESKTOP_SYSTEM=generic builds the desktop on the generic twins and
# SDL alone, as a system that the game has no folder for would.

set(KELDA_DESKTOP_SYSTEM "" CACHE STRING "generic: the desktop on SDL alone, whatever the system")

function(kelda_desktop_sources out)
  if(ARGN)
    set(folders ${ARGN})
  elseif(KELDA_DESKTOP_SYSTEM STREQUAL "generic")
    set(folders generic)
  elseif(KELDA_DESKTOP_SYSTEM)
    message(FATAL_ERROR "KELDA_DESKTOP_SYSTEM is generic or empty, not ${KELDA_DESKTOP_SYSTEM}")
  elseif(WIN32)
    set(folders windows generic)
  elseif(LINUX)
    set(folders linux x11 posix generic)
  elseif(APPLE)
    set(folders posix generic)
  elseif(ANDROID)
    set(folders generic)  # the cues in the package's assets, which only SDL's file API reaches
  elseif(UNIX)
    set(folders x11 posix generic)
  else()
    set(folders generic)
  endif()
  set(root "${PROJECT_SOURCE_DIR}/src/desktop")
  file(GLOB twins CONFIGURE_DEPENDS RELATIVE "${root}/generic" "${root}/generic/*.cpp")
  set(answered "")
  set(sources "")
  foreach(folder ${folders})
    file(GLOB files CONFIGURE_DEPENDS RELATIVE "${root}/${folder}" "${root}/${folder}/*.cpp")
    foreach(file ${files})
      list(FIND twins "${file}" role)
      list(FIND answered "${file}" done)
      if(role GREATER -1 AND done GREATER -1)
        continue()  # a more particular folder answers this role
      endif()
      list(APPEND answered "${file}")
      list(APPEND sources "${root}/${folder}/${file}")
    endforeach()
  endforeach()
  set(${out} "${sources}" PARENT_SCOPE)
endfunction()
