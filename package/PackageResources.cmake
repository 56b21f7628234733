# Building component packages: the resources a package carries about itself
# (see vcl/packages/Packages.h for their layouts), written by the tool vclrc and
# embedded with vcl_add_resource.
include_guard(GLOBAL)

# vcl_package_resources(target
#     DESCRIPTION text KIND designonly|runonly|both
#     REQUIRES packages... CONTAINS units... UNITS units...
#     [VERSION a.b.c.d] [FILE_DESCRIPTION text])
# A contained unit may be written Name:main or Name:implicit. UNITS is the
# unit table in initialization order. Also gives the target the start-up code
# that registers its resources.
function(vcl_package_resources target)
  cmake_parse_arguments(PARSE_ARGV 1 P "" "DESCRIPTION;KIND;VERSION;FILE_DESCRIPTION" "REQUIRES;CONTAINS;UNITS")
  if(NOT P_KIND)
    set(P_KIND both)
  endif()
  set(dir "${CMAKE_CURRENT_BINARY_DIR}/${target}_resources")
  file(MAKE_DIRECTORY "${dir}")
  foreach(list REQUIRES CONTAINS UNITS)
    string(JOIN "," joined_${list} ${P_${list}})
    if(joined_${list} STREQUAL "")
      set(joined_${list} "-")
    endif()
  endforeach()

  add_custom_command(OUTPUT "${dir}/PACKAGEINFO"
    COMMAND vclrc packageinfo "${dir}/PACKAGEINFO" ${P_KIND} "${joined_REQUIRES}" "${joined_CONTAINS}" "${joined_UNITS}"
    DEPENDS vclrc
    COMMENT "Package information of ${target}" VERBATIM)
  vcl_add_resource(${target} RCDATA PACKAGEINFO "${dir}/PACKAGEINFO")

  add_custom_command(OUTPUT "${dir}/DESCRIPTION"
    COMMAND vclrc description "${P_DESCRIPTION}" "${dir}/DESCRIPTION"
    DEPENDS vclrc
    COMMENT "Description of ${target}" VERBATIM)
  vcl_add_resource(${target} RCDATA DESCRIPTION "${dir}/DESCRIPTION")

  if(P_VERSION)
    add_custom_command(OUTPUT "${dir}/VERSION"
      COMMAND vclrc version "${dir}/VERSION" ${P_VERSION} ${P_VERSION}
              "FileDescription=${P_FILE_DESCRIPTION}" "FileVersion=${P_VERSION}" "ProductVersion=${P_VERSION}"
              "InternalName=${target}" "OriginalFilename=lib${target}.so" "ProductName=${target}"
      DEPENDS vclrc
      COMMENT "Version record of ${target}" VERBATIM)
    vcl_add_resource(${target} VERSION 1 "${dir}/VERSION")
  endif()

  vcl_module_resources(${target} ${target})
endfunction()

# vcl_package_bitmap(target NAME art-file): a 24 x 24 palette bitmap from
# source art, one character a pixel.
function(vcl_package_bitmap target name art)
  get_filename_component(art "${art}" ABSOLUTE)
  set(out "${CMAKE_CURRENT_BINARY_DIR}/${target}_resources/${name}.dib")
  add_custom_command(OUTPUT "${out}"
    COMMAND vclrc bitmap "${art}" 24 24 "${out}"
    DEPENDS vclrc "${art}"
    COMMENT "Palette bitmap ${name}" VERBATIM)
  vcl_add_resource(${target} BITMAP ${name} "${out}")
endfunction()
