# An ill-formed script line stops kelda-replay before anything runs: exit code
# 2, a message on stderr naming the line, and no trace on stdout.
# Each case: the script (lines joined by '|') and the line number it must name.
set(cases
  "# a comment||0 key 39|5 jump 1@4"          # unknown event, after a comment and a blank line
  "0 key 39|0 key@2"                            # too few words
  "0 key x39@1"                                 # not a whole number
  "0 key 39z@1"                                 # trailing garbage in a number
  "0 key 70000@1"                               # key code out of range
  "10 key 39|5 keyup 39@2"                      # time goes back
  "0 press 335 30 up@1"                         # no such button
  "0 press 335 30 left 3@1"                     # CLICKS is 1 or 2
  "0 key 39 40@1"                               # a word too many
  "key 39@1"                                    # no time
  "0@1"                                         # a time and nothing else
  "0 press 335 30 left|0 release 335 30 left|100 idle|200 presss 1 1 left@4"  # good lines first, then a bad one
)
file(MAKE_DIRECTORY "${WORK}")
set(n 0)
foreach(case ${cases})
  math(EXPR n "${n} + 1")
  string(REGEX MATCH "^(.*)@([0-9]+)$" _ "${case}")
  set(body "${CMAKE_MATCH_1}")
  set(line "${CMAKE_MATCH_2}")
  string(REPLACE "|" "\n" body "${body}")
  set(script "${WORK}/ill_formed_${n}.script")
  file(WRITE "${script}" "${body}\n")
  execute_process(COMMAND "${REPLAY}" INPUT_FILE "${script}" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 2)
    message(SEND_ERROR "case ${n}: exit code ${rc}, expected 2 for:\n${body}")
  endif()
  if(NOT err MATCHES "line ${line}:")
    message(SEND_ERROR "case ${n}: stderr does not name line ${line}: '${err}'")
  endif()
  if(NOT out STREQUAL "")
    message(SEND_ERROR "case ${n}: a trace was printed: '${out}'")
  endif()
endforeach()
