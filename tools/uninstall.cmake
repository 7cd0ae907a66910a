# Removes what the last `cmake --install` from this build folder put in place (the files its
# install_manifest.txt lists, under DESTDIR when one is set), then the program's own folders
# (share/doc/stromrichter and below) where they are left empty. Folders that other programs
# share (bin, the manual's, the icon theme's, the desktop menu's) stay.
#   cmake -DMANIFEST=BUILD/install_manifest.txt -P tools/uninstall.cmake
# (the build's `uninstall` target runs it).
if(NOT EXISTS "${MANIFEST}")
  message(FATAL_ERROR "nothing to uninstall: ${MANIFEST} is not there (nothing was installed "
                      "from this build folder)")
endif()
file(STRINGS "${MANIFEST}" files)
set(folders "")
foreach(f IN LISTS files)
  set(path "$ENV{DESTDIR}${f}")
  if(EXISTS "${path}" OR IS_SYMLINK "${path}")
    message(STATUS "Removing ${path}")
    file(REMOVE "${path}")
    if(EXISTS "${path}")
      message(FATAL_ERROR "cannot remove ${path} (root's files need sudo)")
    endif()
  endif()
  # The folders named after the program, from the file's own up.
  get_filename_component(dir "${path}" DIRECTORY)
  while(dir MATCHES "/stromrichter(/|$)")
    list(APPEND folders "${dir}")
    get_filename_component(dir "${dir}" DIRECTORY)
  endwhile()
endforeach()
list(REMOVE_DUPLICATES folders)
list(SORT folders ORDER DESCENDING)   # a folder before the one it lies in
foreach(dir IN LISTS folders)
  file(GLOB left LIST_DIRECTORIES true "${dir}/*" "${dir}/.*")
  if(IS_DIRECTORY "${dir}" AND NOT left)
    message(STATUS "Removing ${dir}/")
    file(REMOVE_RECURSE "${dir}")
  endif()
endforeach()
