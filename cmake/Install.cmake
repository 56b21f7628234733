# Installing the library the way C++ users expect:
#   include/corvane/vcl/*.h, include/corvane/components/untCorvane.h,
#   include/corvane/qt/CorvaneWidget.h, include/corvane/CorvaneVersion.h
#   lib: vcl40 (the run-time package), untCorvane (the component unit as a
#        static library, with the options dialog's form), CorvanePkg (the
#        component package), CorvaneWidgets (CorvaneWidget)
#   lib/qt6/plugins/designer: the Qt Designer plugin
#   bin: vclpkg
#   lib/cmake/Corvane: find_package(Corvane) with the exported targets
#        Corvane::vcl40, Corvane::untCorvane, Corvane::CorvanePkg,
#        Corvane::Widgets and Corvane::vclpkg, its version file, and the
#        resource helpers (vcl_add_resource, vcl_module_resources) for
#        programs with forms of their own
#   lib/pkgconfig/corvane.pc, corvane-widgets.pc
#   share/doc/corvane: LICENSE, README.md, CHANGELOG.md
include(CMakePackageConfigHelpers)

set(CORVANE_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/Corvane)
set(CORVANE_INSTALL_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/corvane)

install(TARGETS vcl40 untCorvane CorvanePkg CorvaneWidgets vclpkg EXPORT CorvaneTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  INCLUDES DESTINATION ${CORVANE_INSTALL_INCLUDEDIR})

# The sources include "vcl/X.h", "components/untCorvane.h" and
# "qt/CorvaneWidget.h" from the repository's root; the installed headers
# keep those paths under include/corvane.
install(FILES ${VCL_HEADERS} DESTINATION ${CORVANE_INSTALL_INCLUDEDIR}/vcl)
install(FILES ${PROJECT_SOURCE_DIR}/components/untCorvane.h DESTINATION ${CORVANE_INSTALL_INCLUDEDIR}/components)
install(FILES ${PROJECT_SOURCE_DIR}/qt/CorvaneWidget.h ${PROJECT_SOURCE_DIR}/qt/CorvaneData.h DESTINATION ${CORVANE_INSTALL_INCLUDEDIR}/qt)
install(FILES ${CORVANE_GENERATED_INCLUDE_DIR}/CorvaneVersion.h DESTINATION ${CORVANE_INSTALL_INCLUDEDIR})

install(EXPORT CorvaneTargets NAMESPACE Corvane:: DESTINATION ${CORVANE_INSTALL_CMAKEDIR})
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/CorvaneConfig.cmake.in
  ${PROJECT_BINARY_DIR}/CorvaneConfig.cmake
  INSTALL_DESTINATION ${CORVANE_INSTALL_CMAKEDIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/CorvaneConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/CorvaneConfig.cmake ${PROJECT_BINARY_DIR}/CorvaneConfigVersion.cmake
  ${PROJECT_SOURCE_DIR}/cmake/VclResources.cmake ${PROJECT_SOURCE_DIR}/cmake/EmbedResource.cmake
  DESTINATION ${CORVANE_INSTALL_CMAKEDIR})

# The pkg-config files find their prefix from where they lie, so the tree
# can be installed anywhere (cmake --install --prefix) and still be found.
file(RELATIVE_PATH CORVANE_PC_TO_PREFIX /${CMAKE_INSTALL_LIBDIR}/pkgconfig /)
string(REGEX REPLACE "/$" "" CORVANE_PC_TO_PREFIX "${CORVANE_PC_TO_PREFIX}")
foreach(pc corvane corvane-widgets)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/${pc}.pc.in ${PROJECT_BINARY_DIR}/${pc}.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/${pc}.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
endforeach()

install(FILES ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/CHANGELOG.md
  DESTINATION ${CMAKE_INSTALL_DOCDIR})
