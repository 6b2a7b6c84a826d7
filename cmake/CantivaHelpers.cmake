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
  # gtest_discover_tests loses the separators of list-valued properties, so each property
  # holds one value: the sanitizer options come from the shared test main instead.
  gtest_discover_tests(${ARG_NAME}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
               TIMEOUT 300
               LABELS "${label}")
endfunction()

# cantiva_add_benchmark(NAME <name> SOURCES <files...> [LIBS <targets...>])
function(cantiva_add_benchmark)
  cmake_parse_arguments(ARG "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${ARG_NAME} ${ARG_SOURCES})
  target_link_libraries(${ARG_NAME} PRIVATE benchmark::benchmark ${ARG_LIBS})
endfunction()

# cantiva_direct_links(<out> <target>): the libraries <target> names itself, on its own link
# line (not for an interface library) and in its usage requirements, with $<LINK_ONLY:x>-style
# wrappers taken off; for an alias, the target it names.
function(cantiva_direct_links out target)
  get_target_property(aliased ${target} ALIASED_TARGET)
  if(aliased)
    set(${out} ${aliased} PARENT_SCOPE)
    return()
  endif()
  set(linked)
  get_target_property(type ${target} TYPE)
  if(NOT type STREQUAL "INTERFACE_LIBRARY")
    get_target_property(direct ${target} LINK_LIBRARIES)
    if(direct)
      list(APPEND linked ${direct})
    endif()
  endif()
  get_target_property(interface ${target} INTERFACE_LINK_LIBRARIES)
  if(interface)
    list(APPEND linked ${interface})
  endif()
  set(names)
  foreach(library IN LISTS linked)
    # $<LINK_ONLY:x> and similar wrappers name the library as their last argument.
    string(REGEX REPLACE "^\\$<[A-Z_]+:(.*)>$" "\\1" library "${library}")
    list(APPEND names ${library})
  endforeach()
  set(${out} ${names} PARENT_SCOPE)
endfunction()

# cantiva_linked_targets(<out> <targets...>): the given targets and every target they link,
# directly or through others, each once.
function(cantiva_linked_targets out)
  set(pending ${ARGN})
  set(reached)
  list(LENGTH pending left)
  while(left GREATER 0)
    list(POP_FRONT pending current)
    if(TARGET ${current} AND NOT current IN_LIST reached)
      list(APPEND reached ${current})
      cantiva_direct_links(linked ${current})
      list(APPEND pending ${linked})
    endif()
    list(LENGTH pending left)
  endwhile()
  set(${out} ${reached} PARENT_SCOPE)
endfunction()

# cantiva_fail_if_linked(<target> <forbidden>): stops the configuration when <forbidden> is
# among the libraries that <target> links, directly or through any library it links.
function(cantiva_fail_if_linked target forbidden)
  cantiva_linked_targets(reached ${target})
  foreach(current IN LISTS reached)
    cantiva_direct_links(linked ${current})
    if(forbidden IN_LIST linked)
      message(FATAL_ERROR "${target} must not link ${forbidden}; ${current} links it")
    endif()
  endforeach()
endfunction()
