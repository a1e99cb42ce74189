# CHANGELOG.md and the Debian changelog made from it.
#
# CHANGELOG.md lists the versions newest first, each under a heading "## VERSION (YYYY-MM-DD)",
# with one item per "- " line; lines indented by two spaces continue an item. Text before the
# first heading is an introduction.
#
# Included, this file defines qrd_changelog_newest(). Run as a script it writes the package's
# changelog in the format dpkg and lintian read (a native package's changelog.gz is one):
#
#   cmake -DIN=CHANGELOG.md -DOUT=changelog -DPACKAGE=name "-DMAINTAINER=Name <address>"
#         -P debian_changelog.cmake
#
#   name (1.6.1) unstable; urgency=medium
#
#     * An item, wrapped at 76 columns,
#       and its continuation.
#
#    -- Name <address>  Wed, 16 Dec 2026 18:00:00 +0000
#
# Markdown's code marks (`) are dropped. The changelog gives times, CHANGELOG.md only days:
# the newest entry of a day gets 18:00 UTC and each older one of that day an hour less, so
# that every entry is newer than the one below it.

set(QRD_CHANGELOG_HEADING "^## ([0-9][0-9A-Za-z.+~]*) \\(([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])\\)$")

# The version and the date (YYYY-MM-DD) of the newest entry of a CHANGELOG.md.
function(qrd_changelog_newest file version_var date_var)
  file(STRINGS "${file}" headings REGEX "^## ")
  list(LENGTH headings count)
  if(count EQUAL 0)
    message(FATAL_ERROR "${file} has no version heading (## VERSION (YYYY-MM-DD))")
  endif()
  list(GET headings 0 newest)
  if(NOT newest MATCHES "${QRD_CHANGELOG_HEADING}")
    message(FATAL_ERROR "${file}: \"${newest}\" is no heading of the form ## VERSION (YYYY-MM-DD)")
  endif()
  set(${version_var} "${CMAKE_MATCH_1}" PARENT_SCOPE)
  set(${date_var} "${CMAKE_MATCH_2}-${CMAKE_MATCH_3}-${CMAKE_MATCH_4}" PARENT_SCOPE)
endfunction()

if(NOT CMAKE_SCRIPT_MODE_FILE OR NOT DEFINED IN)
  return()
endif()

foreach(v IN ITEMS IN OUT PACKAGE MAINTAINER)
  if(NOT DEFINED ${v})
    message(FATAL_ERROR "debian_changelog.cmake needs -D${v}=...")
  endif()
endforeach()

# Lines become list elements: characters that CMake's lists treat specially stand in for
# control characters meanwhile.
string(ASCII 1 semicolon)
string(ASCII 2 open_bracket)
string(ASCII 3 close_bracket)
file(READ "${IN}" text)
string(REPLACE "\r" "" text "${text}")
string(REPLACE ";" "${semicolon}" text "${text}")
string(REPLACE "[" "${open_bracket}" text "${text}")
string(REPLACE "]" "${close_bracket}" text "${text}")
string(REPLACE "`" "" text "${text}")
string(REPLACE "\n" ";" lines "${text}")

set(width 76)
set(out "")
set(entries 0)
set(items 0)
set(item "")
set(previous_day "")
set(hour 18)

# Appends the pending item, wrapped, to out.
macro(flush_item)
  if(NOT item STREQUAL "")
    string(REGEX REPLACE "  +" " " item "${item}")
    string(REPLACE " " ";" words "${item}")
    set(wrapped "  *")
    set(first_word TRUE)
    foreach(word IN LISTS words)
      string(LENGTH "${wrapped} ${word}" length)
      if(length GREATER width AND NOT first_word)
        string(APPEND out "${wrapped}\n")
        set(wrapped "    ${word}")
      else()
        set(wrapped "${wrapped} ${word}")
      endif()
      set(first_word FALSE)
    endforeach()
    string(APPEND out "${wrapped}\n")
    math(EXPR items "${items} + 1")
    set(item "")
  endif()
