# ctest's limit on an entry's time, made of what the entry takes (EntrySeconds.txt, one line an
# entry that takes long, and a default for the rest): the measured seconds times the room, and at
# least the floor. The seconds were measured on a machine with about twice as many busy processes
# as cores; the room keeps an entry passing where it is busier still (at five times the cores'
# load, the game's long entries took more than three times as long as there), and a hang still
# fails in minutes: a few for most entries, about forty for the longest. Used where the tree is
# configured and where ctest starts (SuiteEntries.cmake).
#
#   quobbler_entry_limit(<entry> <variable>)

set(QUOBBLER_ENTRY_SECONDS "${CMAKE_CURRENT_LIST_DIR}/EntrySeconds.txt")
set(QUOBBLER_ENTRY_ROOM 5)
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
