# Installing the library the way C++ users expect:
#   include/corvane/vcl/*.h, include/corvane/components/untCorvane.h
#   lib: vcl40 (the run-time package), untCorvane (the component unit as a
#        static library), CorvanePkg (the component package)
#   bin: vclpkg
#   lib/cmake/Corvane: find_package(Corvane) with the exported targets
#        Corvane::vcl40, Corvane::untCorvane, Corvane::CorvanePkg and
#        Corvane::vclpkg, and its version file
#   lib/pkgconfig/corvane.pc
include(CMakePackageConfigHelpers)

set(CORVANE_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/Corvane)
set(CORVANE_INSTALL_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/corvane)

set(corvane_install_targets vcl40 untCorvane)
foreach(optional CorvanePkg vclpkg)
  if(TARGET ${optional})
    list(APPEND corvane_install_targets ${optional})
  endif()
endforeach()

install(TARGETS ${corvane_install_targets} EXPORT CorvaneTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  INCLUDES DESTINATION ${CORVANE_INSTALL_INCLUDEDIR})

# The sources include "vcl/X.h" and "components/untCorvane.h" from the
# repository's root; the installed headers keep those paths under
# include/corvane.
file(GLOB corvane_vcl_headers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/vcl/*.h)
install(FILES ${corvane_vcl_headers} DESTINATION ${CORVANE_INSTALL_INCLUDEDIR}/vcl)
install(FILES ${PROJECT_SOURCE_DIR}/components/untCorvane.h DESTINATION ${CORVANE_INSTALL_INCLUDEDIR}/components)

install(EXPORT CorvaneTargets NAMESPACE Corvane:: DESTINATION ${CORVANE_INSTALL_CMAKEDIR})
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/CorvaneConfig.cmake.in
  ${PROJECT_BINARY_DIR}/CorvaneConfig.cmake
  INSTALL_DESTINATION ${CORVANE_INSTALL_CMAKEDIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/CorvaneConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/CorvaneConfig.cmake ${PROJECT_BINARY_DIR}/CorvaneConfigVersion.cmake
  DESTINATION ${CORVANE_INSTALL_CMAKEDIR})

# The pkg-config file finds its prefix from where it lies, so the tree can
# be installed anywhere (cmake --install --prefix) and still be found.
file(RELATIVE_PATH CORVANE_PC_TO_PREFIX /${CMAKE_INSTALL_LIBDIR}/pkgconfig /)
string(REGEX REPLACE "/$" "" CORVANE_PC_TO_PREFIX "${CORVANE_PC_TO_PREFIX}")
configure_file(${PROJECT_SOURCE_DIR}/cmake/corvane.pc.in ${PROJECT_BINARY_DIR}/corvane.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/corvane.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
