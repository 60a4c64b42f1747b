# velmo_add_library(<name> [QT] [DEPS lib...])
# Builds the static library velmo_<name> from every .cpp file of the calling folder. Libraries
# without QT must stay free of Qt; they may depend only on other Qt-free libraries.
function(velmo_add_library name)
  cmake_parse_arguments(ARG "QT" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(velmo_${name} STATIC ${sources})
  target_include_directories(velmo_${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  foreach(dep IN LISTS ARG_DEPS)
    target_link_libraries(velmo_${name} PUBLIC velmo_${dep})
  endforeach()
  if(ARG_QT)
    set_target_properties(velmo_${name} PROPERTIES AUTOMOC ON)
    target_link_libraries(velmo_${name} PUBLIC Qt6::Widgets Qt6::Gui Qt6::Core Qt6::PrintSupport)
  endif()
  # The subsystems call each other both ways (the data readers use the shell's busy state, the
  # shell's report header uses the statistics, which read the data model): the linker sees such a
  # cycle of static libraries repeated often enough to resolve it.
  set_target_properties(velmo_${name} PROPERTIES LINK_INTERFACE_MULTIPLICITY 4)
  set_property(GLOBAL APPEND PROPERTY VELMO_LIBRARIES velmo_${name})
endfunction()

# velmo_link_program(<target>)
# Links a program with every library of Velmo, each archive whole: forms, help topics and state
# resets register themselves from static objects in their own files, which a plain static link
# would drop when nothing else in the file is referenced.
function(velmo_link_program target)
  get_property(libs GLOBAL PROPERTY VELMO_LIBRARIES)
  set(archives "")
  foreach(lib IN LISTS libs)
    list(APPEND archives "$<TARGET_FILE:${lib}>")
  endforeach()
  target_link_libraries(${target} PRIVATE "-Wl,--whole-archive" ${archives} "-Wl,--no-whole-archive" ${libs})
  add_dependencies(${target} ${libs})
endfunction()
