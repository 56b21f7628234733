# Installing the library the way C++ users expect, in install components
# that the Debian packages (cmake/Packaging.cmake) are made of:
#   runtime  lib: libvcl40.so.1 (the run-time package), libCorvanePkg.so.1
#            (the component package), libCorvaneWidgets.so.1 (CorvaneWidget)
#   dev      include/corvane/vcl/<subsystem>/*.h with the old include/corvane/vcl/*.h
#            paths kept, include/corvane/components/*.h (untCorvane.h and
#            the headers it includes),
#            include/corvane/qt/CorvaneWidget.h, include/corvane/CorvaneVersion.h;
#            lib: the libraries' unversioned links, untCorvane (the component
#            unit as a static library, with the options dialog's form);
#            lib/qt6/plugins/designer: the Qt Designer plugin;
#            lib/cmake/Corvane: find_package(Corvane) with the exported
#            targets Corvane::vcl40, Corvane::untCorvane, Corvane::CorvanePkg
#            and Corvane::Widgets, its version file and the resource helpers
#            (vcl_add_resource, vcl_module_resources) for programs with forms
#            of their own; lib/pkgconfig/corvane.pc, corvane-widgets.pc;
#            share/doc/corvane: README.md, CHANGELOG.md; the API reference
#            for Qt Assistant (cmake/Docs.cmake)
#   tools    bin/corvane-vclpkg (the build target vclpkg), its manual page,
#            and lib/cmake/Corvane/CorvaneToolsTargets.cmake with
#            Corvane::vclpkg
#   sysmon   CorvaneSysmon with its desktop entry, icon and AppStream
#            metadata (examples/sysmon)
# Each component also installs share/doc/<its Debian package> (copyright
# and changelog) under the prefix /usr, where the packages are made.
include(CMakePackageConfigHelpers)

set(CORVANE_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/Corvane)
set(CORVANE_INSTALL_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/corvane)

# Debian keeps the libraries of one major version apart from the next: the
# file the loader looks for carries it, and the unversioned link is for the
# linker only.
set_target_properties(vcl40 PROPERTIES VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR})
# The design tool says whose it is among the system's programs.
set_target_properties(vclpkg PROPERTIES OUTPUT_NAME corvane-vclpkg)

install(TARGETS vcl40 untCorvane CorvanePkg CorvaneWidgets EXPORT CorvaneTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT runtime NAMELINK_COMPONENT dev
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT dev
  INCLUDES DESTINATION ${CORVANE_INSTALL_INCLUDEDIR})
install(TARGETS vclpkg EXPORT CorvaneToolsTargets
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT tools)

# The sources include "vcl/X.h", "components/untCorvane.h" and
# "qt/CorvaneWidget.h" from the repository's root; the installed headers
# keep those paths under include/corvane.
# The public headers, each under its path in the source tree; internal
# headers (vcl/*/internal/) and the test hooks stay out.
set(CORVANE_PUBLIC_HEADERS ${VCL_PUBLIC_HEADERS} ${VCL_COMPAT_HEADERS} ${CORVANE_COMPONENT_PUBLIC_HEADERS})
foreach(header ${CORVANE_PUBLIC_HEADERS})
  file(RELATIVE_PATH header_path ${PROJECT_SOURCE_DIR} ${header})
  get_filename_component(header_dir ${header_path} DIRECTORY)
  install(FILES ${header} DESTINATION ${CORVANE_INSTALL_INCLUDEDIR}/${header_dir} COMPONENT dev)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/qt/CorvaneWidget.h ${PROJECT_SOURCE_DIR}/qt/CorvaneData.h
  DESTINATION ${CORVANE_INSTALL_INCLUDEDIR}/qt COMPONENT dev)
install(FILES ${CORVANE_GENERATED_INCLUDE_DIR}/CorvaneVersion.h DESTINATION ${CORVANE_INSTALL_INCLUDEDIR}
  COMPONENT dev)

install(EXPORT CorvaneTargets NAMESPACE Corvane:: DESTINATION ${CORVANE_INSTALL_CMAKEDIR} COMPONENT dev)
install(EXPORT CorvaneToolsTargets NAMESPACE Corvane:: DESTINATION ${CORVANE_INSTALL_CMAKEDIR} COMPONENT tools)
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/CorvaneConfig.cmake.in
  ${PROJECT_BINARY_DIR}/CorvaneConfig.cmake
  INSTALL_DESTINATION ${CORVANE_INSTALL_CMAKEDIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/CorvaneConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/CorvaneConfig.cmake ${PROJECT_BINARY_DIR}/CorvaneConfigVersion.cmake
  ${PROJECT_SOURCE_DIR}/cmake/VclResources.cmake ${PROJECT_SOURCE_DIR}/cmake/EmbedResource.cmake
  DESTINATION ${CORVANE_INSTALL_CMAKEDIR} COMPONENT dev)

# The pkg-config files name the prefix the tree is installed under, found
# when it is installed (cmake --install --prefix, or /usr for the packages),
# so their flags are plain paths that compilers and tools compare as they
# are.
# The prefix is left for the install step to fill in.
set(CORVANE_PC_PREFIX "@CORVANE_PC_PREFIX@")
foreach(pc corvane corvane-widgets)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/${pc}.pc.in ${PROJECT_BINARY_DIR}/pkgconfig/${pc}.pc.in @ONLY)
endforeach()
# Written straight to where they go, so that installs to different
# prefixes at once (the tests make several) never share a file.
install(CODE "
  foreach(pc corvane corvane-widgets)
    set(CORVANE_PC_PREFIX \"\${CMAKE_INSTALL_PREFIX}\")
    set(pc_file \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/pkgconfig/\${pc}.pc\")
    message(STATUS \"Installing: \${pc_file}\")
    configure_file(\"${PROJECT_BINARY_DIR}/pkgconfig/\${pc}.pc.in\" \"\${pc_file}\" @ONLY)
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${pc_file}\")
  endforeach()" COMPONENT dev)

install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/CHANGELOG.md
  DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT dev)

# Manual pages, compressed as Debian keeps them.
corvane_gzip(${PROJECT_SOURCE_DIR}/docs/man/corvane-vclpkg.1 ${PROJECT_BINARY_DIR}/man/corvane-vclpkg.1.gz)
install(FILES ${PROJECT_BINARY_DIR}/man/corvane-vclpkg.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT tools)
