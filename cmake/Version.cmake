# The version header, from the project's version: #include "CorvaneVersion.h"
# (installed as include/corvane/CorvaneVersion.h) gives CORVANE_VERSION_MAJOR,
# _MINOR, _PATCH and _STRING.
set(CORVANE_GENERATED_INCLUDE_DIR ${PROJECT_BINARY_DIR}/include)
configure_file(${PROJECT_SOURCE_DIR}/cmake/CorvaneVersion.h.in ${CORVANE_GENERATED_INCLUDE_DIR}/CorvaneVersion.h @ONLY)
