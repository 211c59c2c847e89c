# Installs the build into a fresh prefix, checks the layout and asks the installed
# command-line companion where its application folder is.
# Inputs: BUILD_DIR, APP_ID, WORK_DIR.

set(prefix "${WORK_DIR}/prefix")
file(REMOVE_RECURSE "${WORK_DIR}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${prefix}"
                RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed:\n${err}")
endif()

set(expected
    bin/tallowmere
    bin/tallowmere-cli
    share/tallowmere/items.dat
    share/tallowmere/channel.dat
    share/tallowmere/blogcats.dat
    share/tallowmere/blog/blogdata.mdb
    share/tallowmere/help/marrowby.html
    share/tallowmere/translations/shell_de.qm
    share/tallowmere/translations/core_de.qm
    share/applications/${APP_ID}.desktop
    share/metainfo/${APP_ID}.metainfo.xml
    share/mime/packages/${APP_ID}.xml
    share/icons/hicolor/scalable/apps/${APP_ID}.svg
    share/icons/hicolor/16x16/apps/${APP_ID}.png
    share/icons/hicolor/48x48/apps/${APP_ID}.png
    share/icons/hicolor/256x256/apps/${APP_ID}.png)
foreach(path IN LISTS expected)
  if(NOT EXISTS "${prefix}/${path}")
    message(FATAL_ERROR "${path} is missing from the installed tree")
  endif()
endforeach()
foreach(folder data blog template published)
  if(NOT IS_DIRECTORY "${prefix}/share/tallowmere/${folder}")
    message(FATAL_ERROR "share/tallowmere/${folder}/ is missing from the installed tree")
  endif()
endforeach()
file(GLOB_RECURSE stray RELATIVE "${prefix}/share/tallowmere" "${prefix}/share/tallowmere/*CMakeLists.txt"
     "${prefix}/share/tallowmere/*.keep" "${prefix}/share/tallowmere/tallowmere*")
if(stray)
  message(FATAL_ERROR "build files in the installed application folder: ${stray}")
endif()

# The blog database is the empty one from the schema.
execute_process(COMMAND sqlite3 "${prefix}/share/tallowmere/blog/blogdata.mdb" "SELECT count(*) FROM blogtable"
                OUTPUT_VARIABLE rows OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT rows STREQUAL "0")
  message(FATAL_ERROR "the installed blog database is not the empty one (${status}: ${rows})")
endif()

# The installed program finds its shipped files beside it, however the prefix is named.
execute_process(COMMAND "${CMAKE_COMMAND}" -E env --unset=TALLOWMERE_APP_DIR "HOME=${WORK_DIR}/home"
                        "XDG_DATA_HOME=${WORK_DIR}/home/data" "${prefix}/bin/tallowmere-cli" folders
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
string(FIND "${out}" "shipped files: ${prefix}/share/tallowmere\n" found)
if(NOT status EQUAL 0 OR found EQUAL -1)
  message(FATAL_ERROR "the installed tallowmere-cli does not find its shipped files (${status}):\n${out}${err}")
endif()
message(STATUS "${out}")
file(REMOVE_RECURSE "${WORK_DIR}")
