# Runs the desktop's validators over the menu entry and the AppStream data, and compiles the
# channel document type into a MIME database of its own to see that *.rds maps to it.
# Inputs: DESKTOP_FILE, METAINFO_FILE, MIME_FILE, WORK_DIR.

function(require_tool var name package)
  find_program(${var} ${name})
  if(NOT ${var})
    message(FATAL_ERROR "${name} is missing: install the Debian package ${package} (scripts/install-deps.sh)")
  endif()
endfunction()

function(run_check what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT status EQUAL 0 OR out MATCHES "(error|warning|hint)")
    message(FATAL_ERROR "${what} failed (${status}):\n${out}")
  endif()
  message(STATUS "${what}: ok")
endfunction()

require_tool(DESKTOP_FILE_VALIDATE desktop-file-validate desktop-file-utils)
require_tool(APPSTREAMCLI appstreamcli appstream)
require_tool(UPDATE_MIME_DATABASE update-mime-database shared-mime-info)

run_check("desktop-file-validate" "${DESKTOP_FILE_VALIDATE}" "${DESKTOP_FILE}")
run_check("appstreamcli validate" "${APPSTREAMCLI}" validate --no-net --explain "${METAINFO_FILE}")

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}/mime/packages")
file(COPY "${MIME_FILE}" DESTINATION "${WORK_DIR}/mime/packages")
run_check("update-mime-database" "${UPDATE_MIME_DATABASE}" "${WORK_DIR}/mime")
file(READ "${WORK_DIR}/mime/globs2" globs)
if(NOT globs MATCHES "application/x-tallowmere-channel:\\*\\.rds")
  message(FATAL_ERROR "*.rds is not mapped to application/x-tallowmere-channel:\n${globs}")
endif()
file(REMOVE_RECURSE "${WORK_DIR}")
