# The script that writes a resource's source, next to this file both in the
# source tree and in an installed Corvane.
set_property(GLOBAL PROPERTY VCL_EMBED_RESOURCE_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/EmbedResource.cmake)

# vcl_add_resource(target TYPE NAME FILE): embeds FILE in target as the
# resource NAME of TYPE. vcl_module_resources(target TAG): gives target the
# start-up code that registers its resources under TAG.
function(vcl_add_resource target type name file)
  get_property(VCL_EMBED_RESOURCE_SCRIPT GLOBAL PROPERTY VCL_EMBED_RESOURCE_SCRIPT)
  get_filename_component(abs "${file}" ABSOLUTE)
  string(MAKE_C_IDENTIFIER "${type}_${name}" ident)
  set(out "${CMAKE_CURRENT_BINARY_DIR}/${target}_res_${ident}.cpp")
  add_custom_command(OUTPUT "${out}"
    COMMAND ${CMAKE_COMMAND} -DINPUT=${abs} -DOUTPUT=${out} -DTYPE=${type} -DNAME=${name}
            -P ${VCL_EMBED_RESOURCE_SCRIPT}
    DEPENDS "${abs}" ${VCL_EMBED_RESOURCE_SCRIPT}
    COMMENT "Embedding ${type} ${name}")
  target_sources(${target} PRIVATE "${out}")
endfunction()

# vcl_add_library_resource(target TYPE NAME FILE): embeds FILE in the static
# library target so that every program linking it carries the resource and
# registers it at start-up, with no resource code of its own.
function(vcl_add_library_resource target type name file)
  get_property(VCL_EMBED_RESOURCE_SCRIPT GLOBAL PROPERTY VCL_EMBED_RESOURCE_SCRIPT)
  get_filename_component(abs "${file}" ABSOLUTE)
  string(MAKE_C_IDENTIFIER "${type}_${name}" ident)
  string(MAKE_C_IDENTIFIER "${target}" libident)
  set(out "${CMAKE_CURRENT_BINARY_DIR}/${target}_libres_${ident}.cpp")
  add_custom_command(OUTPUT "${out}"
    COMMAND ${CMAKE_COMMAND} -DINPUT=${abs} -DOUTPUT=${out} -DTYPE=${type} -DNAME=${name} -DLIBRARY=${target}
            -P ${VCL_EMBED_RESOURCE_SCRIPT}
    DEPENDS "${abs}" ${VCL_EMBED_RESOURCE_SCRIPT}
    COMMENT "Embedding ${type} ${name} in ${target}")
  target_sources(${target} PRIVATE "${out}")
  # A static library's object is linked only when something needs it.
  target_link_options(${target} INTERFACE "LINKER:--undefined=vcl_library_resource_${libident}_${ident}")
endfunction()

function(vcl_module_resources target tag)
  set(out "${CMAKE_CURRENT_BINARY_DIR}/${target}_resources_module.cpp")
  file(GENERATE OUTPUT "${out}" CONTENT "// Generated; do not edit.
#include <cstdint>
#include \"vcl/streaming/Resources.h\"
// The linker defines these for the section of this module only.
extern \"C\" const std::uint8_t __start_vcl_resources[] __attribute__((weak, visibility(\"hidden\")));
extern \"C\" const std::uint8_t __stop_vcl_resources[] __attribute__((weak, visibility(\"hidden\")));
namespace {
struct RegisterResources {
    RegisterResources() {
        if (__start_vcl_resources) vcl::RegisterModuleResources(__start_vcl_resources, __stop_vcl_resources, \"${tag}\");
    }
    ~RegisterResources() {
        if (__start_vcl_resources) vcl::UnregisterModuleResources(__start_vcl_resources);
    }
} registerResources;
}  // namespace
")
  target_sources(${target} PRIVATE "${out}")
endfunction()
