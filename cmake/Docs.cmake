# `make docs`: the API reference of the public headers (Doxygen), in
# docs/api of the build folder; any Doxygen warning fails it.
find_package(Doxygen)
if(DOXYGEN_FOUND)
  set(DOXYGEN_PROJECT_NAME Corvane)
  set(DOXYGEN_PROJECT_NUMBER ${PROJECT_VERSION})
  set(DOXYGEN_PROJECT_BRIEF "${PROJECT_DESCRIPTION}")
  set(DOXYGEN_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/docs/api)
  set(DOXYGEN_GENERATE_HTML YES)
  set(DOXYGEN_GENERATE_LATEX NO)
  set(DOXYGEN_EXTRACT_ALL YES)
  set(DOXYGEN_EXTRACT_STATIC YES)
  set(DOXYGEN_FULL_PATH_NAMES YES)
  set(DOXYGEN_STRIP_FROM_PATH ${PROJECT_SOURCE_DIR} ${CORVANE_GENERATED_INCLUDE_DIR})
  set(DOXYGEN_STRIP_FROM_INC_PATH ${PROJECT_SOURCE_DIR} ${CORVANE_GENERATED_INCLUDE_DIR})
  # The headers' own comments are the documentation: they are shown with
  # each header's source.
  set(DOXYGEN_VERBATIM_HEADERS YES)
  set(DOXYGEN_SOURCE_BROWSER YES)
  set(DOXYGEN_ENABLE_PREPROCESSING YES)
  set(DOXYGEN_MACRO_EXPANSION YES)
  set(DOXYGEN_PREDEFINED "Q_OBJECT=" "Q_GADGET=" "Q_NAMESPACE=" "Q_ENUM(x)=" "Q_ENUM_NS(x)=" "Q_INVOKABLE="
    "Q_PROPERTY(x)=" "Q_CLASSINFO(x,y)=" "Q_DECLARE_METATYPE(x)=")
  set(DOXYGEN_WARN_IF_UNDOCUMENTED NO)
  set(DOXYGEN_WARN_AS_ERROR FAIL_ON_WARNINGS)
  set(DOXYGEN_QUIET YES)
  # No diagrams, and no path to the dot tool either: Doxygen fails on a
  # configured path whose tool has gone (a build folder made while Graphviz
  # was installed).
  set(DOXYGEN_HAVE_DOT NO)
  set(DOXYGEN_DOT_PATH "")
  set(DOXYGEN_USE_MDFILE_AS_MAINPAGE ${PROJECT_SOURCE_DIR}/docs/API.md)
  doxygen_add_docs(docs
    ${PROJECT_SOURCE_DIR}/docs/API.md
    ${PROJECT_SOURCE_DIR}/qt/CorvaneWidget.h
    ${PROJECT_SOURCE_DIR}/qt/CorvaneData.h
    ${PROJECT_SOURCE_DIR}/components/untCorvane.h
    ${CORVANE_GENERATED_INCLUDE_DIR}/CorvaneVersion.h
    ${VCL_HEADERS}
    COMMENT "API reference in ${PROJECT_BINARY_DIR}/docs/api/html")
  if(BUILD_TESTING)
    # The suite keeps the reference free of warnings. Doxygen makes only the
    # last folder of its output path.
    file(MAKE_DIRECTORY ${DOXYGEN_OUTPUT_DIRECTORY})
    add_test(NAME docs.ApiReferenceWithoutWarnings
      COMMAND Doxygen::doxygen ${PROJECT_BINARY_DIR}/Doxyfile.docs
      WORKING_DIRECTORY ${PROJECT_BINARY_DIR})
  endif()
else()
  add_custom_target(docs
    COMMAND ${CMAKE_COMMAND} -E echo "make docs needs doxygen (scripts/install-deps.sh installs it)"
    COMMAND ${CMAKE_COMMAND} -E false)
endif()