endmacro()

macro(close_entry)
  flush_item()
  if(entries GREATER 0)
    if(items EQUAL 0)
      message(FATAL_ERROR "${IN}: version ${version} lists no change")
    endif()
    string(APPEND out "\n -- ${MAINTAINER}  ${stamp}\n")
  endif()
endmacro()

foreach(line IN LISTS lines)
  if(line MATCHES "^## ")
    if(NOT line MATCHES "${QRD_CHANGELOG_HEADING}")
      message(FATAL_ERROR "${IN}: \"${line}\" is no heading of the form ## VERSION (YYYY-MM-DD)")
    endif()
    set(next_version "${CMAKE_MATCH_1}")
    set(year "${CMAKE_MATCH_2}")
    set(two_digit_month "${CMAKE_MATCH_3}")
    set(two_digit_day "${CMAKE_MATCH_4}")
    set(day "${year}${two_digit_month}${two_digit_day}")
    string(REGEX REPLACE "^0" "" month "${two_digit_month}")
    string(REGEX REPLACE "^0" "" mday "${two_digit_day}")
    close_entry()
    set(version "${next_version}")
    if(NOT previous_day STREQUAL "" AND day GREATER previous_day)
      message(FATAL_ERROR "${IN}: version ${version} is dated after the version above it; newest first")
    endif()
    if(day STREQUAL previous_day)
      math(EXPR hour "${hour} - 1")
      if(hour LESS 0)
        message(FATAL_ERROR "${IN}: more than 19 versions on one day")
      endif()
    else()
      set(hour 18)
    endif()
    set(previous_day "${day}")
    # The day of the week (Sakamoto's method; 0 is Sunday).
    set(offsets 0 3 2 5 0 3 5 1 4 6 2 4)
    math(EXPR index "${month} - 1")
    list(GET offsets ${index} offset)
    set(y ${year})
    if(month LESS 3)
      math(EXPR y "${y} - 1")
    endif()
    math(EXPR weekday "(${y} + ${y} / 4 - ${y} / 100 + ${y} / 400 + ${offset} + ${mday}) % 7")
    set(weekdays Sun Mon Tue Wed Thu Fri Sat)
    set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
    list(GET weekdays ${weekday} weekday_name)
    list(GET months ${index} month_name)
    if(hour LESS 10)
      set(hh "0${hour}")
    else()
      set(hh "${hour}")
    endif()
    set(stamp "${weekday_name}, ${two_digit_day} ${month_name} ${year} ${hh}:00:00 +0000")
    if(entries GREATER 0)
      string(APPEND out "\n")
    endif()
    string(APPEND out "${PACKAGE} (${version}) unstable${semicolon} urgency=medium\n\n")
    math(EXPR entries "${entries} + 1")
    set(items 0)
  elseif(entries EQUAL 0)
    # The introduction.
  elseif(line MATCHES "^- (.*)$")
    set(next_item "${CMAKE_MATCH_1}")
    flush_item()
    set(item "${next_item}")
  elseif(line MATCHES "^  +([^ ].*)$" AND NOT item STREQUAL "")
    string(APPEND item " ${CMAKE_MATCH_1}")
  elseif(line MATCHES "^ *$")
    flush_item()
  else()
    message(FATAL_ERROR "${IN}: \"${line}\" is neither a heading, an item (- ...) nor an item's continuation")
  endif()
endforeach()
close_entry()
if(entries EQUAL 0)
  message(FATAL_ERROR "${IN} has no version heading (## VERSION (YYYY-MM-DD))")
endif()

string(REPLACE "${semicolon}" ";" out "${out}")
string(REPLACE "${open_bracket}" "[" out "${out}")
string(REPLACE "${close_bracket}" "]" out "${out}")
file(WRITE "${OUT}" "${out}")
