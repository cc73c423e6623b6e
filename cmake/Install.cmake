# Where `cmake --install` puts the game, and the Debian package CPack builds from the same rules.
# An installed binary finds share/veldane/ beside its bin/ folder, wherever the prefix is.
include(GNUInstallDirs)

install(TARGETS veldane RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/veldane/assets
  PATTERN "README.md" EXCLUDE)
install(DIRECTORY ${CMAKE_BINARY_DIR}/generated/Sounds/ DESTINATION ${CMAKE_INSTALL_DATADIR}/veldane/sounds
  FILES_MATCHING PATTERN "*.wav")

# The launcher entry, its icons and the software-centre description.
configure_file(${CMAKE_SOURCE_DIR}/packaging/veldane.desktop.in
  ${CMAKE_BINARY_DIR}/generated/${VELDANE_APP_ID}.desktop @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/packaging/veldane.metainfo.xml.in
  ${CMAKE_BINARY_DIR}/generated/${VELDANE_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/generated/${VELDANE_APP_ID}.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_BINARY_DIR}/generated/${VELDANE_APP_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_SOURCE_DIR}/assets/Sprites/icon_0.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${VELDANE_APP_ID}.svg)
if(TARGET veldane_icons)
  install(DIRECTORY ${CMAKE_BINARY_DIR}/generated/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
endif()

# `make package`: a .deb whose dependencies are read from the libraries the binary links.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME veldane)
set(CPACK_PACKAGE_VENDOR "The Veldane developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "sea-faring treasure match-three game")
set(CPACK_PACKAGE_DESCRIPTION "Swap neighbouring jewels to line up three or more of a colour,\
 fire special jewels and combos, and sail from level to level on a scrolling map.")
set(CPACK_PACKAGE_CONTACT "The Veldane developers <games@veldane.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${VELDANE_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Text is drawn with DejaVu, which no library names.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
include(CPack)
