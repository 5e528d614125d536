# What `cmake --install` puts where, and the Debian package built from it
# (tools/package.sh). Paths follow GNUInstallDirs: share/applications/,
# share/icons/hicolor/, share/man/man6/, share/doc/tumble/, share/mime/packages/,
# share/metainfo/; the programs go to TUMBLE_INSTALL_BINDIR, bin/ unless told
# otherwise: the Debian package puts them in games/, Debian's place for games.
include(GNUInstallDirs)

set(TUMBLE_INSTALL_BINDIR ${CMAKE_INSTALL_BINDIR}
    CACHE STRING "Where the programs go, under the prefix (tools/package.sh: games)")
# The project's home, also named by data/copyright and the AppStream metadata.
set(TUMBLE_HOMEPAGE https://github.com/tumble/tumble)

# The man pages carry the project's version. They and the changelog are
# installed compressed by gzip -9n: no name or time in the header, so the same
# sources make the same files.
find_program(TUMBLE_GZIP gzip)
if(NOT TUMBLE_GZIP)
  message(FATAL_ERROR "gzip not found: it compresses the man pages and the changelog")
endif()
set(compressed "")
foreach(page tumble tumble-sim)
  configure_file(${PROJECT_SOURCE_DIR}/data/${page}.6.in ${PROJECT_BINARY_DIR}/data/${page}.6 @ONLY)
  add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/data/${page}.6.gz
    COMMAND ${TUMBLE_GZIP} -9nkf ${PROJECT_BINARY_DIR}/data/${page}.6
    DEPENDS ${PROJECT_BINARY_DIR}/data/${page}.6
    COMMENT "Compressing the man page ${page}.6" VERBATIM)
  list(APPEND compressed ${PROJECT_BINARY_DIR}/data/${page}.6.gz)
endforeach()
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/data/changelog.gz
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/data/changelog
          ${PROJECT_BINARY_DIR}/data/changelog
  COMMAND ${TUMBLE_GZIP} -9nf ${PROJECT_BINARY_DIR}/data/changelog
  DEPENDS ${PROJECT_SOURCE_DIR}/data/changelog
  COMMENT "Compressing the changelog" VERBATIM)
list(APPEND compressed ${PROJECT_BINARY_DIR}/data/changelog.gz)
add_custom_target(tumble_compressed_docs ALL DEPENDS ${compressed})

install(TARGETS tumble-sim RUNTIME DESTINATION ${TUMBLE_INSTALL_BINDIR})
install(FILES ${PROJECT_BINARY_DIR}/data/tumble-sim.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
# The licence terms (the project's and those of the font built into the
# programs) in Debian's machine-readable form, and the changelog.
install(FILES ${PROJECT_SOURCE_DIR}/data/copyright ${PROJECT_BINARY_DIR}/data/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The window and its desktop entry exist only with the platform code, and
# with them the scene files' MIME type, which the entry opens, and the
# AppStream metadata, which describes the entry for software centres.
if(TARGET tumble)
  install(TARGETS tumble RUNTIME DESTINATION ${TUMBLE_INSTALL_BINDIR})
  install(FILES ${PROJECT_BINARY_DIR}/data/tumble.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
  install(FILES ${PROJECT_SOURCE_DIR}/data/tumble.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${PROJECT_SOURCE_DIR}/data/tumble.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)
  install(FILES ${PROJECT_SOURCE_DIR}/data/tumble-scene.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
  install(FILES ${PROJECT_SOURCE_DIR}/data/io.github.tumble.tumble.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
endif()

# The Debian package: Depends comes from dpkg-shlibdeps (dpkg-dev and file).
# The maintainer's address must be on a real-looking domain: lintian refuses
# localhost and the like (bogus-mail-host).
set(TUMBLE_PACKAGE_MAINTAINER "tumble developers <tumble@tumble.example.org>"
    CACHE STRING "Maintainer field of the Debian package")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tumble)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${TUMBLE_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "real-time 2D physics sandbox with 2D lighting")
# The long description below the summary; CPack indents it and marks the
# empty line as a paragraph break.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "tumble opens a window with a walled world of boxes under one coloured
light that follows the mouse. Space drops a box at the mouse; the boxes
float, collide and slide against each other, and every box casts a hard
shadow.

tumble-sim runs the same world from a script without a window, for
reproducible experiments, and can draw the frames as PNG pictures.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TUMBLE_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${TUMBLE_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Stripped as Debian strips: the symbols, then the compiler's notes
# (cmake/package_strip.cmake, with this objcopy).
set(CPACK_STRIP_FILES ON)
set(CPACK_TUMBLE_OBJCOPY "${CMAKE_OBJCOPY}")
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/package_strip.cmake)
include(CPack)
