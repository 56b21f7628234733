# corvane_gzip(SOURCE OUTPUT): compresses SOURCE into OUTPUT at configure
# time as Debian compresses documentation and manual pages (gzip -9n: the
# same bytes for the same text, no name or time in the header), again
# whenever SOURCE changes.
find_program(CORVANE_GZIP gzip REQUIRED)
function(corvane_gzip source output)
  get_filename_component(dir "${output}" DIRECTORY)
  file(MAKE_DIRECTORY "${dir}")
  execute_process(COMMAND ${CORVANE_GZIP} -9nc ${source} OUTPUT_FILE ${output} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "gzip of ${source} failed")
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
endfunction()
