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

include("${CMAKE_CURRENT_LIST_DIR}/voice_table.cmake")
kp_read_voice_table("${KP_VOICE_TABLE}")
set(kp_voice_outputs)
foreach(id IN LISTS KP_VOICE_IDS)
  set(out "${KP_VOICE_DIR}/${id}.wav")
  set(spoken "${KP_VOICE_SPOKEN_DIR}/${id}.wav")
  add_custom_command(OUTPUT "${out}"
    COMMAND "${KP_ESPEAK}" -v "${KP_VOICE_VOICE_${id}}" ${KP_VOICE_FLAGS_${id}} -w "${spoken}" "${KP_VOICE_TEXT_${id}}"
    COMMAND kp_voice_pack "${spoken}" "${out}"
    DEPENDS "${KP_VOICE_TABLE}" kp_voice_pack
    COMMENT "Voice line ${id}"
    VERBATIM)
  list(APPEND kp_voice_outputs "${out}")
endforeach()

add_custom_target(kp_voice_lines ALL DEPENDS ${kp_voice_outputs})
