# The core and the command-line commands never use Qt Widgets or Qt Gui (nor the windows in
# src/gui), nor Qt Network (HTTP goes through libcurl, opened at first use). Three checks keep
# it so, each failing the build:
#  - their link interface names none of these modules, nor Qt Svg (when configuring);
#  - no source of theirs includes a Widgets or Gui header, or one from src/gui (before they compile);
#  - every object of theirs links with only their own dependencies (after they are built).

function(_tallowmere_module_include_dir out target module)
  get_target_property(dirs ${target} INTERFACE_INCLUDE_DIRECTORIES)
  foreach(dir IN LISTS dirs)
    if(dir MATCHES "/${module}$" AND IS_DIRECTORY "${dir}")
      set(${out} "${dir}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "no include folder for ${module} among '${dirs}'")
endfunction()

# tallowmere_layer_checks(<library> <label> FOLDERS <src subfolders> [LINK_ALSO <libraries>])
function(tallowmere_layer_checks library label)
  cmake_parse_arguments(arg "" "" "FOLDERS;LINK_ALSO" ${ARGN})

  get_target_property(linked ${library} LINK_LIBRARIES)
  foreach(module Widgets Gui Svg Network)
    if(Qt6::${module} IN_LIST linked)
      message(FATAL_ERROR "${label} (${library}) must not link Qt6::${module}")
    endif()
  endforeach()

  _tallowmere_module_include_dir(widgets_dir Qt6::Widgets QtWidgets)
  _tallowmere_module_include_dir(gui_dir Qt6::Gui QtGui)
  set(sources)
  foreach(folder IN LISTS arg_FOLDERS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/src/${folder}/*.h"
         "${PROJECT_SOURCE_DIR}/src/${folder}/*.cpp")
    list(APPEND sources ${found})
  endforeach()
  string(REPLACE ";" "$<SEMICOLON>" folders "${arg_FOLDERS}")
  set(script "${PROJECT_SOURCE_DIR}/cmake/CheckLayerIncludes.cmake")
  set(stamp "${CMAKE_CURRENT_BINARY_DIR}/${library}_includes.checked")
  add_custom_command(OUTPUT "${stamp}"
                     COMMAND ${CMAKE_COMMAND} -D "LAYER=${label}" -D "SOURCE_ROOT=${PROJECT_SOURCE_DIR}/src"
                             -D "FOLDERS=${folders}" -D "FORBIDDEN_QT_DIRS=${widgets_dir}$<SEMICOLON>${gui_dir}"
                             -D "FORBIDDEN_PREFIXES=gui/" -D "STAMP=${stamp}" -P "${script}"
                     DEPENDS ${sources} "${script}"
                     COMMENT "Checking that ${label} includes no Qt Widgets or Qt Gui headers" VERBATIM)
  add_custom_target(${library}_include_check DEPENDS "${stamp}")
  add_dependencies(${library} ${library}_include_check)

  add_executable(${library}_link_check "${PROJECT_SOURCE_DIR}/cmake/layer_link_check.cpp")
  set_target_properties(${library}_link_check PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}"
                        AUTOMOC OFF)
  target_link_libraries(${library}_link_check PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${library}>" ${arg_LINK_ALSO})
endfunction()

# tallowmere_folder_rules(CORE_ORDER <folders> GUI_SHARED <folders> GUI_OPENERS <folders>
#                         CHECKED <targets>): how the folders under src/ may use each other
# (cmake/CheckFolderRules.cmake); each CHECKED target waits for it.
function(tallowmere_folder_rules)
  cmake_parse_arguments(arg "" "" "CORE_ORDER;GUI_SHARED;GUI_OPENERS;CHECKED" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/src/*.h" "${PROJECT_SOURCE_DIR}/src/*.cpp")
  set(script "${PROJECT_SOURCE_DIR}/cmake/CheckFolderRules.cmake")
  set(stamp "${CMAKE_CURRENT_BINARY_DIR}/folder_rules.checked")
  foreach(list CORE_ORDER GUI_SHARED GUI_OPENERS)
    string(REPLACE ";" "$<SEMICOLON>" ${list} "${arg_${list}}")
  endforeach()
  add_custom_command(OUTPUT "${stamp}"
                     COMMAND ${CMAKE_COMMAND} -D "SOURCE_ROOT=${PROJECT_SOURCE_DIR}/src" -D "CORE_ORDER=${CORE_ORDER}"
                             -D "GUI_SHARED=${GUI_SHARED}" -D "GUI_OPENERS=${GUI_OPENERS}"
                             -D "STAMP=${stamp}" -P "${script}"
                     DEPENDS ${sources} "${script}"
                     COMMENT "Checking the order of the folders under src/" VERBATIM)
  add_custom_target(tallowmere_folder_rules DEPENDS "${stamp}")
  foreach(target IN LISTS arg_CHECKED)
    add_dependencies(${target} tallowmere_folder_rules)
  endforeach()
endfunction()
