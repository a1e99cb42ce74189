# The Windows build's tests: the core's unit tests that know no Linux, and the platform
# layer's own. scripts/windows/test.sh runs them under Wine (ctest does not: the host cannot
# start a Windows program by itself).
set(QRD_WINDOWS_TESTS "")
function(qrd_windows_test name)
  add_executable(${name} ${ARGN})
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_LIST_DIR} ${CMAKE_CURRENT_LIST_DIR}/support)
  target_link_libraries(${name} PRIVATE qrdcore Qt6::Test)
  target_compile_definitions(${name} PRIVATE QRD_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  set(QRD_WINDOWS_TESTS ${QRD_WINDOWS_TESTS} ${name} PARENT_SCOPE)
endfunction()
foreach(t chunker frames wholenumber params profile languagepack textexport parameterset safefile)
  qrd_windows_test(test_${t} ${CMAKE_CURRENT_LIST_DIR}/unit/test_${t}.cpp)
endforeach()
qrd_windows_test(test_winplatform ${CMAKE_CURRENT_LIST_DIR}/windows/test_winplatform.cpp)
# The serial line over the virtual controller's ports on the Linux side (test.sh starts them).
qrd_windows_test(test_winline ${CMAKE_CURRENT_LIST_DIR}/windows/test_winline.cpp)
# The list scripts/windows/test.sh runs.
file(WRITE ${CMAKE_BINARY_DIR}/windows-tests.txt "")
foreach(t ${QRD_WINDOWS_TESTS})
  file(APPEND ${CMAKE_BINARY_DIR}/windows-tests.txt "${t}\n")
endforeach()
