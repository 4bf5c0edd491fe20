# Build helpers shared by every deliverable.
#
# Inside a wheel build (scikit-build-core sets SKBUILD) extension modules are
# installed at their package path. In a plain CMake build they are written to
# ${CMAKE_BINARY_DIR}/pkg/<package path>, next to symlinks of the pure-Python
# sources, so `PYTHONPATH=<build>/pkg` gives a complete importable package
# without touching the source tree.

set(TARNWICK_DEV_PACKAGE_DIR "${CMAKE_BINARY_DIR}/pkg")

# tarnwick_python_module(<target> PACKAGE <tarnwick/...> NAME <module> SOURCES ... LIBS ...
#                        [NO_STUB])
# In a plain CMake build the module's type stub is generated beside it
# (nanobind's stubgen, private names included since callers reach them);
# scripts/check-stubs compares the generated stubs with the committed ones
# under python/tarnwick, which are those the wheel ships.
function(tarnwick_python_module target)
  cmake_parse_arguments(ARG "NO_STUB" "PACKAGE;NAME" "SOURCES;LIBS" ${ARGN})
  nanobind_add_module(${target} NB_STATIC ${ARG_SOURCES})
  set_target_properties(${target} PROPERTIES OUTPUT_NAME ${ARG_NAME})
  target_link_libraries(${target} PRIVATE tarnwick_python ${ARG_LIBS})
  if(DEFINED SKBUILD)
    install(TARGETS ${target} LIBRARY DESTINATION ${ARG_PACKAGE})
    return()
  endif()
  set(dir "${TARNWICK_DEV_PACKAGE_DIR}/${ARG_PACKAGE}")
  set_target_properties(${target} PROPERTIES LIBRARY_OUTPUT_DIRECTORY "${dir}")
  if(NOT ARG_NO_STUB)
    string(REPLACE "/" "." package "${ARG_PACKAGE}")
    nanobind_add_stub(${target}_stub
      MODULE "${package}.${ARG_NAME}"
      OUTPUT "${dir}/${ARG_NAME}.pyi"
      PYTHON_PATH "${TARNWICK_DEV_PACKAGE_DIR}"
      DEPENDS ${target}
      INCLUDE_PRIVATE)
  endif()
endfunction()

# tarnwick_deliverable(<name> PACKAGE <tarnwick/...> MODULE <module> SOURCES ...
#                      BINDING <file> TESTS ...)
# One deliverable: its core library tarnwick_<name> (plain C++, headers in
# include/), its Python module tarnwick_<name>_python built from the one
# binding file, and its GoogleTest executable tarnwick_<name>_tests.
function(tarnwick_deliverable name)
  cmake_parse_arguments(ARG "" "PACKAGE;MODULE;BINDING" "SOURCES;TESTS" ${ARGN})
  add_library(tarnwick_${name} STATIC ${ARG_SOURCES})
  target_include_directories(tarnwick_${name} PUBLIC include)
  target_link_libraries(tarnwick_${name} PUBLIC tarnwick_core)
  tarnwick_python_module(tarnwick_${name}_python
    PACKAGE ${ARG_PACKAGE} NAME ${ARG_MODULE}
    SOURCES ${ARG_BINDING}
    LIBS tarnwick_${name})
  tarnwick_cpp_test(tarnwick_${name}_tests SOURCES ${ARG_TESTS} LIBS tarnwick_${name})
endfunction()

# tarnwick_cpp_test(<target> SOURCES ... LIBS ...)
function(tarnwick_cpp_test target)
  if(NOT TARNWICK_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60)
endfunction()

# tarnwick_embed_files(<target> HEADER <name.hpp> NAMESPACE <ns> FILES ...)
# Page scripts and report assets are kept as real files and compiled in as
# string constants: a generated header (see embed.cmake) that <target>
# includes by its bare name.
function(tarnwick_embed_files target)
  cmake_parse_arguments(ARG "" "HEADER;NAMESPACE" "FILES" ${ARGN})
  set(dir "${CMAKE_CURRENT_BINARY_DIR}/embedded")
  set(header "${dir}/${ARG_HEADER}")
  list(TRANSFORM ARG_FILES PREPEND "${CMAKE_CURRENT_SOURCE_DIR}/" OUTPUT_VARIABLE files)
  string(REPLACE ";" "|" file_list "${files}")
  add_custom_command(
    OUTPUT "${header}"
    COMMAND "${CMAKE_COMMAND}" "-DOUTPUT=${header}" "-DNAMESPACE=${ARG_NAMESPACE}"
            "-DFILES=${file_list}" -P "${PROJECT_SOURCE_DIR}/cmake/embed.cmake"
    DEPENDS ${files} "${PROJECT_SOURCE_DIR}/cmake/embed.cmake"
    COMMENT "Embedding ${ARG_HEADER}"
    VERBATIM)
  target_sources(${target} PRIVATE "${header}")
  target_include_directories(${target} PRIVATE "${dir}")
endfunction()

# Mirror python/tarnwick/**.py, the page scripts beside them and the py.typed
# marker into the dev package directory as symlinks (the stubs there are
# generated).
function(tarnwick_link_python_sources)
  if(DEFINED SKBUILD)
    return()
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    RELATIVE "${PROJECT_SOURCE_DIR}/python"
    "${PROJECT_SOURCE_DIR}/python/tarnwick/*.py" "${PROJECT_SOURCE_DIR}/python/tarnwick/*.js"
    "${PROJECT_SOURCE_DIR}/python/tarnwick/py.typed")
  foreach(rel IN LISTS sources)
    get_filename_component(dir "${TARNWICK_DEV_PACKAGE_DIR}/${rel}" DIRECTORY)
    file(MAKE_DIRECTORY "${dir}")
    file(CREATE_LINK "${PROJECT_SOURCE_DIR}/python/${rel}"
      "${TARNWICK_DEV_PACKAGE_DIR}/${rel}" SYMBOLIC)
  endforeach()
endfunction()
