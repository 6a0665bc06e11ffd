# The voice table, assets/voice/lines.tsv: one row a line, ID<tab>TEXT<tab>VOICE SETTINGS.
# kp_read_voice_table(FILE) checks every row and sets, in the caller's scope, KP_VOICE_IDS and for
# each id KP_VOICE_TEXT_<id>, KP_VOICE_VOICE_<id> and KP_VOICE_FLAGS_<id>; a bad row stops with
# its line number and what is wrong. Every field ends up on espeak-ng's command line and in the
# build's own files, so each is held to a plain form: nothing can become an option or a variable.
# On its own it checks a table: cmake -DKP_VOICE_TABLE=FILE -P cmake/voice_table.cmake
if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  cmake_minimum_required(VERSION 3.25)
endif()

function(kp_read_voice_table table)
  file(STRINGS "${table}" rows ENCODING UTF-8)
  set(ids)
  set(row_number 0)
  foreach(row IN LISTS rows)
    math(EXPR row_number "${row_number} + 1")
    if(row MATCHES "^[ \t]*(#|$)")
      continue()
    endif()
    # Only the plain id, text and voice columns; ids become file names, so they stay simple.
    if(NOT row MATCHES "^([A-Za-z0-9_]+)\t([^\t]+)\t([^\t]+)$")
      message(FATAL_ERROR "${table}:${row_number}: expected ID<tab>TEXT<tab>VOICE SETTINGS with an id of letters, digits and _")
    endif()
    set(id "${CMAKE_MATCH_1}")
    set(text "${CMAKE_MATCH_2}")
    string(REPLACE " " ";" settings "${CMAKE_MATCH_3}")
    if(id IN_LIST ids)
      message(FATAL_ERROR "${table}:${row_number}: the id ${id} is used twice")
    endif()
    if(text MATCHES "^-")
      message(FATAL_ERROR "${table}:${row_number}: a line's text cannot start with -")
    endif()
    # Ninja reads $ as its own variables: a $ in a command breaks the generated build file.
    if(row MATCHES "\\$")
      message(FATAL_ERROR "${table}:${row_number}: a row cannot hold $")
    endif()
    list(POP_FRONT settings voice)
    if(NOT voice MATCHES "^[A-Za-z0-9_][A-Za-z0-9_+-]*$")
      message(FATAL_ERROR "${table}:${row_number}: \"${voice}\" is not an espeak-ng voice name")
    endif()
    # Settings are pairs of a known flag and a number, so a row can never make espeak-ng write
    # or read anything else.
    set(flags)
    while(settings)
      list(POP_FRONT settings flag)
      list(POP_FRONT settings value)
      if(NOT flag MATCHES "^-(s|p|a|g|k)$" OR NOT value MATCHES "^[0-9]+$")
        message(FATAL_ERROR "${table}:${row_number}: voice settings take -s, -p, -a, -g or -k with a number, not \"${flag} ${value}\"")
      endif()
      list(APPEND flags ${flag} ${value})
    endwhile()
    list(APPEND ids "${id}")
    set(KP_VOICE_TEXT_${id} "${text}" PARENT_SCOPE)
    set(KP_VOICE_VOICE_${id} "${voice}" PARENT_SCOPE)
    set(KP_VOICE_FLAGS_${id} "${flags}" PARENT_SCOPE)
  endforeach()
  set(KP_VOICE_IDS "${ids}" PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  kp_read_voice_table("${KP_VOICE_TABLE}")
  list(LENGTH KP_VOICE_IDS count)
  message(STATUS "${KP_VOICE_TABLE}: ${count} lines")
endif()
