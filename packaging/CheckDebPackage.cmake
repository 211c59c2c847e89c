# Builds the Debian package of a build, checks its control data and contents, unpacks it into
# a throwaway root and asks the unpacked command-line companion where its shipped files are.
# Inputs: BUILD_DIR, APP_ID, PACKAGE_VERSION, WORK_DIR.

foreach(tool cpack dpkg-deb)
  unset(tool_path)
  find_program(tool_path ${tool} NO_CACHE)
  if(NOT tool_path)
    message(FATAL_ERROR "${tool} is missing (scripts/install-deps.sh)")
  endif()
endforeach()

file(REMOVE_RECURSE "${WORK_DIR}")
execute_process(COMMAND cpack -G DEB --config "${BUILD_DIR}/CPackConfig.cmake" -B "${WORK_DIR}"
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
file(GLOB packages "${WORK_DIR}/tallowmere_*.deb")
list(LENGTH packages count)
if(NOT status EQUAL 0 OR NOT count EQUAL 1)
  message(FATAL_ERROR "cpack did not make one package (${status}):\n${out}")
endif()
message(STATUS "package: ${packages}")

execute_process(COMMAND dpkg-deb --info "${packages}" OUTPUT_VARIABLE info RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "dpkg-deb --info failed")
endif()
foreach(field "Package: tallowmere\n" "Version: ${PACKAGE_VERSION}\n" "Architecture: amd64\n" "Section: web\n"
              "Homepage: https://tallowmere.quillmoor.net\n")
  string(FIND "${info}" " ${field}" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "control data lacks \"${field}\":\n${info}")
  endif()
endforeach()
string(REGEX MATCH "\n Depends: [^\n]*" depends "${info}")
foreach(package libqt6sql6-sqlite libqt6core6 libqt6widgets6 libqt6svg6 libsodium23 libgumbo1 libtag1v5 libcurl4 libxml2)
  if(NOT depends MATCHES "[ ,]${package}[ ,(]|[ ,]${package}$")
    message(FATAL_ERROR "the package does not depend on ${package}:${depends}")
  endif()
endforeach()

execute_process(COMMAND dpkg-deb --contents "${packages}" OUTPUT_VARIABLE contents RESULT_VARIABLE status)
foreach(path usr/bin/tallowmere usr/bin/tallowmere-cli usr/share/tallowmere/blog/blogdata.mdb
             usr/share/tallowmere/help/marrowby.html usr/share/tallowmere/template/
             usr/share/tallowmere/published/ usr/share/applications/${APP_ID}.desktop
             usr/share/metainfo/${APP_ID}.metainfo.xml usr/share/mime/packages/${APP_ID}.xml
             usr/share/icons/hicolor/scalable/apps/${APP_ID}.svg
             usr/share/icons/hicolor/48x48/apps/${APP_ID}.png usr/share/doc/tallowmere/copyright
             usr/share/doc/tallowmere/changelog.Debian.gz usr/share/man/man1/tallowmere.1.gz
             usr/share/man/man1/tallowmere-cli.1.gz)
  string(FIND "${contents}" " ./${path}\n" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "the package lacks ${path}:\n${contents}")
  endif()
endforeach()
if(contents MATCHES "\\.keep\n|CMakeLists|usr/share/tallowmere/tallowmere")
  message(FATAL_ERROR "build files in the package:\n${contents}")
endif()

# Debian's own package checker finds no error (warnings and notes are not failures).
find_program(lintian_path lintian NO_CACHE)
if(NOT lintian_path)
  message(FATAL_ERROR "lintian is missing (scripts/install-deps.sh)")
endif()
execute_process(COMMAND "${lintian_path}" --fail-on error --no-tag-display-limit "${packages}"
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "lintian reports errors (${status}):\n${out}${err}")
endif()
message(STATUS "lintian:\n${out}")

set(root "${WORK_DIR}/root")
execute_process(COMMAND dpkg-deb -x "${packages}" "${root}" RESULT_VARIABLE status)
execute_process(COMMAND "${CMAKE_COMMAND}" -E env --unset=TALLOWMERE_APP_DIR "HOME=${WORK_DIR}/home"
                        "XDG_DATA_HOME=${WORK_DIR}/home/data" "${root}/usr/bin/tallowmere-cli" folders
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
string(FIND "${out}" "shipped files: ${root}/usr/share/tallowmere\n" found)
if(NOT status EQUAL 0 OR found EQUAL -1)
  message(FATAL_ERROR "the unpacked tallowmere-cli does not find its shipped files (${status}):\n${out}${err}")
endif()
file(REMOVE_RECURSE "${WORK_DIR}")
