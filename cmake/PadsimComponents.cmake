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

# padsim_add_tests(NAME name [LIBS ...] [TEST_PROPERTIES ...]): one GoogleTest
# executable of the folder's *_test.cpp files, with the shared test support
# (test_support/), run with the examples folder and the build's module folder
# known to it; each of its tests gets the properties given.
function(padsim_add_tests)
  if(WIN32)
    return()  # the tests run on Linux, against the Linux build
  endif()
  cmake_parse_arguments(T "" "NAME" "LIBS;TEST_PROPERTIES" ${ARGN})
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
  gtest_discover_tests(${T_NAME} WORKING_DIRECTORY ${CMAKE_BINARY_DIR} DISCOVERY_TIMEOUT 60
                       PROPERTIES ${T_TEST_PROPERTIES})
endfunction()

# padsim_add_module(name SOURCES ... [LIBS ...]): a vessel module built from
# the sources listed (its exports and its vessel object, so that nothing else
# placed in its folder, a test helper say, ships in it) and the static
# libraries of its logic. On Linux lib<name>.so in the module folder, its
# host calls left open and resolved against the engine that loads it; for
# Windows <name>.dll, standing alone but for the system's DLLs, its host
# calls imported from the simulator's program (padsim_link_host_imports).
# Only the entry points the host calls are exported (DLLCLBK).
function(padsim_add_module name)
  cmake_parse_arguments(M "" "" "SOURCES;LIBS" ${ARGN})
  if(NOT M_SOURCES)
    message(FATAL_ERROR "padsim_add_module(${name}): list the module's sources after SOURCES")
  endif()
  if(WIN32)
    # The objects apart, so that the host's import library can be made from
    # what they and the logic libraries ask of the host.
    add_library(${name}_objects OBJECT ${M_SOURCES})
    target_link_libraries(${name}_objects PRIVATE host_api config_text ${M_LIBS})
    target_include_directories(${name}_objects PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
    padsim_hidden_symbols(${name}_objects)
    add_library(${name} MODULE $<TARGET_OBJECTS:${name}_objects>)
    target_link_libraries(${name} PRIVATE ${M_LIBS} config_text)
    target_link_options(${name} PRIVATE -static)
    set_target_properties(${name} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${PADSIM_MODULE_DIR} PREFIX "")
    set_property(GLOBAL APPEND PROPERTY PADSIM_MODULE_TARGETS ${name})
  else()
    add_library(${name} MODULE ${M_SOURCES})
    target_link_libraries(${name} PRIVATE host_api config_text ${M_LIBS})
    target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
    set_target_properties(${name} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${PADSIM_MODULE_DIR} PREFIX "lib")
    padsim_hidden_symbols(${name})
  endif()
endfunction()

# padsim_add_module_logic(name SOURCES ... [LIBS ...] [INCLUDE dir]): the
# static library of a module's logic, the part its module, its tests and the
# tools share. Its users include its headers from dir (the module's folder
# unless given).
function(padsim_add_module_logic name)
  cmake_parse_arguments(L "" "INCLUDE" "SOURCES;LIBS" ${ARGN})
  if(NOT L_INCLUDE)
    set(L_INCLUDE ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  add_library(${name} STATIC ${L_SOURCES})
  target_include_directories(${name} PUBLIC ${L_INCLUDE} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC host_api config_text ${L_LIBS})
  padsim_hidden_symbols(${name})
endfunction()

function(padsim_hidden_symbols target)
  set_target_properties(${target} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
endfunction()

# Called once at the end of the top-level list of a Windows build. A DLL
# cannot leave calls open, so each module links an import library of the
# host's functions, made from the host symbols that the modules' objects and
# every static library of the build ask for (cmake/HostImports.cmake). The
# simulator's program exports them by the names this compiler gives them.
function(padsim_link_host_imports)
  get_property(modules GLOBAL PROPERTY PADSIM_MODULE_TARGETS)
  set(inputs)
  foreach(m ${modules})
    list(APPEND inputs $<TARGET_OBJECTS:${m}_objects>)
  endforeach()
  foreach(lib multistage_logic multistage_flight spacecraft_logic TalvaneArms_logic config_text)
    if(TARGET ${lib})
      list(APPEND inputs $<TARGET_FILE:${lib}>)
    endif()
  endforeach()
  set(list ${CMAKE_BINARY_DIR}/host/import-inputs.txt)
  set(def ${CMAKE_BINARY_DIR}/host/orbiter.def)
  set(implib ${CMAKE_BINARY_DIR}/host/liborbiter.a)
  file(GENERATE OUTPUT ${list} CONTENT "$<JOIN:${inputs},\n>\n")
  add_custom_command(OUTPUT ${def} ${implib}
    COMMAND ${CMAKE_COMMAND} -DNM=${CMAKE_NM} -DCXXFILT=${PADSIM_CXXFILT} -DDLLTOOL=${CMAKE_DLLTOOL}
            -DINPUTS=${list} -DDEF=${def} -DIMPLIB=${implib} -P ${PROJECT_SOURCE_DIR}/cmake/HostImports.cmake
    DEPENDS ${inputs} ${list} ${PROJECT_SOURCE_DIR}/cmake/HostImports.cmake
    COMMENT "Import library of the host functions the modules call")
  add_custom_target(host_imports DEPENDS ${implib})
  # orbiter.exe, a host of stubs that loads the DLLs (windows/fixtures).
  set(stub ${CMAKE_BINARY_DIR}/host/OrbiterStub.cpp)
  add_custom_command(OUTPUT ${stub}
    COMMAND ${CMAKE_COMMAND} -DDEF=${def} -DOUTPUT=${stub} -P ${PROJECT_SOURCE_DIR}/cmake/HostStub.cmake
    DEPENDS ${def} ${PROJECT_SOURCE_DIR}/cmake/HostStub.cmake
    COMMENT "Stubs of the host functions the modules call")
  add_executable(orbiter ${stub} ${PROJECT_SOURCE_DIR}/windows/fixtures/ModuleLoadProbe.cpp)
  target_link_options(orbiter PRIVATE -static)
  set_target_properties(orbiter PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PADSIM_MODULE_DIR})
  # Through host_api, so that it follows every library that calls the host
  # on the link line.
  target_link_libraries(host_api INTERFACE ${implib})
  foreach(m ${modules})
    add_dependencies(${m} host_imports)
  endforeach()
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
