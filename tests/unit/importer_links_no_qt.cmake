# Fails when the importer executable loads a Qt library: importer stays plain C++ and POSIX,
# so that handing a package over never needs the toolkit. Run as
#   cmake -DIMPORTER=<path of importer> -P importer_links_no_qt.cmake
execute_process(COMMAND ldd ${IMPORTER} OUTPUT_VARIABLE libraries RESULT_VARIABLE result)
if(NOT result EQUAL 0 OR NOT libraries MATCHES "libc\\.so")
  message(FATAL_ERROR "ldd could not list the libraries of ${IMPORTER} (${result}):\n${libraries}")
endif()
if(libraries MATCHES "libQt[^ \t\n]*")
  message(FATAL_ERROR "importer loads ${CMAKE_MATCH_0}:\n${libraries}")
endif()
message(STATUS "importer loads no Qt library:\n${libraries}")
