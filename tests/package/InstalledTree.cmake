# Installs the build tree into a fresh prefix and builds a small outside
# project against it, through find_package(Corvane) and through pkg-config.
# Run with -P and BUILD_DIR, WORK_DIR, OUTSIDE_DIR, GENERATOR, CXX, and
# EXTRA_FLAGS, the flags the tree was built with that its users need too
# (the sanitizers). With -DFROM=deb the tree comes from the Debian package
# that `cpack -G DEB` makes of the build, extracted into a private root.
cmake_minimum_required(VERSION 3.25)

function(run what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${what} failed (${rc}):\n${out}\n${err}")
  endif()
  set(run_output "${out}" PARENT_SCOPE)
  set(run_error "${err}" PARENT_SCOPE)
endfunction()

function(expect_output what expected)
  if(NOT run_output STREQUAL expected)
    message(FATAL_ERROR "${what} printed\n${run_output}\ninstead of\n${expected}")
  endif()
endfunction()

file(REMOVE_RECURSE "${WORK_DIR}")
if(FROM STREQUAL "deb")
  # The package as `make package` builds it, then unpacked as dpkg would,
  # into a root of its own.
  run("cpack" ${CMAKE_COMMAND} -E chdir "${BUILD_DIR}" cpack -G DEB -B "${WORK_DIR}/package")
  file(GLOB debs "${WORK_DIR}/package/*.deb")
  list(LENGTH debs n)
  if(NOT n EQUAL 1)
    message(FATAL_ERROR "expected one .deb in ${WORK_DIR}/package, found: ${debs}")
  endif()
  run("dpkg-deb --field" dpkg-deb --field "${debs}" Package Version Depends)
  foreach(field "Package: corvane" "Version: 1.0.0" "libqt6widgets6" "libqt6gui6" "libqt6core6")
    string(FIND "${run_output}" "${field}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "the package's control fields lack \"${field}\":\n${run_output}")
    endif()
  endforeach()
  run("dpkg-deb --contents" dpkg-deb --contents "${debs}")
  # The Debian layout: everything under /usr, libraries in the multiarch
  # folder, the documentation in /usr/share/doc/corvane.
  foreach(path "./usr/share/doc/corvane/LICENSE" "./usr/include/corvane/qt/CorvaneWidget.h"
      "/qt6/plugins/designer/libCorvaneDesignerPlugin.so")
    string(FIND "${run_output}" "${path}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "the package lacks ${path}:\n${run_output}")
    endif()
  endforeach()
  string(REGEX MATCHALL "[^\n ]+/libvcl40\\.so[^\n ]*" libs "${run_output}")
  foreach(lib ${libs})
    if(NOT lib MATCHES "^\\./usr/lib/[a-z0-9_]+-linux-gnu/")
      message(FATAL_ERROR "${lib} is not in the multiarch library folder")
    endif()
  endforeach()
  run("dpkg-deb --extract" dpkg-deb --extract "${debs}" "${WORK_DIR}/root")
  set(prefix "${WORK_DIR}/root/usr")
else()
  set(prefix "${WORK_DIR}/prefix")
  run("cmake --install" ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${prefix}")
endif()

# What users look for, where they look for it.
file(GLOB_RECURSE config_files RELATIVE "${prefix}" "${prefix}/*/CorvaneConfig.cmake")
list(LENGTH config_files n)
if(NOT n EQUAL 1)
  message(FATAL_ERROR "expected one CorvaneConfig.cmake in ${prefix}, found: ${config_files}")
endif()
get_filename_component(config_dir "${config_files}" DIRECTORY)
get_filename_component(libdir "${config_dir}/../.." ABSOLUTE BASE_DIR "${prefix}")
foreach(file
    include/corvane/vcl/Classes.h include/corvane/vcl/Packages.h include/corvane/components/untCorvane.h
    include/corvane/qt/CorvaneWidget.h include/corvane/qt/CorvaneData.h include/corvane/CorvaneVersion.h
    share/corvane/translations/corvane_de.qm
    share/doc/corvane/LICENSE share/doc/corvane/README.md share/doc/corvane/CHANGELOG.md
    bin/vclpkg ${config_dir}/CorvaneConfigVersion.cmake ${config_dir}/CorvaneTargets.cmake
    ${config_dir}/VclResources.cmake ${config_dir}/EmbedResource.cmake)
  if(NOT EXISTS "${prefix}/${file}")
    message(FATAL_ERROR "${file} is not installed")
  endif()
endforeach()
foreach(file libvcl40.so libuntCorvane.a libCorvanePkg.so libCorvanePkg.so.1 libCorvaneWidgets.so
    pkgconfig/corvane.pc pkgconfig/corvane-widgets.pc qt6/plugins/designer/libCorvaneDesignerPlugin.so)
  if(NOT EXISTS "${libdir}/${file}")
    message(FATAL_ERROR "${libdir}/${file} is not installed")
  endif()
endforeach()
# The package's SONAME carries its major version.
run("readelf" readelf -d "${libdir}/libCorvanePkg.so")
if(NOT run_output MATCHES "SONAME\\) +Library soname: \\[libCorvanePkg\\.so\\.1\\]")
  message(FATAL_ERROR "libCorvanePkg.so has no versioned SONAME:\n${run_output}")
endif()

set(expected "item 7 Load: value 3, average 2\n")
set(headless ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen)

# The installed design tool finds its libraries and reads the installed package.
run("installed vclpkg" ${headless} "${prefix}/bin/vclpkg" install "${libdir}/libCorvanePkg.so")
expect_output("installed vclpkg"
  "Installed CorvanePkg: TCorvane 1.0\nPage Samples:\n  TCorvane (bitmap 24 x 24)\n  TValueData (bitmap 24 x 24)\n")

# find_package(Corvane CONFIG REQUIRED), every way of linking the components.
set(build "${WORK_DIR}/cmake-build")
run("configuring the outside project" ${CMAKE_COMMAND} -S "${OUTSIDE_DIR}" -B "${build}" -G "${GENERATOR}"
  "-DCMAKE_PREFIX_PATH=${prefix}" "-DCMAKE_CXX_COMPILER=${CXX}" -DCMAKE_BUILD_TYPE=Release
  "-DCMAKE_CXX_FLAGS=${EXTRA_FLAGS}")
run("building the outside project" ${CMAKE_COMMAND} --build "${build}")
foreach(program outside_static outside_package)
  run("${program}" ${headless} "${build}/${program}")
  expect_output("${program}" "${expected}")
endforeach()
foreach(program dialog_static dialog_package)
  run("${program}" ${headless} "${build}/${program}")
  expect_output("${program}" "options dialog: Options\n")
endforeach()
run("outside_qtface" ${headless} "${build}/outside_qtface")
expect_output("outside_qtface" "clicked: 1\nsaved: yes\nrefused: with its name\n")
run("outside_widgets" ${headless} "${build}/outside_widgets")
expect_output("outside_widgets"
  "Corvane 1.0.0\nthe area follows the window\nthe cell paints: yes\noptions dialog: Options\n")

# The examples, each its own project against the installed tree: they end
# when their window closes (here by themselves after five samples), save
# the settings file, and say nothing on the way out.
file(MAKE_DIRECTORY "${WORK_DIR}/runtime")
file(CHMOD "${WORK_DIR}/runtime" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
foreach(example host:CorvaneHost qt-widget:CorvaneQtHost)
  string(REPLACE ":" ";" example "${example}")
  list(GET example 0 dir)
  list(GET example 1 program)
  set(example_build "${WORK_DIR}/example-${dir}")
  run("configuring examples/${dir}" ${CMAKE_COMMAND} -S "${EXAMPLES_DIR}/${dir}" -B "${example_build}"
    -G "${GENERATOR}" "-DCMAKE_PREFIX_PATH=${prefix}" "-DCMAKE_CXX_COMPILER=${CXX}" -DCMAKE_BUILD_TYPE=Release
    "-DCMAKE_CXX_FLAGS=${EXTRA_FLAGS}")
  run("building examples/${dir}" ${CMAKE_COMMAND} --build "${example_build}")
  run("${program}" ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen "XDG_RUNTIME_DIR=${WORK_DIR}/runtime"
    "${example_build}/${program}" 5)
  # The offscreen platform's own remark about window sizes is no warning
  # of the program's.
  string(REPLACE "This plugin does not support propagateSizeHints()\n" "" said "${run_error}")
  if(NOT run_output STREQUAL "" OR NOT said STREQUAL "")
    message(FATAL_ERROR "${program} printed\n${run_output}${run_error}")
  endif()
  file(READ "${example_build}/${program}.ini" saved)
  if(NOT saved MATCHES "\\[Area1\\]\r?\nItems=0\\.1" OR NOT saved MATCHES "Options1=" OR NOT saved MATCHES "Colors=")
    message(FATAL_ERROR "${program} saved\n${saved}")
  endif()
endforeach()

# The program built with run-time packages, on its own against the tree.
run("configuring examples/runtime-host" ${CMAKE_COMMAND} -S "${EXAMPLES_DIR}/runtime-host"
  -B "${WORK_DIR}/example-runtime-host" -G "${GENERATOR}" "-DCMAKE_PREFIX_PATH=${prefix}"
  "-DCMAKE_CXX_COMPILER=${CXX}" -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS=${EXTRA_FLAGS}")
run("building examples/runtime-host" ${CMAKE_COMMAND} --build "${WORK_DIR}/example-runtime-host")
run("runtime_host" ${headless} "${WORK_DIR}/example-runtime-host/runtime_host")
string(FIND "${run_output}" "package: TCorvane 1.0\ncaption: Right click to add a row\n" at)
if(NOT at EQUAL 0)
  message(FATAL_ERROR "runtime_host printed\n${run_output}")
endif()

# The Designer plugin loads from the installed tree, with the path the
# README gives to Designer.
run("the installed plugin" ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
  "QT_PLUGIN_PATH=${libdir}/qt6/plugins" "${PLUGIN_PROBE}" "${libdir}/qt6/plugins/designer/libCorvaneDesignerPlugin.so")

# pkg-config.
run("pkg-config" ${CMAKE_COMMAND} -E env "PKG_CONFIG_PATH=${libdir}/pkgconfig" pkg-config --cflags --libs "corvane >= 1.0")
string(STRIP "${run_output}" flags)
separate_arguments(flags UNIX_COMMAND "${EXTRA_FLAGS} ${flags}")
run("compiling with pkg-config" "${CXX}" -std=c++20 -fPIC "${OUTSIDE_DIR}/main.cpp" -o "${WORK_DIR}/outside_pkgconfig"
  ${flags} "-Wl,-rpath,${libdir}")
run("outside_pkgconfig" ${headless} "${WORK_DIR}/outside_pkgconfig")
expect_output("outside_pkgconfig" "${expected}")

file(REMOVE_RECURSE "${WORK_DIR}")
