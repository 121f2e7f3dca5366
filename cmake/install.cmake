# Installing and packaging Kelda, laid out like other Linux desktop games:
#
#   lib/kelda/kelda, 1.wav, 2.wav     the program with its wave files beside it
#   bin/kelda                         a relative symbolic link to the program
#   share/applications/kelda.desktop  the desktop entry
#   share/icons/hicolor/NxN/apps/kelda.png   the desktop icon at each size
#   share/icons/hicolor/scalable/apps/kelda.svg   and its drawing
#   share/metainfo/org.example.kelda.metainfo.xml   the AppStream description
#
# The program looks for its wave files in its own folder, found from the
# resolved path of the running executable, so the tree works under any prefix
# and from any place it is unpacked to. `cpack -G DEB` (`make package`) builds
# a .deb whose dependencies dpkg-shlibdeps finds.

include(GNUInstallDirs)
set(KELDA_GAME_DIR lib/kelda)  # not CMAKE_INSTALL_LIBDIR: no multiarch folder for a program

install(TARGETS kelda RUNTIME DESTINATION ${KELDA_GAME_DIR})
install(FILES "${KELDA_ASSETS_DIR}/1.wav" "${KELDA_ASSETS_DIR}/2.wav" DESTINATION ${KELDA_GAME_DIR})

file(RELATIVE_PATH kelda_link_target "/root/${CMAKE_INSTALL_BINDIR}" "/root/${KELDA_GAME_DIR}/kelda")
file(MAKE_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}/launcher")
file(CREATE_LINK "${kelda_link_target}" "${CMAKE_CURRENT_BINARY_DIR}/launcher/kelda" SYMBOLIC)
install(FILES "${CMAKE_CURRENT_BINARY_DIR}/launcher/kelda" DESTINATION ${CMAKE_INSTALL_BINDIR})

# The desktop icon in the icon theme: drawn in full colour from
# assets/art/desktop_icon.svg, rendered by tools/pictures at each size into
# assets/hicolor/SxS.png (committed, checked against the drawing), and the
# drawing itself as the scalable size.
set(KELDA_ICON_SIZES 16 24 32 48 64 128 256)
foreach(size ${KELDA_ICON_SIZES})
  install(FILES "${KELDA_ASSETS_DIR}/hicolor/${size}x${size}.png"
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME kelda.png)
endforeach()
install(FILES "${KELDA_ASSETS_DIR}/art/desktop_icon.svg"
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME kelda.svg)

install(FILES dist/kelda.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES dist/kelda.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo RENAME org.example.kelda.metainfo.xml)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kelda)
set(CPACK_PACKAGE_VENDOR "Kelda developers")
set(CPACK_PACKAGE_CONTACT "Kelda developers <kelda@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "hand-held LCD arcade game: toss the food, keep the mice hungry")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "hand-held LCD arcade game: toss the food, keep the mice hungry
 Kelda is a small arcade game in one fixed window drawn as the face of a
 hand-held liquid-crystal game. A cook tosses a cutlet, a sausage and a fish
 with his frying pan; every food that finds no pan is eaten by a mouse.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)

if(KELDA_TESTS AND NOT KELDA_SANITIZE)  # a sanitized build is not for packaging
  add_subdirectory(tests/install)
endif()
