# Finds the Firebird client: its headers (ibase.h, firebird/Interface.h) and
# its client library.
#
# Imported targets:
#   Firebird::Headers  the include folder only. The program loads the client
#                      library itself at run time (from the folder named in
#                      CaminhoGDS.txt, else by its usual name), so it links
#                      against the headers alone.
#   Firebird::Client   the client library, for programs that link it.
# Variables: Firebird_FOUND, Firebird_INCLUDE_DIR, Firebird_CLIENT_LIBRARY,
# Firebird_VERSION (from the headers, when they say).
#
# Hints: Firebird_ROOT (CMake's <Package>_ROOT) or FIREBIRD (the variable
# Firebird's own installers set, e.g. C:/Program Files/Firebird/Firebird_3_0).

set(_firebird_hints "$ENV{FIREBIRD}")

find_path(Firebird_INCLUDE_DIR
  NAMES ibase.h
  HINTS ${_firebird_hints}
  PATH_SUFFIXES include firebird include/firebird
  DOC "Folder of the Firebird client headers (ibase.h)")

find_library(Firebird_CLIENT_LIBRARY
  NAMES fbclient fbclient_ms gds32
  HINTS ${_firebird_hints}
  PATH_SUFFIXES lib lib/firebird
  DOC "The Firebird client library")

if(Firebird_INCLUDE_DIR AND EXISTS "${Firebird_INCLUDE_DIR}/ibase.h")
  file(STRINGS "${Firebird_INCLUDE_DIR}/ibase.h" _firebird_major REGEX "^#define[ \t]+FB_API_VER[ \t]+[0-9]+")
  if(_firebird_major MATCHES "FB_API_VER[ \t]+([0-9])([0-9])")
    set(Firebird_VERSION "${CMAKE_MATCH_1}.${CMAKE_MATCH_2}")
  endif()
endif()

include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(Firebird
  REQUIRED_VARS Firebird_INCLUDE_DIR Firebird_CLIENT_LIBRARY
  VERSION_VAR Firebird_VERSION)

if(Firebird_FOUND)
  if(NOT TARGET Firebird::Headers)
    add_library(Firebird::Headers INTERFACE IMPORTED)
    set_target_properties(Firebird::Headers PROPERTIES
      INTERFACE_INCLUDE_DIRECTORIES "${Firebird_INCLUDE_DIR}")
  endif()
  if(NOT TARGET Firebird::Client)
    add_library(Firebird::Client UNKNOWN IMPORTED)
    set_target_properties(Firebird::Client PROPERTIES
      IMPORTED_LOCATION "${Firebird_CLIENT_LIBRARY}"
      INTERFACE_LINK_LIBRARIES Firebird::Headers)
  endif()
endif()

mark_as_advanced(Firebird_INCLUDE_DIR Firebird_CLIENT_LIBRARY)
