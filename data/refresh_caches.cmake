# Run last by `cmake --install`: a desktop reads its menu entries, file types
# and icons through caches, which a package's triggers refresh and a plain
# install must refresh itself. Only into the live system: never under DESTDIR
# (a staging root, as a package build uses), and only for a prefix whose
# share/ the desktop reads ($XDG_DATA_DIRS, or its default).
# Set by the caller: VKZ_DATADIR.
set(share "${CMAKE_INSTALL_PREFIX}/${VKZ_DATADIR}")
if(IS_ABSOLUTE "${VKZ_DATADIR}")
  set(share "${VKZ_DATADIR}")
endif()
set(read_by_desktop "$ENV{XDG_DATA_DIRS}")
if(read_by_desktop STREQUAL "")
  set(read_by_desktop "/usr/local/share:/usr/share")
endif()
string(REPLACE ":" ";" read_by_desktop "${read_by_desktop}")
list(TRANSFORM read_by_desktop REPLACE "/+$" "")
string(REGEX REPLACE "/+$" "" share "${share}")

list(FIND read_by_desktop "${share}" read)
if(NOT "$ENV{DESTDIR}" STREQUAL "" OR read EQUAL -1)
  return()
endif()
foreach(refresh IN ITEMS "update-mime-database;${share}/mime" "update-desktop-database;-q;${share}/applications"
                         "gtk-update-icon-cache;-q;-t;-f;${share}/icons/hicolor")
  list(GET refresh 0 tool)
  list(GET refresh -1 folder)
  find_program(found_${tool} ${tool})
  if(found_${tool} AND IS_DIRECTORY "${folder}")
    list(REMOVE_AT refresh 0)
    list(JOIN refresh " " arguments)
    message(STATUS "Refreshing: ${tool} ${arguments}")
    execute_process(COMMAND "${found_${tool}}" ${refresh})
  endif()
endforeach()
