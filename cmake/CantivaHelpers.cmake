# Small helpers shared by every folder of the build.

# Adds every direct child folder of the current source folder that has a CMakeLists.txt,
# so a new area of tests, tools or benchmarks only adds its own folder.
function(cantiva_add_child_folders)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
       ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child}
       AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# Collects the C++ sources below the given folders (relative to the current source folder).
function(cantiva_collect_sources out_var)
  set(result)
  foreach(folder IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
         ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp
         ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.h)
    list(APPEND result ${found})
  endforeach()
  list(SORT result)
  set(${out_var} ${result} PARENT_SCOPE)
endfunction()

# cantiva_add_test(NAME <name> SOURCES <files...> [LIBS <targets...>] [THREADS])
# One GoogleTest executable with the shared test main (offscreen Qt application,
# private TMPDIR/HOME/XDG folders per process); every test case becomes a ctest test.
# Its tests carry the label "unit", or "threads" with THREADS, which marks a suite whose code
# runs on several threads: the tsan preset runs those, and the target cantiva_threaded_tests
# builds exactly those suites.
function(cantiva_add_test)
  cmake_parse_arguments(ARG "THREADS" "NAME" "SOURCES;LIBS" ${ARGN})
  set(label unit)
  if(ARG_THREADS)
    set(label threads)
    if(NOT TARGET cantiva_threaded_tests)
      add_custom_target(cantiva_threaded_tests)
    endif()
    add_dependencies(cantiva_threaded_tests ${ARG_NAME})
  endif()
  add_executable(${ARG_NAME} ${ARG_SOURCES})
  target_link_libraries(${ARG_NAME} PRIVATE cantiva_test_support ${ARG_LIBS})
  gtest_discover_tests(${ARG_NAME}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    TEST_LIST ${ARG_NAME}_TESTS)
  # Property values that are lists (the environment, the labels) come apart on their way
  # through gtest_discover_tests, so they are set on the discovered tests afterwards, by a
  # script that ctest reads after the list of discovered tests.
  set(properties_file ${CMAKE_CURRENT_BINARY_DIR}/${ARG_NAME}_properties.cmake)
  file(WRITE ${properties_file}
       "if(${ARG_NAME}_TESTS)\n"
       "  set_tests_properties(\${${ARG_NAME}_TESTS} PROPERTIES\n"
       "    ENVIRONMENT \"QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=detect_leaks=1\"\n"
       "    TIMEOUT 300\n"
       "    LABELS \"${label}\")\n"
       "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${properties_file})
endfunction()

# cantiva_add_benchmark(NAME <name> SOURCES <files...> [LIBS <targets...>])
function(cantiva_add_benchmark)
  cmake_parse_arguments(ARG "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${ARG_NAME} ${ARG_SOURCES})
  target_link_libraries(${ARG_NAME} PRIVATE benchmark::benchmark ${ARG_LIBS})
endfunction()
