# Voice lines: every row of assets/voice/lines.tsv (id, text, voice settings) becomes
# <build>/voice/<id>.wav through espeak-ng at build time, next to the program; kp_voice_pack
# (tools/voice_pack.cpp) cuts espeak-ng's silence and stores the line at 16 kHz.
find_program(KP_ESPEAK espeak-ng)
if(NOT KP_ESPEAK)
  message(FATAL_ERROR "espeak-ng was not found: the voice lines are made with it at build time. "
                      "Install the package espeak-ng (sudo apt-get install espeak-ng, or run scripts/setup).")
endif()

set(KP_VOICE_TABLE "${CMAKE_SOURCE_DIR}/assets/voice/lines.tsv")
set(KP_VOICE_DIR "${CMAKE_BINARY_DIR}/voice")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${KP_VOICE_TABLE}")
set(KP_VOICE_SPOKEN_DIR "${CMAKE_BINARY_DIR}/voice-spoken")
file(MAKE_DIRECTORY "${KP_VOICE_DIR}" "${KP_VOICE_SPOKEN_DIR}")
add_executable(kp_voice_pack "${CMAKE_SOURCE_DIR}/tools/voice_pack.cpp")
target_link_libraries(kp_voice_pack PRIVATE kp_engine)

file(STRINGS "${KP_VOICE_TABLE}" kp_voice_rows ENCODING UTF-8)
set(kp_voice_outputs)
set(kp_voice_ids)
set(kp_row 0)
foreach(row IN LISTS kp_voice_rows)
  math(EXPR kp_row "${kp_row} + 1")
  if(row MATCHES "^[ \t]*(#|$)")
    continue()
  endif()
  # Only the plain id, text and voice columns; ids become file names, so they stay simple.
  if(NOT row MATCHES "^([A-Za-z0-9_]+)\t([^\t]+)\t([^\t]+)$")
    message(FATAL_ERROR "${KP_VOICE_TABLE}:${kp_row}: expected ID<tab>TEXT<tab>VOICE SETTINGS with an id of letters, digits and _")
  endif()
  set(id "${CMAKE_MATCH_1}")
  set(text "${CMAKE_MATCH_2}")
  string(REPLACE " " ";" settings "${CMAKE_MATCH_3}")
  if(id IN_LIST kp_voice_ids)
    message(FATAL_ERROR "${KP_VOICE_TABLE}:${kp_row}: the id ${id} is used twice")
  endif()
  if(text MATCHES "^-")
    message(FATAL_ERROR "${KP_VOICE_TABLE}:${kp_row}: a line's text cannot start with -")
  endif()
  list(POP_FRONT settings voice)
  if(NOT voice MATCHES "^[A-Za-z0-9_+-]+$")
    message(FATAL_ERROR "${KP_VOICE_TABLE}:${kp_row}: \"${voice}\" is not an espeak-ng voice name")
  endif()
  # Settings are pairs of a known flag and a number, so a row can never make espeak-ng write
  # or read anything else.
  set(flags)
  while(settings)
    list(POP_FRONT settings flag)
    list(POP_FRONT settings value)
    if(NOT flag MATCHES "^-(s|p|a|g|k)$" OR NOT value MATCHES "^[0-9]+$")
      message(FATAL_ERROR "${KP_VOICE_TABLE}:${kp_row}: voice settings take -s, -p, -a, -g or -k with a number, not \"${flag} ${value}\"")
    endif()
    list(APPEND flags ${flag} ${value})
  endwhile()
  set(out "${KP_VOICE_DIR}/${id}.wav")
  set(spoken "${KP_VOICE_SPOKEN_DIR}/${id}.wav")
  add_custom_command(OUTPUT "${out}"
    COMMAND "${KP_ESPEAK}" -v "${voice}" ${flags} -w "${spoken}" "${text}"
    COMMAND kp_voice_pack "${spoken}" "${out}"
    DEPENDS "${KP_VOICE_TABLE}" kp_voice_pack
    COMMENT "Voice line ${id}"
    VERBATIM)
  list(APPEND kp_voice_outputs "${out}")
  list(APPEND kp_voice_ids "${id}")
endforeach()

add_custom_target(kp_voice_lines ALL DEPENDS ${kp_voice_outputs})
