# What `cmake --install` puts in place of the library, by component: runtime (the shared library)
# and development (header, static library, the shared library's link name, pkg-config and CMake
# package files). Names are the project's own, so they sit beside any other RAR library.
include(CMakePackageConfigHelpers)

install(TARGETS unrar_shared unrar EXPORT ZandriUnrarTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT runtime NAMELINK_COMPONENT development
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/zandri-unrar)
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/include/unrar.h
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/zandri-unrar COMPONENT development)

set(cmake_dir ${CMAKE_INSTALL_LIBDIR}/cmake/ZandriUnrar)
install(EXPORT ZandriUnrarTargets NAMESPACE Zandri:: DESTINATION ${cmake_dir} COMPONENT development)
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/ZandriUnrarConfig.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/ZandriUnrarConfig.cmake INSTALL_DESTINATION ${cmake_dir})
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/ZandriUnrarConfigVersion.cmake
  VERSION ${ZANDRI_UNRAR_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/ZandriUnrarConfig.cmake
              ${CMAKE_CURRENT_BINARY_DIR}/ZandriUnrarConfigVersion.cmake
        DESTINATION ${cmake_dir} COMPONENT development)

# The pkg-config file finds its prefix from where it lies, so any prefix works.
file(RELATIVE_PATH pc_to_prefix /${CMAKE_INSTALL_LIBDIR}/pkgconfig /)
string(REGEX REPLACE "/$" "" pc_to_prefix "${pc_to_prefix}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/zandri-unrar.pc.in ${CMAKE_CURRENT_BINARY_DIR}/zandri-unrar.pc @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/zandri-unrar.pc
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT development)
