# Files that Debian wants installed packed with gzip -9n (no name, no time stamp, so the same at
# every build): manual pages and changelogs. zandri_install_gzipped(SOURCE DESTINATION COMPONENT)
# packs SOURCE at build time and installs SOURCE.gz (its file name plus .gz) there.
function(zandri_install_gzipped source destination component)
  get_filename_component(name ${source} NAME)
  string(MAKE_C_IDENTIFIER "${component}_${destination}_${name}" target)
  set(packed ${CMAKE_CURRENT_BINARY_DIR}/gzipped/${target}/${name}.gz)
  add_custom_command(OUTPUT ${packed}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/gzipped/${target}
    COMMAND gzip -9n -c ${source} > ${packed}
    DEPENDS ${source} VERBATIM)
  add_custom_target(gzip_${target} ALL DEPENDS ${packed})
  install(FILES ${packed} DESTINATION ${destination} COMPONENT ${component})
endfunction()
