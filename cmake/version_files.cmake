# The files that carry the version, written at configure time from the one
# version (project() in CMakeLists.txt) and from NEWS.md, where each release's
# news is written for players:
#
#   dist/kelda.6                the manual page: the version, and the date of
#                               NEWS.md's newest release
#   dist/kelda.metainfo.xml     the AppStream description: its <releases>, one
#                               for each of NEWS.md's, newest first
#   dist/changelog.Debian       the .deb's changelog: NEWS.md's releases as
#                               Debian's changelog entries
#
# all under the build folder. tests/release/version_places.sh checks that
# NEWS.md's newest release is this version and that every file that carries
# it agrees.
#
# NEWS.md's releases are headings "## VERSION (YYYY-MM-DD)", each followed by
# items "- text" whose lines go on indented by two spaces.

set(KELDA_NEWS "${PROJECT_SOURCE_DIR}/NEWS.md")
set(KELDA_MAINTAINER "Kelda developers <maintainers@keldagame.org>")

# kelda_read_news(): KELDA_NEWS_RELEASES, a list of "VERSION DATE" newest
# first, and for each release KELDA_NEWS_ITEMS_<VERSION>, its items joined by
# a line feed (each item's lines joined by a space), in the caller's scope.
function(kelda_read_news)
  file(READ "${KELDA_NEWS}" text)
  # Semicolons would split CMake's lists: carried as a mark until written.
  string(REPLACE ";" "<semicolon>" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(releases "")
  set(version "")
  set(items "")
  set(item "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^## ([0-9]+\\.[0-9]+\\.[0-9]+) \\(([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9])\\)$")
      if(version)
        list(APPEND items "${item}")
        list(JOIN items "\n" joined)
        set(KELDA_NEWS_ITEMS_${version} "${joined}" PARENT_SCOPE)
      endif()
      set(version "${CMAKE_MATCH_1}")
      list(APPEND releases "${CMAKE_MATCH_1} ${CMAKE_MATCH_2}")
      set(items "")
      set(item "")
    elseif(line MATCHES "^## ")
      message(FATAL_ERROR "NEWS.md: a release heading is \"## VERSION (YYYY-MM-DD)\", not \"${line}\"")
    elseif(version AND line MATCHES "^- (.*)$")
      if(NOT item STREQUAL "")
        list(APPEND items "${item}")
      endif()
      set(item "${CMAKE_MATCH_1}")
    elseif(version AND line MATCHES "^  +(.*)$" AND NOT item STREQUAL "")
      string(APPEND item " ${CMAKE_MATCH_1}")
    endif()
  endforeach()
  if(NOT version)
    message(FATAL_ERROR "NEWS.md names no release")
  endif()
  list(APPEND items "${item}")
  list(JOIN items "\n" joined)
  set(KELDA_NEWS_ITEMS_${version} "${joined}" PARENT_SCOPE)
  set(KELDA_NEWS_RELEASES "${releases}" PARENT_SCOPE)
endfunction()

# kelda_xml_text(VAR TEXT): TEXT with XML's special characters escaped.
function(kelda_xml_text var text)
  string(REPLACE "&" "&amp;" text "${text}")
  string(REPLACE "<semicolon>" ";" text "${text}")
  string(REPLACE "<" "&lt;" text "${text}")
  string(REPLACE ">" "&gt;" text "${text}")
  set(${var} "${text}" PARENT_SCOPE)
endfunction()

# kelda_wrap(VAR TEXT WIDTH FIRST NEXT): TEXT broken into lines of at most
# WIDTH characters, the first starting with FIRST, the others with NEXT.
function(kelda_wrap var text width first next)
  string(REPLACE " " ";" words "${text}")
  set(out "")
  set(line "${first}")
  set(fresh TRUE)
  foreach(word IN LISTS words)
    string(LENGTH "${line} ${word}" length)
    if(fresh)
      string(APPEND line "${word}")
      set(fresh FALSE)
    elseif(length GREATER width)
      string(APPEND out "${line}\n")
      set(line "${next}${word}")
    else()
      string(APPEND line " ${word}")
    endif()
  endforeach()
  string(APPEND out "${line}")
  set(${var} "${out}" PARENT_SCOPE)
endfunction()

# kelda_debian_date(VAR DATE): the date YYYY-MM-DD at noon UTC as Debian's
# changelog writes it ("Tue, 22 Dec 2026 12:00:00 +0000").
function(kelda_debian_date var date)
  string(REGEX MATCH "^([0-9]+)-([0-9]+)-([0-9]+)$" _ "${date}")
  math(EXPR y "${CMAKE_MATCH_1}")
  math(EXPR m "${CMAKE_MATCH_2}")
  math(EXPR d "${CMAKE_MATCH_3}")
  # Days since 1970-01-01 of a date in the proleptic Gregorian calendar.
  if(m LESS_EQUAL 2)
    math(EXPR y "${y} - 1")
    math(EXPR mp "${m} + 9")
  else()
    math(EXPR mp "${m} - 3")
  endif()
  math(EXPR era "${y} / 400")
  math(EXPR yoe "${y} - ${era} * 400")
  math(EXPR doy "(153 * ${mp} + 2) / 5 + ${d} - 1")
  math(EXPR doe "${yoe} * 365 + ${yoe} / 4 - ${yoe} / 100 + ${doy}")
  math(EXPR days "${era} * 146097 + ${doe} - 719468")
  math(EXPR epoch "${days} * 86400 + 43200")
  # string(TIMESTAMP) formats the time SOURCE_DATE_EPOCH names.
  set(saved "$ENV{SOURCE_DATE_EPOCH}")
  set(ENV{SOURCE_DATE_EPOCH} "${epoch}")
  string(TIMESTAMP out "%a, %d %b %Y %H:%M:%S +0000" UTC)
  set(ENV{SOURCE_DATE_EPOCH} "${saved}")
  set(${var} "${out}" PARENT_SCOPE)
endfunction()

function(kelda_version_files)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    "${KELDA_NEWS}" "${PROJECT_SOURCE_DIR}/dist/kelda.6" "${PROJECT_SOURCE_DIR}/dist/kelda.metainfo.xml")
  kelda_read_news()
  set(out "${PROJECT_BINARY_DIR}/dist")
  list(GET KELDA_NEWS_RELEASES 0 newest)
  string(REPLACE " " ";" newest "${newest}")
  list(GET newest 1 KELDA_RELEASE_DATE)

  set(appstream "")
  set(changelog "")
  foreach(release IN LISTS KELDA_NEWS_RELEASES)
    string(REPLACE " " ";" release "${release}")
    list(GET release 0 version)
    list(GET release 1 date)
    string(APPEND appstream "    <release version=\"${version}\" date=\"${date}\">\n"
                            "      <description>\n        <ul>\n")
    string(APPEND changelog "kelda (${version}-1) unstable; urgency=medium\n\n")
    string(REPLACE "\n" ";" items "${KELDA_NEWS_ITEMS_${version}}")
    foreach(item IN LISTS items)
      kelda_xml_text(text "${item}")
      string(APPEND appstream "          <li>${text}</li>\n")
      kelda_wrap(text "${item}" 78 "  * " "    ")
      string(REPLACE "<semicolon>" ";" text "${text}")
      string(APPEND changelog "${text}\n")
    endforeach()
    kelda_debian_date(stamp "${date}")
    string(APPEND appstream "        </ul>\n      </description>\n    </release>\n")
    string(APPEND changelog "\n -- ${KELDA_MAINTAINER}  ${stamp}\n\n")
  endforeach()
  string(REGEX REPLACE "\n\n$" "\n" changelog "${changelog}")
  file(WRITE "${out}/changelog.Debian" "${changelog}")

  # The committed description's <releases> element, whatever it holds, is
  # replaced with NEWS.md's.
  file(READ "${PROJECT_SOURCE_DIR}/dist/kelda.metainfo.xml" metainfo)
  string(REGEX MATCH "<releases>.*</releases>|<releases */>" found "${metainfo}")
  if(NOT found)
    message(FATAL_ERROR "dist/kelda.metainfo.xml has no <releases> element to write NEWS.md's releases into")
  endif()
  string(REPLACE "${found}" "<releases>\n${appstream}  </releases>" metainfo "${metainfo}")
  string(REGEX REPLACE "[ ]*<!-- The build writes in NEWS.md's releases[^\n]*\n" "" metainfo "${metainfo}")
  file(WRITE "${out}/kelda.metainfo.xml" "${metainfo}")

  configure_file("${PROJECT_SOURCE_DIR}/dist/kelda.6" "${out}/kelda.6" @ONLY)
endfunction()
