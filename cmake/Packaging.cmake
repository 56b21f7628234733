# `make package` (or `cpack -G DEB` in the build folder): one Debian package
# of the installed tree, under /usr in the Debian layout (libraries in the
# multiarch folder, documentation in /usr/share/doc/corvane), depending on
# the Qt 6 run-time packages.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME corvane)
set(CPACK_PACKAGE_VENDOR "Corvane developers")
set(CPACK_PACKAGE_CONTACT "Corvane developers <corvane@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Debian ships programs and shared libraries without their debugging
# information.
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "libqt6core6 (>= 6.4), libqt6gui6 (>= 6.4), libqt6widgets6 (>= 6.4), libstdc++6, libc6")
# Building programs against it takes Qt's development files too.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "qt6-base-dev (>= 6.4), qt6-tools-dev")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Live-value display components for Qt 6 Widgets programs
 Corvane shows live numeric values in a grid of cells: big digits, a bar, a
 history graph, averages, grids and labels. It stands on vcl40, a VCL-style
 class library over Qt 6 Widgets, and offers CorvaneWidget for Qt programs
 and a Qt Designer plugin.")
include(CPack)
