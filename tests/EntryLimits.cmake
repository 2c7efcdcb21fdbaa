# ctest's limit on an entry's time, made of what the entry takes (EntrySeconds.txt, one line an
# entry that takes long, and a default for the rest): the measured seconds times the room, and at
# least the floor. A hang then fails in minutes, while an entry slowed as on a machine with twice
# as many busy processes as cores beside it still passes. Used where the tree is configured and
# where ctest starts (SuiteEntries.cmake).
#
#   quobbler_entry_limit(<entry> <variable>)

set(QUOBBLER_ENTRY_SECONDS "${CMAKE_CURRENT_LIST_DIR}/EntrySeconds.txt")
set(QUOBBLER_ENTRY_ROOM 3)
set(QUOBBLER_ENTRY_FLOOR 60)

function(quobbler_entry_limit entry variable)
  if(NOT DEFINED quobbler_entry_seconds_default)
    file(STRINGS "${QUOBBLER_ENTRY_SECONDS}" lines REGEX "^[^#]")
    foreach(line IN LISTS lines)
      if(line MATCHES "^([^ ]+) +([0-9]+)$")
        set(quobbler_entry_seconds_${CMAKE_MATCH_1} ${CMAKE_MATCH_2} PARENT_SCOPE)
        set(quobbler_entry_seconds_${CMAKE_MATCH_1} ${CMAKE_MATCH_2})
      endif()
    endforeach()
    if(NOT DEFINED quobbler_entry_seconds_default)
      message(FATAL_ERROR "${QUOBBLER_ENTRY_SECONDS} has no line for the default")
    endif()
  endif()
  set(seconds ${quobbler_entry_seconds_default})
  if(DEFINED quobbler_entry_seconds_${entry})
    set(seconds ${quobbler_entry_seconds_${entry}})
  endif()
  math(EXPR limit "${seconds} * ${QUOBBLER_ENTRY_ROOM}")
  if(limit LESS QUOBBLER_ENTRY_FLOOR)
    set(limit ${QUOBBLER_ENTRY_FLOOR})
  endif()
  set(${variable} ${limit} PARENT_SCOPE)
endfunction()
