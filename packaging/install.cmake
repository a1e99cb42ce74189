# Install rules (cmake --install, honouring CMAKE_INSTALL_PREFIX and DESTDIR), which debian/rules
# installs the Debian package with (scripts/package.sh), and a CPack package of them for a quick
# look (cpack -G DEB in a build folder). Only the window program and qrdctl are installed; the
# virtual controller, tests and benchmarks are not.

set(QRD_APP_ID org.ostrel.qrdcontroller)
# The date of the release named by project(... VERSION ...), for the metainfo file.
set(QRD_RELEASE_DATE 2027-01-04)
set(QRD_PACKAGING_DIR ${CMAKE_CURRENT_LIST_DIR})
set(QRD_MAINTAINER "Ostrel tool team <tools@example.invalid>")

# The version of project(), the newest entry of CHANGELOG.md and the newest release of the
# metainfo file must name the same version and date, and the manual pages the same version.
include(${CMAKE_SOURCE_DIR}/cmake/debian_changelog.cmake)
qrd_changelog_newest(${CMAKE_SOURCE_DIR}/CHANGELOG.md QRD_CHANGELOG_VERSION QRD_CHANGELOG_DATE)
file(READ ${QRD_PACKAGING_DIR}/${QRD_APP_ID}.metainfo.xml.in QRD_METAINFO)
string(CONFIGURE "${QRD_METAINFO}" QRD_METAINFO @ONLY)
string(REGEX MATCH "<release [^>]*>" QRD_METAINFO_RELEASE "${QRD_METAINFO}")
set(QRD_METAINFO_VERSION "")
set(QRD_METAINFO_DATE "")
if(QRD_METAINFO_RELEASE MATCHES "version=\"([^\"]*)\"")
  set(QRD_METAINFO_VERSION "${CMAKE_MATCH_1}")
endif()
if(QRD_METAINFO_RELEASE MATCHES "date=\"([^\"]*)\"")
  set(QRD_METAINFO_DATE "${CMAKE_MATCH_1}")
endif()
set(QRD_VERSION_FAULTS "")
if(NOT QRD_CHANGELOG_VERSION STREQUAL PROJECT_VERSION OR NOT QRD_CHANGELOG_DATE STREQUAL QRD_RELEASE_DATE)
  string(APPEND QRD_VERSION_FAULTS "\n  CHANGELOG.md, newest entry: ${QRD_CHANGELOG_VERSION} (${QRD_CHANGELOG_DATE})")
endif()
if(NOT QRD_METAINFO_VERSION STREQUAL PROJECT_VERSION OR NOT QRD_METAINFO_DATE STREQUAL QRD_RELEASE_DATE)
  string(APPEND QRD_VERSION_FAULTS
    "\n  packaging/${QRD_APP_ID}.metainfo.xml.in, newest release: ${QRD_METAINFO_VERSION} (${QRD_METAINFO_DATE})")
endif()
# debian/changelog is made from CHANGELOG.md (the test debian_changelog checks that it is current).
file(STRINGS ${CMAKE_SOURCE_DIR}/debian/changelog QRD_DEBIAN_NEWEST LIMIT_COUNT 1)
if(NOT QRD_DEBIAN_NEWEST MATCHES "^qrdcontroller \\(${PROJECT_VERSION}\\) ")
  string(APPEND QRD_VERSION_FAULTS "\n  debian/changelog, newest entry: ${QRD_DEBIAN_NEWEST}")
endif()
foreach(page qrdctl.1 qrdcontroller.1)
  file(STRINGS ${QRD_PACKAGING_DIR}/man/${page} QRD_TH REGEX "^\\.TH ")
  string(FIND "${QRD_TH}" "\"qrdcontroller ${PROJECT_VERSION}\"" QRD_AT)
  if(QRD_AT EQUAL -1)
    string(APPEND QRD_VERSION_FAULTS "\n  packaging/man/${page}: ${QRD_TH} (wants \"qrdcontroller ${PROJECT_VERSION}\")")
  endif()
endforeach()
if(QRD_VERSION_FAULTS)
  message(FATAL_ERROR "The release is ${PROJECT_VERSION} of ${QRD_RELEASE_DATE} (project() in CMakeLists.txt, "
    "QRD_RELEASE_DATE in packaging/install.cmake), but:${QRD_VERSION_FAULTS}\nGive them all the same version and date.")
endif()

