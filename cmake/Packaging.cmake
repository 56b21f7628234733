# `make package` (or `cpack -G DEB` in the build folder): the Debian
# packages of the installed tree, one per install component, split as Debian
# splits a library:
#   libcorvane1     (runtime)  the shared libraries of major version 1
#   libcorvane-dev  (dev)      headers, links, static unit, CMake and
#                              pkg-config files, Designer plugin, API reference
#   corvane-tools   (tools)    corvane-vclpkg, the design tool
#   corvane-sysmon  (sysmon)   CorvaneSysmon, a desktop program
# under /usr in the Debian layout (libraries in the multiarch folder), each
# with its copyright file and changelog in /usr/share/doc/<package>.
#
# corvane_debian_package(COMPONENT PACKAGE SECTION SUMMARY DESCRIPTION
#                        [DEPENDS COMPONENT...] [PACKAGE_DEPENDS TEXT]
#                        [RECOMMENDS TEXT] [SUGGESTS TEXT] [LIBRARIES])
# makes the install COMPONENT a package: DEPENDS names the components it needs
# at their exact version, PACKAGE_DEPENDS what it needs of the system, and
# LIBRARIES marks the package of the shared libraries (shlibs, ldconfig
# trigger). A program of its own is a few lines, for example:
#   corvane_debian_package(fleet corvane-fleet SECTION utils
#     SUMMARY "..." DESCRIPTION "..." DEPENDS runtime
#     PACKAGE_DEPENDS "${CORVANE_QT_RUNTIME_DEPENDS}")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME corvane)
set(CPACK_PACKAGE_VENDOR "Corvane developers")
# The packages' maintainer, also named in their changelog.
set(CORVANE_PACKAGE_CONTACT "Corvane developers <corvane@example.org>" CACHE STRING
  "Maintainer of the Debian packages, as \"Name <address>\"")
set(CPACK_PACKAGE_CONTACT "${CORVANE_PACKAGE_CONTACT}")
# Every package has a synopsis of its own as the first line of its
# description; CPack would put the project's in front of each one unless
# it is empty.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Debian ships programs and shared libraries without their debugging
# information, and its control files with the permissions dpkg expects.
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

set(CORVANE_QT_RUNTIME_DEPENDS
  "libqt6core6 (>= 6.4), libqt6gui6 (>= 6.4), libqt6widgets6 (>= 6.4), libstdc++6 (>= 12), libc6 (>= 2.36)")

# The copyright file in Debian's machine-readable format, made from LICENSE
# so that the two never differ.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE corvane_license)
if(NOT corvane_license MATCHES "^MIT License\n\nCopyright \\(c\\) ([^\n]+)\n\n(.*)$")
  message(FATAL_ERROR "LICENSE is not the MIT licence with one copyright line; cmake/Packaging.cmake reads it")
