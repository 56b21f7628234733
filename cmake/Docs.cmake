# The API reference of the public headers (Doxygen): HTML in docs/api/html
# of the build folder, and corvane.qch, the same for Qt Assistant and Qt
# Creator, which libcorvane-dev installs into Qt's documentation folder.
# `make docs` writes both; the build writes corvane.qch whenever a header
# changed. Any Doxygen warning fails either.
find_package(Doxygen)
# qhelpgenerator is one of Qt's own tools, not on the PATH (Debian:
# qt6-documentation-tools).
find_program(CORVANE_QHELPGENERATOR qhelpgenerator
  HINTS ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_LIBEXECS} /usr/lib/qt6/libexec NO_DEFAULT_PATH)
set(CORVANE_QCH "")
if(DOXYGEN_FOUND)
  # The Qt face: every header in qt/ (the Designer plugin in qt/designer is
  # no part of it).
  file(GLOB CORVANE_QT_HEADERS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/qt/*.h)
  set(corvane_doc_inputs
    ${PROJECT_SOURCE_DIR}/docs/API.md
    ${CORVANE_QT_HEADERS}
    ${CORVANE_COMPONENT_PUBLIC_HEADERS}
    ${CORVANE_GENERATED_INCLUDE_DIR}/CorvaneVersion.h
    ${VCL_PUBLIC_HEADERS})

  set(DOXYGEN_PROJECT_NAME Corvane)
  set(DOXYGEN_PROJECT_NUMBER ${PROJECT_VERSION})
  set(DOXYGEN_PROJECT_BRIEF "${PROJECT_DESCRIPTION}")
  set(DOXYGEN_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/docs/api)
  set(DOXYGEN_GENERATE_HTML YES)
  set(DOXYGEN_GENERATE_LATEX NO)
  set(DOXYGEN_EXTRACT_ALL YES)
  set(DOXYGEN_EXTRACT_STATIC YES)
  # A comment's first sentence is its member's line in the class's summary.
  set(DOXYGEN_JAVADOC_AUTOBRIEF YES)
  # A class's friends are how it is built, not how it is used.
  set(DOXYGEN_HIDE_FRIEND_COMPOUNDS YES)
  set(DOXYGEN_FULL_PATH_NAMES YES)
  set(DOXYGEN_STRIP_FROM_PATH ${PROJECT_SOURCE_DIR} ${CORVANE_GENERATED_INCLUDE_DIR})
  set(DOXYGEN_STRIP_FROM_INC_PATH ${PROJECT_SOURCE_DIR} ${CORVANE_GENERATED_INCLUDE_DIR})
  # The headers' own comments are the documentation: they are shown with
  # each header's source.
  set(DOXYGEN_VERBATIM_HEADERS YES)
  set(DOXYGEN_SOURCE_BROWSER YES)
  set(DOXYGEN_ENABLE_PREPROCESSING YES)
  set(DOXYGEN_MACRO_EXPANSION YES)
  # Doxygen reads Q_PROPERTY, signals and slots itself: they are the
  # Properties, Signals and Slots of each class, each with its comment.
  set(DOXYGEN_PREDEFINED "Q_OBJECT=" "Q_GADGET=" "Q_NAMESPACE=" "Q_ENUM(x)=" "Q_ENUM_NS(x)=" "Q_INVOKABLE="
    "Q_CLASSINFO(x,y)=" "Q_DECLARE_METATYPE(x)=")
  set(DOXYGEN_WARN_IF_UNDOCUMENTED NO)
  set(DOXYGEN_WARN_AS_ERROR FAIL_ON_WARNINGS)
  set(DOXYGEN_QUIET YES)
  # No diagrams, and no path to the dot tool either: Doxygen fails on a
  # configured path whose tool has gone (a build folder made while Graphviz
  # was installed).
  set(DOXYGEN_HAVE_DOT NO)
  set(DOXYGEN_DOT_PATH "")
  set(DOXYGEN_USE_MDFILE_AS_MAINPAGE ${PROJECT_SOURCE_DIR}/docs/API.md)
  if(CORVANE_QHELPGENERATOR)
    set(CORVANE_QCH ${DOXYGEN_OUTPUT_DIRECTORY}/corvane.qch)
    set(DOXYGEN_GENERATE_QHP YES)
    set(DOXYGEN_QCH_FILE ${CORVANE_QCH})
    # The namespace carries the version, as Qt's own modules' do, so that
    # Qt Creator keeps the reference of each installed version apart.
    string(REPLACE "." "" corvane_qhp_version "${PROJECT_VERSION}")
    set(DOXYGEN_QHP_NAMESPACE "org.corvane.corvane.${corvane_qhp_version}")
    set(DOXYGEN_QHP_VIRTUAL_FOLDER corvane)
    set(DOXYGEN_QHP_CUST_FILTER_NAME "Corvane ${PROJECT_VERSION}")
    set(DOXYGEN_QHP_CUST_FILTER_ATTRS "corvane ${PROJECT_VERSION}")
    set(DOXYGEN_QHP_SECT_FILTER_ATTRS "corvane ${PROJECT_VERSION}")
    set(DOXYGEN_QHG_LOCATION ${CORVANE_QHELPGENERATOR})
  else()
    message(STATUS "No qhelpgenerator (Debian: qt6-documentation-tools): no API reference for Qt Assistant")
  endif()
  doxygen_add_docs(docs ${corvane_doc_inputs}
    COMMENT "API reference in ${PROJECT_BINARY_DIR}/docs/api/html")
  # Doxygen makes only the last folder of its output path.
  file(MAKE_DIRECTORY ${DOXYGEN_OUTPUT_DIRECTORY})
  if(CORVANE_QCH)
    add_custom_command(OUTPUT ${CORVANE_QCH}
      COMMAND Doxygen::doxygen ${PROJECT_BINARY_DIR}/Doxyfile.docs
      DEPENDS ${corvane_doc_inputs} ${PROJECT_BINARY_DIR}/Doxyfile.docs
      WORKING_DIRECTORY ${PROJECT_BINARY_DIR}
      COMMENT "API reference for Qt Assistant in ${CORVANE_QCH}")
    add_custom_target(docs_qch ALL DEPENDS ${CORVANE_QCH})
    # Found by Qt Creator, which reads Qt's documentation folder, and by
    # `assistant -register`.
    install(FILES ${CORVANE_QCH} DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/qt6/doc COMPONENT dev)
  endif()

  if(BUILD_TESTING)
    # The suite keeps the reference free of warnings. It writes a copy of
    # its own, so that the packages made meanwhile read the build's whole.
    set(corvane_test_api ${PROJECT_BINARY_DIR}/docs/test-api)
    set(corvane_test_qch "")
    if(CORVANE_QCH)
      set(corvane_test_qch ${corvane_test_api}/corvane.qch)
    endif()
    file(WRITE ${PROJECT_BINARY_DIR}/Doxyfile.test "@INCLUDE = ${PROJECT_BINARY_DIR}/Doxyfile.docs
OUTPUT_DIRECTORY = ${corvane_test_api}
QCH_FILE = ${corvane_test_qch}
")
    file(MAKE_DIRECTORY ${corvane_test_api})
    add_test(NAME docs.ApiReferenceWithoutWarnings
      COMMAND Doxygen::doxygen ${PROJECT_BINARY_DIR}/Doxyfile.test
      WORKING_DIRECTORY ${PROJECT_BINARY_DIR})
    set_tests_properties(docs.ApiReferenceWithoutWarnings PROPERTIES FIXTURES_SETUP corvane_api_reference)
    # Every public declaration has its comment: the same reference of one
    # face alone, where an undocumented member is a warning. The Qt face,
    # then the headers a VCL-style program includes (the components and the
    # vcl layer; the flat paths kept for existing programs only forward).
    function(corvane_add_documented_test name)
      string(REPLACE ";" " " listed "${ARGN}")
      set(out ${PROJECT_BINARY_DIR}/docs/${name})
      file(WRITE ${PROJECT_BINARY_DIR}/Doxyfile.${name} "@INCLUDE = ${PROJECT_BINARY_DIR}/Doxyfile.docs
INPUT = ${listed}
EXTRACT_ALL = NO
WARN_IF_UNDOCUMENTED = YES
WARN_NO_PARAMDOC = NO
GENERATE_HTML = NO
GENERATE_QHP = NO
GENERATE_XML = YES
SOURCE_BROWSER = NO
VERBATIM_HEADERS = NO
USE_MDFILE_AS_MAINPAGE =
OUTPUT_DIRECTORY = ${out}
")
      file(MAKE_DIRECTORY ${out})
      add_test(NAME docs.${name}
        COMMAND Doxygen::doxygen ${PROJECT_BINARY_DIR}/Doxyfile.${name}
        WORKING_DIRECTORY ${PROJECT_BINARY_DIR})
    endfunction()
    corvane_add_documented_test(QtFaceDocumented ${CORVANE_QT_HEADERS})
    corvane_add_documented_test(PublicApiDocumented ${CORVANE_COMPONENT_PUBLIC_HEADERS} ${VCL_PUBLIC_HEADERS})
    # What a Qt developer looks for on a class's page: its properties and
    # signals, each with its own comment, and no internal friends.
    add_test(NAME docs.QtFaceReference
      COMMAND ${CMAKE_COMMAND} -DHTML_DIR=${corvane_test_api}/html "-DHEADERS=${CORVANE_QT_HEADERS}"
        -DQCH=${corvane_test_qch} -P ${PROJECT_SOURCE_DIR}/tests/docs/QtFaceReference.cmake)
    set_tests_properties(docs.QtFaceReference PROPERTIES FIXTURES_REQUIRED corvane_api_reference)
  endif()
else()
  add_custom_target(docs
    COMMAND ${CMAKE_COMMAND} -E echo "make docs needs doxygen (scripts/install-deps.sh installs it)"
    COMMAND ${CMAKE_COMMAND} -E false)
endif()
