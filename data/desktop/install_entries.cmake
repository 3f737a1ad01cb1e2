# Run by `cmake --install`: the file managers' entries name the helper by its
# full path, which is known only now (`--prefix` may change it), so they are
# written here rather than when the build is configured.
# Set by the caller: VKZ_ENTRIES_SOURCE, VKZ_ENTRIES_BINARY, VKZ_DATADIR.
set(share "${CMAKE_INSTALL_PREFIX}/${VKZ_DATADIR}")
if(IS_ABSOLUTE "${VKZ_DATADIR}")
  set(share "${VKZ_DATADIR}")
endif()
set(VKZ_DESKTOP_RUN "${share}/kompresi-vorkel/vkz-desktop-run")
set(written "${VKZ_ENTRIES_BINARY}/entries")
file(REMOVE_RECURSE "${written}")

function(vkz_write_entry input output)
  configure_file("${VKZ_ENTRIES_SOURCE}/${input}" "${written}/${output}" @ONLY)
endfunction()

vkz_write_entry(invalid.kompresi_vorkel.nirmampat.desktop.in applications/invalid.kompresi_vorkel.nirmampat.desktop)
vkz_write_entry(kompresi-vorkel-nirmampat.desktop.in servicemenus/kompresi-vorkel-nirmampat.desktop)
vkz_write_entry(kompresi-vorkel-mampat.desktop.in servicemenus/kompresi-vorkel-mampat.desktop)
foreach(script IN ITEMS "Nirmampatkan di sini" "Nirmampatkan ke folder baru" "Mampatkan ke arsip VKZ")
  vkz_write_entry("nautilus/${script}.in" "nautilus-scripts/${script}")
endforeach()

file(INSTALL "${written}/applications/" DESTINATION "${share}/applications")
file(INSTALL "${written}/servicemenus/" DESTINATION "${share}/kio/servicemenus")
file(INSTALL "${written}/nautilus-scripts/" DESTINATION "${share}/kompresi-vorkel/nautilus-scripts"
     FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