endif()
set(corvane_copyright_holder "${CMAKE_MATCH_1}")
string(STRIP "${CMAKE_MATCH_2}" corvane_license_text)
# Continuation lines start with a space; an empty line is a lone dot.
string(REGEX REPLACE "\n\n" "\n.\n" corvane_license_text "${corvane_license_text}")
string(REGEX REPLACE "\n" "\n " corvane_license_text "${corvane_license_text}")
set(CORVANE_DEBIAN_DIR ${PROJECT_BINARY_DIR}/debian)
file(WRITE ${CORVANE_DEBIAN_DIR}/copyright
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: ${PROJECT_NAME}
Upstream-Contact: ${CPACK_PACKAGE_CONTACT}

Files: *
Copyright: ${corvane_copyright_holder}
License: Expat
 ${corvane_license_text}
")

# The packages' changelog, in Debian's format; its newest entry is for this
# version.
file(STRINGS ${PROJECT_SOURCE_DIR}/cmake/debian/changelog.in corvane_changelog_head LIMIT_COUNT 1)
if(NOT corvane_changelog_head MATCHES "^corvane \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "cmake/debian/changelog.in starts with \"${corvane_changelog_head}\", "
    "not with an entry for version ${PROJECT_VERSION}")
endif()
configure_file(${PROJECT_SOURCE_DIR}/cmake/debian/changelog.in ${CORVANE_DEBIAN_DIR}/changelog @ONLY)
corvane_gzip(${CORVANE_DEBIAN_DIR}/changelog ${CORVANE_DEBIAN_DIR}/changelog.gz)

# shlibs: a program built against these libraries needs the package of them
# at this version or later. Written here rather than by CPack, whose own
# would come with maintainer scripts that run ldconfig themselves.
set(corvane_shlibs "")
foreach(lib vcl40 CorvanePkg CorvaneWidgets)
  get_target_property(soversion ${lib} SOVERSION)
  string(APPEND corvane_shlibs "lib${lib} ${soversion} libcorvane1 (>= ${PROJECT_VERSION})\n")
endforeach()
file(WRITE ${CORVANE_DEBIAN_DIR}/shlibs "${corvane_shlibs}")

set(CPACK_COMPONENTS_ALL "")
function(corvane_debian_package component package)
  cmake_parse_arguments(PARSE_ARGV 2 P "LIBRARIES" "SECTION;SUMMARY;DESCRIPTION;PACKAGE_DEPENDS;RECOMMENDS;SUGGESTS"
    "DEPENDS")
  string(TOUPPER "${component}" c)
  set(CPACK_COMPONENTS_ALL ${CPACK_COMPONENTS_ALL} ${component} PARENT_SCOPE)
  set(CPACK_DEBIAN_${c}_PACKAGE_NAME ${package} PARENT_SCOPE)
  set(CPACK_DEBIAN_${c}_PACKAGE_SECTION ${P_SECTION} PARENT_SCOPE)
  set(CPACK_COMPONENT_${c}_DESCRIPTION "${P_SUMMARY}\n${P_DESCRIPTION}" PARENT_SCOPE)
  set(CPACK_COMPONENT_${c}_DEPENDS ${P_DEPENDS} PARENT_SCOPE)
  set(CPACK_DEBIAN_${c}_PACKAGE_DEPENDS "${P_PACKAGE_DEPENDS}" PARENT_SCOPE)
  set(CPACK_DEBIAN_${c}_PACKAGE_RECOMMENDS "${P_RECOMMENDS}" PARENT_SCOPE)
  set(CPACK_DEBIAN_${c}_PACKAGE_SUGGESTS "${P_SUGGESTS}" PARENT_SCOPE)
  if(P_LIBRARIES)
    # The loader's cache is brought up to date by dpkg's trigger, once for
    # every package that changed, not by a script of the package's own.
    set(CPACK_DEBIAN_${c}_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/cmake/debian/triggers
      ${CORVANE_DEBIAN_DIR}/shlibs PARENT_SCOPE)
  endif()
  if(EXISTS ${PROJECT_SOURCE_DIR}/cmake/debian/${package}.lintian-overrides)
    install(FILES ${PROJECT_SOURCE_DIR}/cmake/debian/${package}.lintian-overrides
      DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides RENAME ${package} COMPONENT ${component})
  endif()
  install(FILES ${CORVANE_DEBIAN_DIR}/copyright ${CORVANE_DEBIAN_DIR}/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${package} COMPONENT ${component})
endfunction()

corvane_debian_package(runtime libcorvane1 LIBRARIES
  SECTION libs
  SUMMARY "live-value display components for Qt 6 Widgets - libraries"
  DESCRIPTION "Corvane shows live numeric values in a grid of cells: big digits, a bar, a
history graph, averages, grids and labels. It stands on vcl40, a VCL-style
class library over Qt 6 Widgets.
.
This package holds the run-time libraries: vcl40, the component package
CorvanePkg and CorvaneWidget for Qt programs."
  PACKAGE_DEPENDS "${CORVANE_QT_RUNTIME_DEPENDS}")
corvane_debian_package(dev libcorvane-dev
  SECTION libdevel
  SUMMARY "live-value display components for Qt 6 Widgets - development files"
  DESCRIPTION "Corvane shows live numeric values in a grid of cells: big digits, a bar, a
history graph, averages, grids and labels. It stands on vcl40, a VCL-style
class library over Qt 6 Widgets.
.
This package holds what programs are built with: the headers, the component
unit as a static library, the CMake package (find_package(Corvane)) and the
pkg-config files, the Qt Designer plugin, and the API reference for Qt
Assistant and Qt Creator."
  DEPENDS runtime
  PACKAGE_DEPENDS "qt6-base-dev (>= 6.4), ${CORVANE_QT_RUNTIME_DEPENDS}"
  SUGGESTS "qt6-tools-dev, corvane-tools")
corvane_debian_package(tools corvane-tools
  SECTION devel
  SUMMARY "live-value display components for Qt 6 Widgets - design tool"
  DESCRIPTION "Corvane shows live numeric values in a grid of cells: big digits, a bar, a
history graph, averages, grids and labels. It stands on vcl40, a VCL-style
class library over Qt 6 Widgets.
.
This package holds corvane-vclpkg, which reads a component package as a
design environment sees it, installs it on a palette, drops a component on
a design form and extracts the palette's bitmaps."
  DEPENDS runtime
  PACKAGE_DEPENDS "${CORVANE_QT_RUNTIME_DEPENDS}")
corvane_debian_package(sysmon corvane-sysmon
  SECTION utils
  SUMMARY "system monitor in live value cells"
  DESCRIPTION "CorvaneSysmon shows the load of this machine in cells with big digits, a
bar, a history graph and its average: the total processor load and each
core's, memory and swap in use, network and disk traffic and the load
average. The layout, options and colours are the user's, edited with a
right-click menu and an options dialog and kept for the next start."
  DEPENDS runtime
  PACKAGE_DEPENDS "${CORVANE_QT_RUNTIME_DEPENDS}")

corvane_debian_package(fleet corvane-fleet
  SECTION utils
  SUMMARY "fleet monitor in live value cells, from Prometheus"
  DESCRIPTION "CorvaneFleet shows the machines a Prometheus server knows, a row each,
in cells with big digits, a bar, a history graph and its average: processor,
memory and disk busy in per cent, network in and out and the load, from
node_exporter's metrics. Machines appear as they start reporting and show as
stale when they stop. The server and its queries, the layout, options and
colours are kept in the program's settings file."
  DEPENDS runtime
  PACKAGE_DEPENDS "${CORVANE_QT_RUNTIME_DEPENDS}, libqt6network6 (>= 6.4), libmosquitto1")

include(CPack)
