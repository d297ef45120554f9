# Conventions the components follow: the sources of the engine, the tools
# and the libraries are the *.cpp files of their folder (recursively) except
# *_test.cpp, which form the folder's test executable; a vessel module lists
# its sources.

function(padsim_sources out dir)
  file(GLOB_RECURSE all CONFIGURE_DEPENDS ${dir}/*.cpp)
  list(FILTER all EXCLUDE REGEX "_test\\.cpp$")
  set(${out} ${all} PARENT_SCOPE)
endfunction()

function(padsim_test_sources out dir)
  file(GLOB_RECURSE all CONFIGURE_DEPENDS ${dir}/*_test.cpp)
  set(${out} ${all} PARENT_SCOPE)
endfunction()

# padsim_add_tests(NAME name [LIBS ...]): one GoogleTest executable of the
# folder's *_test.cpp files, with the shared test support (test_support/),
# run with the examples folder and the build's module folder known to it.
function(padsim_add_tests)
  cmake_parse_arguments(T "" "NAME" "LIBS" ${ARGN})
  padsim_test_sources(tests ${CMAKE_CURRENT_SOURCE_DIR})
  if(NOT tests)
    return()
  endif()
  add_executable(${T_NAME} ${tests})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} padsim_test_support GTest::gtest GTest::gtest_main)
  target_compile_definitions(${T_NAME} PRIVATE
    PADSIM_EXAMPLES_DIR="${PADSIM_EXAMPLES_DIR}"
    PADSIM_MODULE_DIR="${PADSIM_MODULE_DIR}"
    PADSIM_BINARY_DIR="${CMAKE_BINARY_DIR}"
    PADSIM_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  # Tests load the module libraries at run time; padsim_link_runtime_dependencies
  # makes them build first once every module target exists.
  set_property(GLOBAL APPEND PROPERTY PADSIM_TEST_TARGETS ${T_NAME})
  gtest_discover_tests(${T_NAME} WORKING_DIRECTORY ${CMAKE_BINARY_DIR} DISCOVERY_TIMEOUT 60)
endfunction()

# padsim_add_module(name SOURCES ...): a vessel module, lib<name>.so in the
# module folder, built from the sources listed, so that nothing else placed
# in its folder (a test helper, say) ships in it. Its host calls are left
# open and resolved against the engine that loads it.
function(padsim_add_module name)
  cmake_parse_arguments(M "" "" "SOURCES" ${ARGN})
  if(NOT M_SOURCES)
    message(FATAL_ERROR "padsim_add_module(${name}): list the module's sources after SOURCES")
  endif()
  add_library(${name} MODULE ${M_SOURCES})
  target_link_libraries(${name} PRIVATE host_api config_text)
  set_target_properties(${name} PROPERTIES
    LIBRARY_OUTPUT_DIRECTORY ${PADSIM_MODULE_DIR}
    PREFIX "lib"
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
endfunction()

# Called once at the end of the top-level list: every test executable depends
# on every library that tests load at run time (modules, the sound stand-in),
# whatever order the folders were added in.
function(padsim_link_runtime_dependencies)
  get_property(tests GLOBAL PROPERTY PADSIM_TEST_TARGETS)
  foreach(t ${tests})
    foreach(m multistage spacecraft TalvaneArms OrbiterSound padsim)
      if(TARGET ${m} AND NOT t STREQUAL m)
        add_dependencies(${t} ${m})
      endif()
    endforeach()
  endforeach()
endfunction()
