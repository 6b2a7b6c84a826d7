# Points one location property of an imported library at the static archive beside its shared
# library, when the system has one.
function(_cantiva_use_archive target property)
  get_target_property(location ${target} IMPORTED_LOCATION${property})
  if(NOT location)
    return()
  endif()
  string(REGEX REPLACE "\\.so(\\.[0-9]+)*$" ".a" archive "${location}")
  if(archive STREQUAL location OR NOT EXISTS "${archive}")
    return()
  endif()
  set_target_properties(${target} PROPERTIES IMPORTED_LOCATION${property} "${archive}")
  set_property(TARGET ${target} PROPERTY IMPORTED_SONAME${property})
endfunction()

# cantiva_link_statically(<namespaces...> FROM <targets...>): links the given imported
# libraries, and every imported library of those namespaces they bring along, from their static
# archives where the system has one. Libraries of other namespaces (OpenSSL, zlib) stay shared:
# other shared libraries of the process load them anyway.
#
# Every shared library is loaded and bound at each start of the program, before its first
# window: gRPC, Abseil and protobuf are some fifty of them, for code that only the synthesis
# calls and the project files run. Linked from their archives, the linker binds them once, and
# the program maps only the parts it uses.
function(cantiva_link_statically)
  cmake_parse_arguments(ARG "" "" "FROM" ${ARGN})
  cantiva_linked_targets(reached ${ARG_FROM})
  foreach(current IN LISTS reached)
    get_target_property(imported ${current} IMPORTED)
    string(REGEX REPLACE "::.*$" "" namespace "${current}")
    if(NOT imported OR NOT namespace IN_LIST ARG_UNPARSED_ARGUMENTS)
      continue()
    endif()
    _cantiva_use_archive(${current} "")
    get_target_property(configurations ${current} IMPORTED_CONFIGURATIONS)
    foreach(configuration IN LISTS configurations)
      _cantiva_use_archive(${current} "_${configuration}")
    endforeach()
  endforeach()
endfunction()
