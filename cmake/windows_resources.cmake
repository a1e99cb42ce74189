# Windows: each program gets the icon and its version information as a resource, compiled by
# the MinGW resource compiler. The icon is made from the PNG pictures of data/pictures.
enable_language(RC)
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(QRD_ICON ${CMAKE_BINARY_DIR}/qrdcontroller.ico)
set(QRD_ICON_SIZES 16 24 32 48 64 128)
set(QRD_ICON_PICTURES)
foreach(size ${QRD_ICON_SIZES})
  list(APPEND QRD_ICON_PICTURES ${CMAKE_SOURCE_DIR}/data/pictures/app_icon_${size}.png)
endforeach()
add_custom_command(OUTPUT ${QRD_ICON}
  COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/packaging/windows/make_ico.py ${QRD_ICON} ${QRD_ICON_PICTURES}
  DEPENDS ${CMAKE_SOURCE_DIR}/packaging/windows/make_ico.py ${QRD_ICON_PICTURES}
  COMMENT "Making the programs' icon")

function(qrd_windows_resources target description)
  set(QRD_RC_NAME ${target})
  set(QRD_RC_DESCRIPTION ${description})
  set(QRD_RC_ICON ${QRD_ICON})
  set(rc ${CMAKE_BINARY_DIR}/${target}.rc)
  configure_file(${CMAKE_SOURCE_DIR}/packaging/windows/program.rc.in ${rc} @ONLY)
  set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS ${QRD_ICON})
  target_sources(${target} PRIVATE ${rc})
endfunction()

qrd_windows_resources(qrdcontroller "QRD Controller: the motor controller's settings")
qrd_windows_resources(qrdctl "QRD Controller from the command line")
