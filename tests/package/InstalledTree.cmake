# Installs the build tree into a fresh prefix and builds a small outside
# project against it, through find_package(Corvane) and through pkg-config.
# Run with -P and BUILD_DIR, WORK_DIR, OUTSIDE_DIR, GENERATOR, CXX, and
# EXTRA_FLAGS, the flags the tree was built with that its users need too
# (the sanitizers).
cmake_minimum_required(VERSION 3.25)

function(run what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${what} failed (${rc}):\n${out}\n${err}")
  endif()
  set(run_output "${out}" PARENT_SCOPE)
endfunction()

function(expect_output what expected)
  if(NOT run_output STREQUAL expected)
    message(FATAL_ERROR "${what} printed\n${run_output}\ninstead of\n${expected}")
  endif()
endfunction()

file(REMOVE_RECURSE "${WORK_DIR}")
set(prefix "${WORK_DIR}/prefix")
run("cmake --install" ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${prefix}")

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
    bin/vclpkg ${config_dir}/CorvaneConfigVersion.cmake ${config_dir}/CorvaneTargets.cmake)
  if(NOT EXISTS "${prefix}/${file}")
    message(FATAL_ERROR "${file} is not installed")
  endif()
endforeach()
foreach(file libvcl40.so libuntCorvane.a libCorvanePkg.so pkgconfig/corvane.pc)
  if(NOT EXISTS "${libdir}/${file}")
    message(FATAL_ERROR "${libdir}/${file} is not installed")
  endif()
endforeach()

set(expected "item 7 Load: value 3, average 2\n")
set(headless ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen)

# The installed design tool finds its libraries and reads the installed package.
run("installed vclpkg" ${headless} "${prefix}/bin/vclpkg" install "${libdir}/libCorvanePkg.so")
expect_output("installed vclpkg"
  "Installed CorvanePkg: TCorvane 1.0\nPage Samples:\n  TCorvane (bitmap 24 x 24)\n  TValueData (bitmap 24 x 24)\n")

# find_package(Corvane CONFIG REQUIRED), both ways of linking the components.
set(build "${WORK_DIR}/cmake-build")
run("configuring the outside project" ${CMAKE_COMMAND} -S "${OUTSIDE_DIR}" -B "${build}" -G "${GENERATOR}"
  "-DCMAKE_PREFIX_PATH=${prefix}" "-DCMAKE_CXX_COMPILER=${CXX}" -DCMAKE_BUILD_TYPE=Release
  "-DCMAKE_CXX_FLAGS=${EXTRA_FLAGS}")
run("building the outside project" ${CMAKE_COMMAND} --build "${build}")
foreach(program outside_static outside_package)
  run("${program}" ${headless} "${build}/${program}")
  expect_output("${program}" "${expected}")
endforeach()

# pkg-config.
run("pkg-config" ${CMAKE_COMMAND} -E env "PKG_CONFIG_PATH=${libdir}/pkgconfig" pkg-config --cflags --libs "corvane >= 1.0")
string(STRIP "${run_output}" flags)
separate_arguments(flags UNIX_COMMAND "${EXTRA_FLAGS} ${flags}")
run("compiling with pkg-config" "${CXX}" -std=c++20 -fPIC "${OUTSIDE_DIR}/main.cpp" -o "${WORK_DIR}/outside_pkgconfig"
  ${flags} "-Wl,-rpath,${libdir}")
run("outside_pkgconfig" ${headless} "${WORK_DIR}/outside_pkgconfig")
expect_output("outside_pkgconfig" "${expected}")

file(REMOVE_RECURSE "${WORK_DIR}")
