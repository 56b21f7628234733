# How the project's own code is compiled: warnings (as errors under CI), the
# sanitizers, and QT_NO_KEYWORDS, so that Qt's lower-case slots, signals and
# emit never collide with VCL-style code. These are properties of the
# interface target corvane_build_options, which vcl40 hands on to everything
# built here that links it; programs built against an installed Corvane are
# left to their own choices.
add_library(corvane_build_options INTERFACE)
target_compile_definitions(corvane_build_options INTERFACE QT_NO_KEYWORDS)
target_compile_options(corvane_build_options INTERFACE -Wall -Wextra $<$<BOOL:${CORVANE_WERROR}>:-Werror>)
if(CORVANE_SANITIZE)
  target_compile_options(corvane_build_options INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_link_options(corvane_build_options INTERFACE -fsanitize=address,undefined)
endif()
if(CORVANE_TSAN)
  target_compile_options(corvane_build_options INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(corvane_build_options INTERFACE -fsanitize=thread)
endif()
