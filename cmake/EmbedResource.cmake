# Turns one file into a C++ source that holds it as a resource record in
# the section "vcl_resources" (see vcl/streaming/Resources.h). Run with -P:
#   cmake -DINPUT=file -DOUTPUT=out.cpp -DTYPE=FORM -DNAME=TFORM1 -P EmbedResource.cmake
# With -DLIBRARY=name the record is one a static library carries (see
# vcl_add_library_resource in VclResources.cmake).
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" hexlen)
math(EXPR size "${hexlen} / 2")

function(u32_bytes value out)
  math(EXPR b0 "${value} & 255")
  math(EXPR b1 "(${value} >> 8) & 255")
  math(EXPR b2 "(${value} >> 16) & 255")
  math(EXPR b3 "(${value} >> 24) & 255")
  set(${out} "${b0},${b1},${b2},${b3}," PARENT_SCOPE)
endfunction()

function(text_bytes text out)
  string(HEX "${text}" th)
  string(REGEX REPLACE "(..)" "0x\\1," tb "${th}")
  set(${out} "${tb}" PARENT_SCOPE)
endfunction()

string(LENGTH "${TYPE}" typelen)
string(LENGTH "${NAME}" namelen)
u32_bytes(${typelen} typelenb)
u32_bytes(${namelen} namelenb)
u32_bytes(${size} sizeb)
text_bytes("${TYPE}" typeb)
text_bytes("${NAME}" nameb)
string(REGEX REPLACE "(..)" "0x\\1," datab "${hex}")
math(EXPR total "4 + 4 + ${typelen} + 4 + ${namelen} + 4 + ${size}")
math(EXPR pad "(8 - (${total} % 8)) % 8")
set(padb "")
foreach(i RANGE 1 ${pad})
  if(NOT pad EQUAL 0)
    string(APPEND padb "0,")
  endif()
endforeach()
string(MAKE_C_IDENTIFIER "${TYPE}_${NAME}" ident)
set(record "'V','R','S','C',${typelenb}${typeb}${namelenb}${nameb}${sizeb}\n${datab}\n${padb}")
if(NOT LIBRARY)
  file(WRITE "${OUTPUT}" "// Generated from ${INPUT}; do not edit.\n#include <cstdint>\n"
    "__attribute__((section(\"vcl_resources\"), used, aligned(8)))\n"
    "extern const std::uint8_t vcl_resource_${ident}[] = {\n${record}};\n")
else()
  # A resource of a static library: outside the section, registered by its
  # own start-up code, and pulled into every program by the anchor symbol
  # that the library's users are linked to require.
  string(MAKE_C_IDENTIFIER "${LIBRARY}" libident)
  file(WRITE "${OUTPUT}" "// Generated from ${INPUT}; do not edit.\n#include <cstdint>\n"
    "#include \"vcl/streaming/Resources.h\"\n"
    "extern \"C\" const char vcl_library_resource_${libident}_${ident} = 0;\n"
    "namespace {\n"
    "alignas(8) const std::uint8_t record[] = {\n${record}};\n"
    "struct RegisterRecord {\n"
    "    RegisterRecord() { vcl::RegisterModuleResources(record, record + sizeof record, \"${LIBRARY}\"); }\n"
    "    ~RegisterRecord() { vcl::UnregisterModuleResources(record); }\n"
    "} registerRecord;\n"
    "}  // namespace\n")
endif()
