# Install rules (cmake --install, honouring CMAKE_INSTALL_PREFIX and DESTDIR) and the Debian
# package built from them by CPack (scripts/package.sh). Only the window program and qrdctl are
# installed; the virtual controller, tests and benchmarks are not.

set(QRD_APP_ID org.ostrel.qrdcontroller)
# The date of the release named by project(... VERSION ...), for the metainfo file.
set(QRD_RELEASE_DATE 2026-12-16)
set(QRD_PACKAGING_DIR ${CMAKE_CURRENT_LIST_DIR})

install(TARGETS qrdcontroller qrdctl RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The program's read-only data: language pack, pictures, settings and the default system.el.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/
  DESTINATION ${CMAKE_INSTALL_DATADIR}/qrdcontroller
  PATTERN README.md EXCLUDE)
install(FILES ${CMAKE_SOURCE_DIR}/defaults/system.el
  DESTINATION ${CMAKE_INSTALL_DATADIR}/qrdcontroller)

# Desktop entry, AppStream metainfo and the icon in every size the artwork has.
install(FILES ${QRD_PACKAGING_DIR}/${QRD_APP_ID}.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${QRD_PACKAGING_DIR}/${QRD_APP_ID}.metainfo.xml.in
  ${CMAKE_BINARY_DIR}/${QRD_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/${QRD_APP_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 16 24 32 40 48 64 96 128)
  install(FILES ${CMAKE_SOURCE_DIR}/data/pictures/app_icon_${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
    RENAME qrdcontroller.png)
endforeach()

# Directories made at install time get 755 whatever the umask.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# The Debian package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME qrdcontroller)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Ostrel")
set(CPACK_PACKAGE_CONTACT "Ostrel tool team <tools@example.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "Configuration tool for Ostrel QRDxx e-bike motor controllers")
set(CPACK_PACKAGE_DESCRIPTION
  "Connects to the motor controller over a USB-serial adapter, reads, edits, checks and
writes its three parameter blocks, keeps parameter sets in .el files, exports them as
text and takes screenshots, with help in nine languages. qrdctl does the same from the
command line, for scripts.")
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
# An absolute install destination would write outside the package: refuse it.
set(CPACK_ERROR_ON_ABSOLUTE_INSTALL_DESTINATION ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
