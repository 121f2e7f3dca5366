# The replay tool as a command: an ill-formed script line stops it before
# anything runs (exit code 2, one message on stderr naming the line and the
# column, no trace on stdout); what each kind of bad line is told is the unit
# test's table (tests/unit/replay_script_test.cpp). Then its command line:
# --help, a bad --factor, a trace that cannot be written, a byte-order mark.
# Each case: the script (lines joined by '|') and the "line L, column C" it must name.
set(cases
  "# a comment||0 key 39|5 jump 1@line 4, column 3"  # after a comment and a blank line
  "0 key 39|0 key@line 2, column 6"                  # a word missing at the line's end
  "10 key 39|5 keyup 39@line 2, column 1"            # time goes back
  "0 press 335 30 left|0 release 335 30 left|100 idle|200 presss 1 1 left@line 4, column 5"  # good lines first
)
file(MAKE_DIRECTORY "${WORK}")
set(n 0)
foreach(case ${cases})
  math(EXPR n "${n} + 1")
  string(REGEX MATCH "^(.*)@(line [0-9]+, column [0-9]+)$" _ "${case}")
  set(body "${CMAKE_MATCH_1}")
  set(where "${CMAKE_MATCH_2}")
  string(REPLACE "|" "\n" body "${body}")
  set(script "${WORK}/ill_formed_${n}.script")
  file(WRITE "${script}" "${body}\n")
  execute_process(COMMAND "${REPLAY}" INPUT_FILE "${script}" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 2)
    message(SEND_ERROR "case ${n}: exit code ${rc}, expected 2 for:\n${body}")
  endif()
  if(NOT err MATCHES "^kelda-replay: ${where}: [^\n]+\n$")
    message(SEND_ERROR "case ${n}: stderr is not one line naming ${where}: '${err}'")
  endif()
  if(NOT out STREQUAL "")
    message(SEND_ERROR "case ${n}: a trace was printed: '${out}'")
  endif()
endforeach()

# --help: the usage and the script's form on stdout, exit code 0.
execute_process(COMMAND "${REPLAY}" --help RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT err STREQUAL "" OR NOT out MATCHES "^usage: kelda-replay" OR NOT out MATCHES "T press X Y BUTTON")
  message(SEND_ERROR "--help: exit code ${rc}, stdout '${out}', stderr '${err}'")
endif()

# A factor that is not a whole number from 1 to 16 is refused, not read as its first digits.
foreach(factor 1x 0 17 "" -1 " 2")
  execute_process(COMMAND "${REPLAY}" --factor "${factor}" INPUT_FILE "${script}"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 2 OR NOT err MATCHES "--factor takes a whole number from 1 to 16" OR NOT out STREQUAL "")
    message(SEND_ERROR "--factor '${factor}': exit code ${rc}, stderr '${err}'")
  endif()
endforeach()

# A trace that cannot be written (a full disk) is an error, not a success.
file(WRITE "${WORK}/good.script" "0 press 335 30 left\n0 release 335 30 left\n1000 idle\n")
execute_process(COMMAND "${REPLAY}" INPUT_FILE "${WORK}/good.script" OUTPUT_FILE /dev/full
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 1 OR NOT err MATCHES "cannot write the trace: No space left on device")
  message(SEND_ERROR "a full disk: exit code ${rc}, stderr '${err}'")
endif()

# A UTF-8 byte-order mark before the first line is skipped: the same trace as without it.
execute_process(COMMAND "${REPLAY}" INPUT_FILE "${WORK}/good.script" OUTPUT_VARIABLE plain RESULT_VARIABLE rc)
string(ASCII 239 187 191 bom)
file(READ "${WORK}/good.script" body)
file(WRITE "${WORK}/bom.script" "${bom}${body}")
file(READ "${WORK}/bom.script" head LIMIT 3 HEX)
if(NOT head STREQUAL "efbbbf")
  message(FATAL_ERROR "the byte-order mark was not written: ${head}")
endif()
execute_process(COMMAND "${REPLAY}" INPUT_FILE "${WORK}/bom.script" OUTPUT_VARIABLE marked RESULT_VARIABLE rc_bom
                ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT rc_bom EQUAL 0 OR NOT marked STREQUAL plain)
  message(SEND_ERROR "a byte-order mark: exit codes ${rc} and ${rc_bom}, stderr '${err}'")
endif()

# The command line's own mistakes, each a row: the arguments, the exit code,
# and what stderr must say (exactly one line of it). A picture that cannot be
# written says why, and a folder that is not there is told once, not once for
# each repaint.
set(command_cases
  "--factor|08@0@^$"
  "--factor|016@0@^$"
  "--factor|0016@0@^$"
  "--factor|00@2@--factor takes a whole number from 1 to 16, not '00'"
  "--frame|${WORK}/no such folder/end.bmp@1@^kelda-replay: cannot write [^\n]*/end.bmp: No such file or directory\n$"
  "--repaint-frames|${WORK}/no such folder/frame@1@^kelda-replay: cannot write [^\n]*/frame-1.bmp: No such file or directory\n$"
)
foreach(case ${command_cases})
  string(REPLACE "@" ";" parts "${case}")
  list(GET parts 0 args)
  list(GET parts 1 expected_rc)
  list(GET parts 2 said)
  string(REPLACE "|" ";" args "${args}")
  execute_process(COMMAND "${REPLAY}" ${args} INPUT_FILE "${WORK}/good.script"
                  RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
  if(NOT rc EQUAL expected_rc OR NOT err MATCHES "${said}")
    message(SEND_ERROR "'${args}': exit code ${rc} (expected ${expected_rc}), stderr '${err}'")
  endif()
endforeach()
