# Installing and packaging Kelda, laid out like other Linux desktop games:
#
#   lib/kelda/kelda, 1.wav, 2.wav     the program with its wave files beside it
#   bin/kelda                         a relative symbolic link to the program
#                                     (games/kelda in the .deb, as Debian has it)
#   share/applications/kelda.desktop  the desktop entry
#   share/icons/hicolor/NxN/apps/kelda.png   the desktop icon at each size
#   share/icons/hicolor/scalable/apps/kelda.svg   and its drawing
#   share/metainfo/ID.metainfo.xml    the AppStream description, named by its <id>
#   share/man/man6/kelda.6.gz         the manual page
#   share/doc/kelda/copyright, changelog.Debian.gz   in the .deb only
#
# The program looks for its wave files in its own folder, found from the
# resolved path of the running executable, so the tree works under any prefix
# and from any place it is unpacked to. `cpack -G DEB` (`make package`) builds
# a .deb whose dependencies dpkg-shlibdeps finds.
#
# Components: what has none (CMake's "Unspecified") goes everywhere;
# "launcher" is bin/kelda, for `make install` alone; "debian" holds what only
# the .deb has (EXCLUDE_FROM_ALL keeps it out of a plain install), which CPack
# asks for by name.

include(GNUInstallDirs)
set(KELDA_GAME_DIR lib/kelda)  # not CMAKE_INSTALL_LIBDIR: no multiarch folder for a program

install(TARGETS kelda RUNTIME DESTINATION ${KELDA_GAME_DIR})
install(FILES "${KELDA_ASSETS_DIR}/1.wav" "${KELDA_ASSETS_DIR}/2.wav" DESTINATION ${KELDA_GAME_DIR})

# A launcher: a relative symbolic link in the installed folder `dir` to the
# program, made in the build tree under `made_in` and installed with the
# install() options that follow.
function(kelda_install_launcher dir made_in)
  file(RELATIVE_PATH target "/root/${dir}" "/root/${KELDA_GAME_DIR}/kelda")
  file(MAKE_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}/${made_in}")
  file(CREATE_LINK "${target}" "${CMAKE_CURRENT_BINARY_DIR}/${made_in}/kelda" SYMBOLIC)
  install(FILES "${CMAKE_CURRENT_BINARY_DIR}/${made_in}/kelda" DESTINATION ${dir} ${ARGN})
endfunction()
kelda_install_launcher(${CMAKE_INSTALL_BINDIR} launcher COMPONENT launcher)

# The desktop icon in the icon theme: drawn in full colour from
# assets/art/desktop_icon.svg, rendered by tools/pictures at each size into
# assets/hicolor/SxS.png (committed, checked against the drawing), each
# into the theme's folder of its name, and the drawing itself as the
# scalable size.
file(GLOB kelda_icons CONFIGURE_DEPENDS "${KELDA_ASSETS_DIR}/hicolor/*.png")
foreach(icon ${kelda_icons})
  get_filename_component(size "${icon}" NAME_WE)
  install(FILES "${icon}" DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}/apps RENAME kelda.png)
endforeach()
install(FILES "${KELDA_ASSETS_DIR}/art/desktop_icon.svg"
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME kelda.svg)

install(FILES dist/kelda.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# The AppStream description's file is named after the id it holds.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/dist/kelda.metainfo.xml")
file(STRINGS "${PROJECT_SOURCE_DIR}/dist/kelda.metainfo.xml" kelda_appstream_id REGEX "<id>.*</id>")
string(REGEX REPLACE ".*<id>(.*)</id>.*" "\\1" kelda_appstream_id "${kelda_appstream_id}")
install(FILES "${PROJECT_BINARY_DIR}/dist/kelda.metainfo.xml" DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
        RENAME ${kelda_appstream_id}.metainfo.xml)

# The manual page, and for the .deb Debian's copyright and changelog files:
# compressed as Debian wants them, with no file name or time stamp inside.
# The manual page and the changelog are the ones that carry the version,
# written by cmake/version_files.cmake.
set(kelda_docs_dir "${CMAKE_CURRENT_BINARY_DIR}/docs")
set(kelda_docs)
foreach(doc "dist/kelda.6:kelda.6.gz" "dist/changelog.Debian:changelog.Debian.gz")
  string(REPLACE ":" ";" doc "${doc}")
  list(GET doc 0 doc_source)
  list(GET doc 1 doc_output)
  add_custom_command(
    OUTPUT "${kelda_docs_dir}/${doc_output}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${kelda_docs_dir}"
    COMMAND sh -c "gzip -9nc \"$1\" >\"$2\"" gzip "${PROJECT_BINARY_DIR}/${doc_source}" "${kelda_docs_dir}/${doc_output}"
    DEPENDS "${PROJECT_BINARY_DIR}/${doc_source}"
    VERBATIM)
  list(APPEND kelda_docs "${kelda_docs_dir}/${doc_output}")
endforeach()
add_custom_target(kelda-docs ALL DEPENDS ${kelda_docs})
install(FILES "${kelda_docs_dir}/kelda.6.gz" DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# Debian keeps games' programs in /usr/games: the .deb's launcher link is there.
kelda_install_launcher(games launcher-games COMPONENT debian EXCLUDE_FROM_ALL)
install(FILES dist/debian/copyright "${kelda_docs_dir}/changelog.Debian.gz" DESTINATION ${CMAKE_INSTALL_DOCDIR}
        COMPONENT debian EXCLUDE_FROM_ALL)
install(FILES dist/debian/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME kelda
        COMPONENT debian EXCLUDE_FROM_ALL)

set(CPACK_GENERATOR DEB)
# The package's folders as Debian has them, whatever the umask of the build.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
    WORLD_READ WORLD_EXECUTE)
set(CPACK_PACKAGE_NAME kelda)
set(CPACK_PACKAGE_VENDOR "Kelda developers")
# The maintainer (cmake/version_files.cmake), as dist/debian/copyright names
# the upstream contact (the package test holds the two equal).
set(CPACK_PACKAGE_CONTACT "${KELDA_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "hand-held LCD arcade game: toss the food, keep the mice hungry")
# The synopsis line is the summary above; this is the long description alone
# (CPack indents its lines and turns the empty one into Debian's " .").
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Kelda is a small arcade game in one fixed window drawn as the face of a
hand-held liquid-crystal game. A cook tosses a cutlet, a sausage and a fish
with his frying pan; every food that finds no pan is eaten by a mouse.

It plays from the keyboard, the mouse or a gamepad, in a window at a whole
multiple of its size or in full screen.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# A Debian revision, as a package of software that has a life of its own
# outside Debian: the changelog is then changelog.Debian.
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
# Lintian (the package test runs it) finds no error and no warning but the
# one let stand, with its reason, in dist/debian/lintian-overrides, and none
# of its hardening notes: the build has Debian's hardening flags (the top
# CMakeLists.txt). Of its notes for information it leaves
# binary-has-unneeded-section .comment (the compiler's version note, which
# CPack's strip leaves).
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_COMPONENTS_ALL Unspecified debian)
include(CPack)

if(KELDA_TESTS AND NOT KELDA_SANITIZE)  # a sanitized build is not for packaging
  add_subdirectory(tests/install)
endif()