install(TARGETS qrdcontroller qrdctl RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# A stripped install (cpack, cmake --install --strip) drops the compiler's notes (.comment) too,
# as Debian's own packaging does.
string(CONFIGURE [[
if(CMAKE_INSTALL_DO_STRIP)
  foreach(program qrdcontroller qrdctl)
    set(file "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/@CMAKE_INSTALL_BINDIR@/${program}")
    execute_process(COMMAND "@CMAKE_STRIP@" --remove-section=.comment --remove-section=.note "${file}"
                    RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
      message(FATAL_ERROR "Could not remove the compiler's notes from ${file}")
    endif()
  endforeach()
endif()
]] QRD_STRIP_NOTES @ONLY)
install(CODE "${QRD_STRIP_NOTES}")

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

# Documentation: the copyright file (debian/copyright, in Debian's machine-readable format), the changelog made from CHANGELOG.md and the manual pages,
# compressed as Debian wants them (gzip -9n: the best compression, no name or time inside, so
# that two builds give the same bytes). The bash completion of qrdctl, and lintian's notes on
# what it would otherwise report wrongly.
find_program(QRD_GZIP gzip REQUIRED)
set(QRD_DOC_DIR ${CMAKE_BINARY_DIR}/doc)
set(QRD_DOC_FILES ${QRD_DOC_DIR}/changelog.gz)
add_custom_command(OUTPUT ${QRD_DOC_DIR}/changelog.gz
  COMMAND ${CMAKE_COMMAND} -E make_directory ${QRD_DOC_DIR}
  COMMAND ${CMAKE_COMMAND} -DIN=${CMAKE_SOURCE_DIR}/CHANGELOG.md -DOUT=${QRD_DOC_DIR}/changelog
          -DPACKAGE=qrdcontroller -DMAINTAINER=${QRD_MAINTAINER}
          -P ${CMAKE_SOURCE_DIR}/cmake/debian_changelog.cmake
  COMMAND ${QRD_GZIP} -9nf ${QRD_DOC_DIR}/changelog
  DEPENDS ${CMAKE_SOURCE_DIR}/CHANGELOG.md ${CMAKE_SOURCE_DIR}/cmake/debian_changelog.cmake
  COMMENT "Making the package's changelog from CHANGELOG.md"
  VERBATIM)
foreach(page qrdctl.1 qrdcontroller.1)
  add_custom_command(OUTPUT ${QRD_DOC_DIR}/${page}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${QRD_DOC_DIR}
    COMMAND ${CMAKE_COMMAND} -E copy ${QRD_PACKAGING_DIR}/man/${page} ${QRD_DOC_DIR}/${page}
    COMMAND ${QRD_GZIP} -9nf ${QRD_DOC_DIR}/${page}
    DEPENDS ${QRD_PACKAGING_DIR}/man/${page}
    COMMENT "Compressing the manual page ${page}"
    VERBATIM)
  list(APPEND QRD_DOC_FILES ${QRD_DOC_DIR}/${page}.gz)
  install(FILES ${QRD_DOC_DIR}/${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
add_custom_target(packagedocs ALL DEPENDS ${QRD_DOC_FILES})
install(FILES ${CMAKE_SOURCE_DIR}/debian/copyright ${QRD_DOC_DIR}/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/qrdcontroller)
install(FILES ${QRD_PACKAGING_DIR}/completion/qrdctl.bash
  DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME qrdctl)
install(FILES ${QRD_PACKAGING_DIR}/lintian-overrides
  DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME qrdcontroller)
# The udev rule that gives USB-serial adapters to the user at the screen and keeps ModemManager
# off them: lib/udev/rules.d under the prefix (not the multiarch library folder), which for the
# package's prefix /usr is where udev reads the rules of packages.
install(FILES ${QRD_PACKAGING_DIR}/udev/60-qrdcontroller.rules DESTINATION lib/udev/rules.d)

# Directories made at install time get 755 whatever the umask.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# The CPack package: the same files as the one of debian/, for a quick look without debhelper.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME qrdcontroller)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Ostrel")
set(CPACK_PACKAGE_CONTACT "${QRD_MAINTAINER}")
# The control file's description: a summary, then paragraphs of lines of at most 72 characters
# (CPack puts a space before each and a full stop on each empty one).
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "configuration tool for Ostrel QRDxx e-bike motor controllers")
set(CPACK_PACKAGE_DESCRIPTION [=[
Set up the motor controller of an Ostrel QRDxx mid-drive e-bike motor
from a PC. Connected through a USB-serial adapter, the tool shows the
controller's identity, reads its three parameter blocks (Basic, Pedal
Assist and Throttle Handle), lets you change them with range checks and
writes them back.

Parameter sets are kept in small files that can be compared and exported
as text. Before writing, the tool shows what will change and keeps a
backup of the controller's values. Every parameter has a help text in
nine languages.

The package holds the window program qrdcontroller and qrdctl, which
does the same from the command line, for scripts and workshops.]=])
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
# An absolute install destination would write outside the package: refuse it.
set(CPACK_ERROR_ON_ABSOLUTE_INSTALL_DESTINATION ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's own texts (the buttons of its dialogs) in the chosen language.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-translations-l10n)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
