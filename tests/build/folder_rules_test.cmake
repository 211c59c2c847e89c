cmake_minimum_required(VERSION 3.25)

# The folder rule check (cmake/CheckFolderRules.cmake) on small source trees written here: a
# tree that keeps the rules passes; each broken rule fails the check, naming the lines at fault
# and nothing that merely leads to them. Inputs: CHECK (the script), WORK (a scratch folder).

function(write_tree root)
  file(REMOVE_RECURSE "${root}")
  set(pairs ${ARGN})
  while(pairs)
    list(POP_FRONT pairs path text)
    string(REPLACE "|" "\n" text "${text}")
    file(WRITE "${root}/${path}" "${text}\n")
  endwhile()
endfunction()

# Writes `name`'s tree (the sound one plus the files given), runs the check and compares the
# lines it names with `expected_lines`.
function(expect name should_pass expected_lines)
  set(root "${WORK}/${name}/src")
  write_tree("${root}"
             core/common/Text.h "#pragma once"
             core/common/Text.cpp "#include \"core/common/Text.h\""
             core/net/Fetch.h "#include \"core/common/Text.h\""
             core/net/Fetch.cpp "#include \"core/net/Fetch.h\"|#include \"core/common/Text.h\""
             core/net/Plain.h "#pragma once"
             core/import/Reader.cpp "#include \"core/net/Fetch.h\""
             core/feedtools/Check.cpp "#include \"core/common/Text.h\""
             gui/common/Prompts.h "#pragma once"
             gui/import/Window.h "#include \"gui/common/Prompts.h\""
             gui/blog/Editor.h "#include \"gui/common/Prompts.h\"|#include \"core/import/Reader.h\""
             gui/channel/Page.cpp "#include \"gui/channel/Fields.h\"|#include \"gui/common/Prompts.h\""
             gui/channel/Fields.h "#pragma once"
             gui/shell/Main.cpp "#include \"gui/import/Window.h\"|#include \"gui/blog/Editor.h\""
             ${ARGN})
  execute_process(COMMAND "${CMAKE_COMMAND}" "-DCORE_ORDER=common;net;import|feedtools" -D "SOURCE_ROOT=${root}"
                          -D "GUI_SHARED=common" -D "GUI_OPENERS=shell"
                          -D "STAMP=${WORK}/${name}.stamp" -P "${CHECK}"
                  RESULT_VARIABLE result ERROR_VARIABLE output)
  if(should_pass AND NOT result EQUAL 0)
    message(FATAL_ERROR "${name}: the check failed a sound tree:\n${output}")
  endif()
  if(NOT should_pass AND result EQUAL 0)
    message(FATAL_ERROR "${name}: the check passed a broken tree")
  endif()
  string(REGEX MATCHALL "  [a-z]+/[^\n]*\\([^\n]*\\)" found "${output}")
  list(LENGTH found found_count)
  list(LENGTH expected_lines expected_count)
  if(NOT found_count EQUAL expected_count)
    message(FATAL_ERROR "${name}: expected ${expected_count} offending lines, got:\n${output}")
  endif()
  foreach(line IN LISTS expected_lines)
    string(FIND "${output}" "${line}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "${name}: '${line}' not named in:\n${output}")
    endif()
  endforeach()
endfunction()

expect(sound TRUE "")
# A folder using one above it, one using a peer of its own rank, one outside the order.
expect(upward FALSE "core/common/Text.cpp: #include \"core/net/Plain.h\"  (core/common may use only folders below it"
       core/common/Text.cpp "#include \"core/common/Text.h\"|#include \"core/net/Plain.h\"")
expect(peer FALSE "core/feedtools/Check.cpp: #include \"core/import/Reader.h\""
       core/feedtools/Check.cpp "#include \"core/import/Reader.h\"")
expect(unranked FALSE "core/extra/Thing.cpp: #include \"core/common/Text.h\"  (core/extra has no place"
       core/extra/Thing.cpp "#include \"core/common/Text.h\"")
# One window folder including another's file (only the shell may).
expect(window FALSE "gui/blog/Editor.cpp: #include \"gui/import/Window.h\"  (a window folder"
       gui/blog/Editor.cpp "#include \"gui/blog/Editor.h\"|#include \"gui/import/Window.h\"")
# A circle of three files, closed through a source file; import's Reader, which leads into it,
# is not named.
expect(circle FALSE
       "core/net/Fetch.cpp: #include \"core/net/Cache.h\";core/net/Cache.h: #include \"core/net/Pool.h\";core/net/Pool.cpp: #include \"core/net/Fetch.h\""
       core/net/Fetch.cpp "#include \"core/net/Fetch.h\"|#include \"core/net/Cache.h\""
       core/net/Cache.h "#include \"core/net/Pool.h\""
       core/net/Pool.cpp "#include \"core/net/Fetch.h\"")
