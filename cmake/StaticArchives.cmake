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

# cantiva_link_statically(<imported targets...>): links the given imported libraries, and every
# imported library they bring along, from their static archives where the system has one.
#
# Every shared library is loaded and bound at each start of the program, before its first
# window: gRPC, Abseil and protobuf are some fifty of them, for code that only the synthesis
# calls and the project files run. Linked from their archives, the linker binds them once, and
# the program maps only the parts it uses.
function(cantiva_link_statically)
  set(pending ${ARGN})
  set(seen)
  while(pending)
    list(POP_FRONT pending current)
    if(current IN_LIST seen OR NOT TARGET ${current})
      continue()
    endif()
    list(APPEND seen ${current})
    get_target_property(imported ${current} IMPORTED)
    if(NOT imported)
      continue()
    endif()
    get_target_property(linked ${current} INTERFACE_LINK_LIBRARIES)
    if(NOT linked)
      set(linked)
    endif()
    foreach(library IN LISTS linked)
      # $<LINK_ONLY:x> and similar wrappers name the library as their last argument.
      string(REGEX REPLACE "^\\$<[A-Z_]+:(.*)>$" "\\1" library "${library}")
      list(APPEND pending ${library})
    endforeach()
    _cantiva_use_archive(${current} "")
    get_target_property(configurations ${current} IMPORTED_CONFIGURATIONS)
    foreach(configuration IN LISTS configurations)
      _cantiva_use_archive(${current} "_${configuration}")
    endforeach()
  endwhile()
endfunction()
