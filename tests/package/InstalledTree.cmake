# Installs the build tree into a fresh prefix and builds a small outside
# project against it, through find_package(Corvane) and through pkg-config,
# and the examples on their own. Run with -P and BUILD_DIR, WORK_DIR,
# OUTSIDE_DIR, EXAMPLES_DIR, GENERATOR, CXX, PLUGIN_PROBE and EXTRA_FLAGS,
# the flags the tree was built with that its users need too (the
# sanitizers). With -DFROM=deb the tree comes from the Debian packages in
# DEBS_DIR, as `make package` makes them of the build, each unpacked into
# one private root; they are checked to be split as Debian splits a
# library and to hold the whole installed tree between them.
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
# Every file of the installed tree, relative to the prefix.
function(tree_files var root)
  file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${root}" "${root}/*")
  list(SORT files)
  set(${var} ${files} PARENT_SCOPE)
endfunction()

if(FROM STREQUAL "deb")
  # The packages as `make package` builds them (DEBS_DIR), each unpacked as
  # dpkg would, into a root of their own.
  # Every package the build declares.
  include("${BUILD_DIR}/CPackConfig.cmake")
  set(packages "")
  foreach(component IN LISTS CPACK_COMPONENTS_ALL)
    string(TOUPPER "${component}" c)
    list(APPEND packages "${CPACK_DEBIAN_${c}_PACKAGE_NAME}")
  endforeach()
  foreach(package libcorvane1 libcorvane-dev corvane-tools corvane-sysmon corvane-fleet)
    if(NOT package IN_LIST packages)
      message(FATAL_ERROR "the build declares no package ${package}: ${packages}")
    endif()
  endforeach()
  set(root "${WORK_DIR}/root")
  file(MAKE_DIRECTORY "${root}")
  set(packaged "")
  foreach(package IN LISTS packages)
    file(GLOB deb "${DEBS_DIR}/${package}_*.deb")
    list(LENGTH deb n)
    if(NOT n EQUAL 1)
      message(FATAL_ERROR "expected one ${package} package in ${DEBS_DIR}, found: ${deb}")
    endif()
    set(deb_${package} "${deb}")
    run("dpkg-deb --field ${package}" dpkg-deb --field "${deb}" Package Version Section Depends Description)
    set(fields_${package} "${run_output}")
    foreach(field "Package: ${package}\n" "Version: 1.0.0\n")
      string(FIND "${run_output}" "${field}" at)
      if(at EQUAL -1)
        message(FATAL_ERROR "the control fields of ${package} lack \"${field}\":\n${run_output}")
      endif()
    endforeach()
    # The synopsis is said once: the long description does not start with it.
    if(NOT run_output MATCHES "Description: ([^\n]+)\n ([^\n]+)\n")
      message(FATAL_ERROR "${package} has no long description:\n${run_output}")
    endif()
    set(synopsis "${CMAKE_MATCH_1}")
    string(STRIP "${CMAKE_MATCH_2}" first)
    string(FIND "${first}" "${synopsis}" at)
    if(at EQUAL 0 OR synopsis MATCHES "^Corvane built using CMake")
      message(FATAL_ERROR "the description of ${package} repeats its synopsis:\n${run_output}")
    endif()
    foreach(other IN LISTS packages)
      if(DEFINED synopsis_${other} AND synopsis_${other} STREQUAL synopsis)
        message(FATAL_ERROR "${package} and ${other} have the same synopsis \"${synopsis}\"")
      endif()
    endforeach()
    set(synopsis_${package} "${synopsis}")
    # Everything under /usr, and no file in two packages.
    run("dpkg-deb --contents ${package}" dpkg-deb --contents "${deb}")
    string(REGEX MATCHALL "\\./[^\n]*[^/\n]\n" entries "${run_output}")
    foreach(entry IN LISTS entries)
      string(REGEX REPLACE "^\\./usr/([^\n]*[^/ ])( -> [^\n]*)?\n$" "\\1" file "${entry}")
      if(file STREQUAL entry)
        message(FATAL_ERROR "${package} installs ${entry} outside /usr")
      endif()
      if(file IN_LIST packaged)
        message(FATAL_ERROR "${file} is in ${package} and in another package")
      endif()
      list(APPEND packaged "${file}")
      list(APPEND files_${package} "${file}")
    endforeach()
    run("dpkg-deb --extract ${package}" dpkg-deb --extract "${deb}" "${root}")
  endforeach()

  # Split as Debian splits a library: the run-time package holds the
  # versioned libraries, their translations and its documentation alone;
  # the others need it at exactly this version.
  foreach(file IN LISTS files_libcorvane1)
    string(REGEX REPLACE " -> .*" "" file "${file}")
    if(NOT file MATCHES "^lib/[a-z0-9_]+-linux-gnu/lib[A-Za-z0-9]+\\.so\\.1(\\.0\\.0)?$"
       AND NOT file MATCHES "^share/corvane/translations/corvane_[a-zA-Z_]+\\.qm$"
       AND NOT file MATCHES "^share/doc/libcorvane1/(copyright|changelog\\.gz)$"
       AND NOT file STREQUAL "share/lintian/overrides/libcorvane1")
      message(FATAL_ERROR "libcorvane1 holds ${file}, which is not a run-time library")
    endif()
  endforeach()
  foreach(package libcorvane-dev corvane-tools corvane-sysmon corvane-fleet)
    string(FIND "${fields_${package}}" "Depends: libcorvane1 (= 1.0.0)" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "${package} does not depend on libcorvane1 (= 1.0.0):\n${fields_${package}}")
    endif()
  endforeach()
  foreach(qt libqt6widgets6 libqt6gui6 libqt6core6)
    string(FIND "${fields_libcorvane1}" "${qt}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "libcorvane1 does not depend on ${qt}:\n${fields_libcorvane1}")
    endif()
  endforeach()
  foreach(expected
      "libcorvane1:lib/[a-z0-9_]+-linux-gnu/libvcl40\\.so\\.1"
      "libcorvane1:lib/[a-z0-9_]+-linux-gnu/libCorvaneWidgets\\.so\\.1"
      "libcorvane-dev:lib/[a-z0-9_]+-linux-gnu/libvcl40\\.so -> "
      "libcorvane-dev:include/corvane/qt/CorvaneWidget\\.h"
      "libcorvane-dev:/qt6/plugins/designer/libCorvaneDesignerPlugin\\.so"
      "libcorvane-dev:share/qt6/doc/corvane\\.qch"
      "corvane-tools:bin/corvane-vclpkg"
      "corvane-tools:share/man/man1/corvane-vclpkg\\.1\\.gz"
      "corvane-sysmon:bin/CorvaneSysmon"
      "corvane-sysmon:share/applications/org\\.corvane\\.CorvaneSysmon\\.desktop"
      "corvane-sysmon:share/metainfo/org\\.corvane\\.CorvaneSysmon\\.metainfo\\.xml"
      "corvane-sysmon:share/icons/hicolor/scalable/apps/org\\.corvane\\.CorvaneSysmon\\.svg"
      "corvane-sysmon:share/man/man1/CorvaneSysmon\\.1\\.gz"
      "corvane-fleet:bin/CorvaneFleet"
      "corvane-fleet:share/applications/org\\.corvane\\.CorvaneFleet\\.desktop"
      "corvane-fleet:share/metainfo/org\\.corvane\\.CorvaneFleet\\.metainfo\\.xml"
      "corvane-fleet:share/icons/hicolor/scalable/apps/org\\.corvane\\.CorvaneFleet\\.svg"
      "corvane-fleet:share/man/man1/CorvaneFleet\\.1\\.gz")
    string(REGEX REPLACE ":.*" "" package "${expected}")
    string(REGEX REPLACE "^[^:]*:" "" pattern "${expected}")
    set(found FALSE)
    foreach(entry IN LISTS files_${package})
      if(entry MATCHES "${pattern}")
        set(found TRUE)
      endif()
    endforeach()
    if(NOT found)
      message(FATAL_ERROR "${package} lacks ${pattern}:\n${files_${package}}")
    endif()
  endforeach()
  foreach(package IN LISTS packages)
    foreach(file copyright changelog.gz)
      if(NOT "share/doc/${package}/${file}" IN_LIST files_${package})
        message(FATAL_ERROR "${package} has no /usr/share/doc/${package}/${file}")
      endif()
    endforeach()
  endforeach()

  # The packages hold the whole installed tree: nothing the build installs
  # is left out of them.
  run("cmake --install" ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${WORK_DIR}/whole")
  tree_files(whole "${WORK_DIR}/whole")
  list(TRANSFORM packaged REPLACE " -> .*" "")
  list(SORT packaged)
  if(NOT whole STREQUAL packaged)
    set(missing ${whole})
    list(REMOVE_ITEM missing ${packaged})
    set(extra ${packaged})
    list(REMOVE_ITEM extra ${whole})
    message(FATAL_ERROR "the packages lack what the build installs: ${missing}\n"
      "and hold what it does not install: ${extra}")
  endif()
  set(prefix "${root}/usr")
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
set(config_dir_abs "${prefix}/${config_dir}")
get_filename_component(libdir "${config_dir}/../.." ABSOLUTE BASE_DIR "${prefix}")
foreach(file
    include/corvane/vcl/Classes.h include/corvane/vcl/Packages.h include/corvane/components/untCorvane.h
    include/corvane/qt/CorvaneWidget.h include/corvane/qt/CorvaneData.h include/corvane/CorvaneVersion.h
    share/corvane/translations/corvane_de.qm
    share/doc/libcorvane-dev/README.md share/doc/libcorvane-dev/CHANGELOG.md share/doc/libcorvane1/copyright
    share/qt6/doc/corvane.qch bin/corvane-vclpkg bin/CorvaneSysmon
    share/applications/org.corvane.CorvaneSysmon.desktop
    ${config_dir}/CorvaneConfigVersion.cmake ${config_dir}/CorvaneTargets.cmake ${config_dir}/CorvaneToolsTargets.cmake
    ${config_dir}/VclResources.cmake ${config_dir}/EmbedResource.cmake)
  if(NOT EXISTS "${prefix}/${file}")
    message(FATAL_ERROR "${file} is not installed")
  endif()
endforeach()
foreach(file libvcl40.so libvcl40.so.1 libuntCorvane.a libCorvanePkg.so libCorvanePkg.so.1 libCorvaneWidgets.so
    libCorvaneWidgets.so.1
    pkgconfig/corvane.pc pkgconfig/corvane-widgets.pc qt6/plugins/designer/libCorvaneDesignerPlugin.so)
  if(NOT EXISTS "${libdir}/${file}")
    message(FATAL_ERROR "${libdir}/${file} is not installed")
  endif()
endforeach()
# The design tool's name says whose it is.
if(EXISTS "${prefix}/bin/vclpkg")
  message(FATAL_ERROR "bin/vclpkg is installed; the design tool is bin/corvane-vclpkg")
endif()
# Each library's SONAME carries its major version.
foreach(lib vcl40 CorvanePkg CorvaneWidgets)
  run("readelf" readelf -d "${libdir}/lib${lib}.so")
  if(NOT run_output MATCHES "SONAME\\) +Library soname: \\[lib${lib}\\.so\\.1\\]")
    message(FATAL_ERROR "lib${lib}.so has no versioned SONAME:\n${run_output}")
  endif()
endforeach()

set(expected "item 7 Load: value 3, average 2\n")
set(headless ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen)

# The installed design tool finds its libraries and reads the installed package.
run("installed vclpkg" ${headless} "${prefix}/bin/corvane-vclpkg" install "${libdir}/libCorvanePkg.so")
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

# The system monitor, on its own against the tree, and as installed: both
# start and tell how to use them.
run("configuring examples/sysmon" ${CMAKE_COMMAND} -S "${EXAMPLES_DIR}/sysmon" -B "${WORK_DIR}/example-sysmon"
  -G "${GENERATOR}" "-DCMAKE_PREFIX_PATH=${prefix}" "-DCMAKE_CXX_COMPILER=${CXX}" -DCMAKE_BUILD_TYPE=Release
  "-DCMAKE_CXX_FLAGS=${EXTRA_FLAGS}")
run("building examples/sysmon" ${CMAKE_COMMAND} --build "${WORK_DIR}/example-sysmon")
foreach(sysmon "${WORK_DIR}/example-sysmon/CorvaneSysmon" "${prefix}/bin/CorvaneSysmon")
  run("${sysmon} --help" ${headless} "${sysmon}" --help)
  string(FIND "${run_output}" "Usage: CorvaneSysmon [--interval SECONDS] [--proc DIR]\n" at)
  if(NOT at EQUAL 0)
    message(FATAL_ERROR "${sysmon} --help printed\n${run_output}")
  endif()
endforeach()

# find_package(Corvane COMPONENTS ...) finds the components the tree has
# and refuses, with a message, one it does not know.
function(find_components name components expect_result expect_message)
  set(dir "${WORK_DIR}/components-${name}")
  file(WRITE "${dir}/CMakeLists.txt" "cmake_minimum_required(VERSION 3.25)
project(FindComponents LANGUAGES CXX)
find_package(Corvane 1.0 CONFIG REQUIRED COMPONENTS ${components})
foreach(target Widgets untCorvane CorvanePkg vcl40 vclpkg)
  if(TARGET Corvane::\${target})
    message(STATUS \"target Corvane::\${target}\")
  endif()
endforeach()
")
  execute_process(COMMAND ${CMAKE_COMMAND} -S "${dir}" -B "${dir}/build" -G "${GENERATOR}"
    "-DCMAKE_PREFIX_PATH=${prefix}" "-DCMAKE_CXX_COMPILER=${CXX}"
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if((expect_result STREQUAL "found") AND NOT rc EQUAL 0)
    message(FATAL_ERROR "find_package(Corvane COMPONENTS ${components}) failed:\n${out}\n${err}")
  endif()
  if((expect_result STREQUAL "refused") AND rc EQUAL 0)
    message(FATAL_ERROR "find_package(Corvane COMPONENTS ${components}) did not refuse:\n${out}")
  endif()
  string(REGEX REPLACE "[ \n]+" " " said "${out}${err}")
  string(FIND "${said}" "${expect_message}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "find_package(Corvane COMPONENTS ${components}) did not say \"${expect_message}\":\n${out}\n${err}")
  endif()
endfunction()
find_components(widgets "Widgets" found "target Corvane::Widgets")
find_components(all "Widgets untCorvane CorvanePkg vcl40 vclpkg" found "target Corvane::vclpkg")
find_components(unknown "Widgets Wigdets" refused
  "Corvane has no component \"Wigdets\"; its components are Widgets, untCorvane, CorvanePkg, vcl40, vclpkg")
# Without the tools' package the design tool is missing, and said to be.
file(RENAME "${config_dir_abs}/CorvaneToolsTargets.cmake" "${WORK_DIR}/CorvaneToolsTargets.cmake")
find_components(no-tools "vclpkg" refused "component vclpkg, the design tool, is not installed")
find_components(no-tools-widgets "Widgets" found "target Corvane::Widgets")
file(RENAME "${WORK_DIR}/CorvaneToolsTargets.cmake" "${config_dir_abs}/CorvaneToolsTargets.cmake")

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

# pkg-config. The files name the prefix they were installed for: /usr for
# the packages, which are unpacked elsewhere here, so copies of them name
# that place instead (pkg-config's --define-variable would move Qt's too).
set(pc_dir "${libdir}/pkgconfig")
if(FROM STREQUAL "deb")
  set(pc_dir "${WORK_DIR}/pkgconfig")
  foreach(pc corvane corvane-widgets)
    file(READ "${libdir}/pkgconfig/${pc}.pc" pc_text)
    if(NOT pc_text MATCHES "^prefix=/usr\n")
      message(FATAL_ERROR "${pc}.pc in the package does not name the prefix /usr:\n${pc_text}")
    endif()
    string(REGEX REPLACE "^prefix=/usr\n" "prefix=${prefix}\n" pc_text "${pc_text}")
    file(WRITE "${pc_dir}/${pc}.pc" "${pc_text}")
  endforeach()
endif()
set(pkg_config ${CMAKE_COMMAND} -E env "PKG_CONFIG_PATH=${pc_dir}" pkg-config)
# Plain paths: the include folder as it is, with no detour through the
# library folder.
foreach(pc corvane corvane-widgets)
  run("pkg-config ${pc}" ${pkg_config} --cflags-only-I ${pc})
  separate_arguments(includes UNIX_COMMAND "${run_output}")
  list(GET includes 0 first)
  if(NOT first STREQUAL "-I${prefix}/include/corvane")
    message(FATAL_ERROR "${pc}.pc gives the include path ${first}, not -I${prefix}/include/corvane")
  endif()
  run("pkg-config ${pc}" ${pkg_config} --libs-only-L ${pc})
  if(NOT run_output MATCHES "^-L${libdir} ")
    message(FATAL_ERROR "${pc}.pc gives the library path ${run_output}, not -L${libdir}")
  endif()
endforeach()
run("pkg-config" ${pkg_config} --cflags --libs "corvane >= 1.0")
string(STRIP "${run_output}" flags)
separate_arguments(flags UNIX_COMMAND "${EXTRA_FLAGS} ${flags}")
run("compiling with pkg-config" "${CXX}" -std=c++20 -fPIC "${OUTSIDE_DIR}/main.cpp" -o "${WORK_DIR}/outside_pkgconfig"
  ${flags} "-Wl,-rpath,${libdir}")
run("outside_pkgconfig" ${headless} "${WORK_DIR}/outside_pkgconfig")
expect_output("outside_pkgconfig" "${expected}")

file(REMOVE_RECURSE "${WORK_DIR}")
