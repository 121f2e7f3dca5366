# The Windows program, cross-built with MinGW-w64 (cmake/mingw-w64-x86_64.cmake)
# against the static SDL that tools/windows/sdl.sh builds: one kelda.exe that
# imports only Windows' own DLLs, with its icon, version and manifest as
# resources, and the zip that players download.

# kelda_windows_program(TARGET): links TARGET as a GUI program (no console
# window) with everything static, stripped, adds its resources and the target
# `zip` for kelda-<version>-windows-x64.zip (built with `all`).
function(kelda_windows_program target)
  set(KELDA_ICON "${KELDA_ASSETS_DIR}/windows_icon.ico")
  # The manifest with the version written in.
  set(KELDA_MANIFEST "${CMAKE_CURRENT_BINARY_DIR}/kelda.manifest")
  configure_file("${PROJECT_SOURCE_DIR}/src/desktop/windows/kelda.manifest" "${KELDA_MANIFEST}" @ONLY)
  configure_file("${PROJECT_SOURCE_DIR}/src/desktop/windows/kelda.rc.in" "${CMAKE_CURRENT_BINARY_DIR}/kelda.rc" @ONLY)
  set_source_files_properties("${CMAKE_CURRENT_BINARY_DIR}/kelda.rc" PROPERTIES
    OBJECT_DEPENDS "${KELDA_ICON};${KELDA_MANIFEST}")
  target_sources(${target} PRIVATE "${CMAKE_CURRENT_BINARY_DIR}/kelda.rc")
  set_target_properties(${target} PROPERTIES WIN32_EXECUTABLE ON)
  if(TARGET SDL2::SDL2main)
    target_link_libraries(${target} PRIVATE SDL2::SDL2main)
  endif()
  target_link_options(${target} PRIVATE -static -mwindows -s)

  # No time stamp in the program's header: the same source gives the same
  # bytes (its checksum then follows).
  target_link_options(${target} PRIVATE -Wl,--no-insert-timestamp)

  # The zip: the program, its two cues, the licence, the notices of the parts
  # linked into the program and a short README, the text files with Windows
  # line ends, all in one folder kelda-<version>/, written the same whenever
  # it is made from the same files (tools/release/zip_folder.py).
  set(stage "${CMAKE_CURRENT_BINARY_DIR}/zip")
  set(zip "${CMAKE_CURRENT_BINARY_DIR}/kelda-${PROJECT_VERSION}-windows-x64.zip")
  file(READ "${PROJECT_SOURCE_DIR}/src/desktop/windows/README.txt" readme)
  string(REPLACE "@VERSION@" "${PROJECT_VERSION}" readme "${readme}")
  file(WRITE "${CMAKE_CURRENT_BINARY_DIR}/README.txt" "${readme}")
  include("${PROJECT_SOURCE_DIR}/cmake/notices.cmake")
  kelda_notices("${CMAKE_CURRENT_BINARY_DIR}/NOTICES.txt" "for Windows (kelda.exe)"
    "SDL 2, the window, input and sound library (zlib licence)=/usr/share/doc/libsdl2-2.0-0/copyright"
    "The MinGW-w64 C run-time and winpthreads=/usr/share/doc/mingw-w64-common/copyright"
    "GCC's run-time libraries, libgcc and libstdc++ (GPL 3 with the GCC Runtime Library Exception)=/usr/share/doc/gcc-mingw-w64-x86-64-posix-runtime/copyright"
    "stb_image, the PNG decoder (public domain or MIT)=/usr/share/doc/libstb-dev/copyright")
  find_program(KELDA_PYTHON NAMES python3 REQUIRED)
  add_custom_command(OUTPUT "${zip}"
    COMMAND "${CMAKE_COMMAND}" -E rm -rf "${stage}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${stage}"
    COMMAND "${CMAKE_COMMAND}" -E copy "$<TARGET_FILE:${target}>" "${stage}/kelda.exe"
    COMMAND "${CMAKE_COMMAND}" -E copy "${KELDA_ASSETS_DIR}/1.wav" "${KELDA_ASSETS_DIR}/2.wav" "${stage}/"
    COMMAND "${CMAKE_COMMAND}" -E copy "${PROJECT_SOURCE_DIR}/LICENSE" "${stage}/LICENSE.txt"
    COMMAND "${CMAKE_COMMAND}" -E copy "${CMAKE_CURRENT_BINARY_DIR}/README.txt" "${CMAKE_CURRENT_BINARY_DIR}/NOTICES.txt"
            "${stage}/"
    COMMAND "${KELDA_PYTHON}" "${PROJECT_SOURCE_DIR}/tools/release/zip_folder.py" "${zip}" "kelda-${PROJECT_VERSION}"
            "${stage}" --crlf LICENSE.txt README.txt NOTICES.txt
    DEPENDS ${target} "${KELDA_ASSETS_DIR}/1.wav" "${KELDA_ASSETS_DIR}/2.wav" "${PROJECT_SOURCE_DIR}/LICENSE"
            "${CMAKE_CURRENT_BINARY_DIR}/README.txt" "${CMAKE_CURRENT_BINARY_DIR}/NOTICES.txt"
            "${PROJECT_SOURCE_DIR}/tools/release/zip_folder.py"
    COMMENT "Packing ${zip}"
    VERBATIM)
  add_custom_target(zip ALL DEPENDS "${zip}")
  foreach(cue 1.wav 2.wav)
    add_custom_command(TARGET ${target} POST_BUILD
      COMMAND "${CMAKE_COMMAND}" -E copy_if_different "${KELDA_ASSETS_DIR}/${cue}" "$<TARGET_FILE_DIR:${target}>/${cue}")
  endforeach()
endfunction()

# For the tests under Wine: one reads and dismisses the message box, one
# tells the game's window of a new DPI, one holds a file open as another
# program may (console programs; not in the zip).
function(kelda_windows_test_tools)
  foreach(tool message-box dpi-changed hold-file)
    string(REPLACE "-" "_" source "${tool}")
    add_executable(kelda-${tool} "${PROJECT_SOURCE_DIR}/tests/windows/${source}.cpp")
    target_compile_options(kelda-${tool} PRIVATE -municode)
    target_link_options(kelda-${tool} PRIVATE -static -municode)
  endforeach()
endfunction()

# For the benchmarks under Wine: the floor (SDL alone opening the same
# window and presenting one frame) and the plain 50 ms loop, built as the
# game is.
function(kelda_windows_bench_programs)
  foreach(program floor ticker)
    add_executable(kelda-${program} WIN32 "${PROJECT_SOURCE_DIR}/bench/${program}.cpp")
    target_include_directories(kelda-${program} PRIVATE "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(kelda-${program} PRIVATE SDL2::SDL2main SDL2::SDL2)
    target_link_options(kelda-${program} PRIVATE -static -mwindows -s)
  endforeach()
endfunction()
