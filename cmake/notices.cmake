# NOTICES.txt for an edition that holds parts made by others: a list of
# those parts, then each part's licence and copyright text as the build
# machine's Debian package of it has it (/usr/share/doc/PACKAGE/copyright,
# which Debian keeps even where it leaves other documentation out).
#
# kelda_notices(OUT EDITION [LICENCE_INSIDE] PART...) with each PART "What it
# is=FILE". LICENCE_INSIDE: the edition has no LICENSE.txt beside it, so
# Kelda's own licence text opens the notices.
function(kelda_notices out edition)
  set(list "")
  set(texts "")
  set(own "the MIT licence (LICENSE.txt)")
  set(parts ${ARGN})
  if(ARGV2 STREQUAL "LICENCE_INSIDE")
    list(POP_FRONT parts)
    file(READ "${PROJECT_SOURCE_DIR}/LICENSE" licence)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/LICENSE")
    set(own "the MIT licence, whose text follows first")
    string(APPEND texts "\n\n==== Kelda\n\n${licence}")
  endif()
  foreach(part IN LISTS parts)
    string(FIND "${part}" "=" at)
    string(SUBSTRING "${part}" 0 ${at} what)
    math(EXPR at "${at} + 1")
    string(SUBSTRING "${part}" ${at} -1 file)
    if(NOT EXISTS "${file}")
      message(FATAL_ERROR "${file} is missing: the notices of ${what} cannot be written")
    endif()
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${file}")
    file(READ "${file}" text)
    string(APPEND list "- ${what}\n")
    string(APPEND texts "\n\n==== ${what} (${file})\n\n${text}")
  endforeach()
  file(WRITE "${out}" "Kelda ${PROJECT_VERSION} ${edition} holds these parts made by others, each under its\n"
                      "own licence, whose text follows as Debian packages it. Kelda itself is under\n"
                      "${own}.\n\n${list}${texts}")
endfunction()
