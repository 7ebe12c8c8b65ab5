# Writes the compiled-in territory name table from the board's territory table, so the names
# have one source.
file(STRINGS ${CMAKE_SOURCE_DIR}/data/board/territories.txt rows REGEX "^[0-9]+ *\\|")
set(names)
set(expected 0)
foreach(row ${rows})
  if(NOT row MATCHES "^([0-9]+) *\\| *([^|]*[^ |]) *\\|")
    message(FATAL_ERROR "territories.txt: cannot read the row '${row}'")
  endif()
  if(NOT CMAKE_MATCH_1 EQUAL expected)
    message(FATAL_ERROR "territories.txt: position ${expected} expected, ${CMAKE_MATCH_1} found")
  endif()
  string(APPEND names "    \"${CMAKE_MATCH_2}\",\n")
  math(EXPR expected "${expected} + 1")
endforeach()
if(NOT expected EQUAL 160)
  message(FATAL_ERROR "territories.txt: 160 positions expected, ${expected} found")
endif()
set(QUORVANE_TERRITORY_NAMES_SOURCE ${CMAKE_BINARY_DIR}/generated/terrnames_table.cpp)
file(CONFIGURE OUTPUT ${QUORVANE_TERRITORY_NAMES_SOURCE} CONTENT
"// Written by the build from data/board/territories.txt.
#include \"core/state/terrnames.h\"

const char* const TerritoryNames[kPositions] = {
${names}};
")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/board/territories.txt)
