# One library per source folder: every .cpp below the folder goes in, so adding
# a file needs no edit here. Include paths start at the repository root
# ("engine/Time.h", "core/CommonDB.h").
function(airfight_library name dir)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  foreach(pattern IN LISTS ARG_EXCLUDE)
    list(FILTER srcs EXCLUDE REGEX "${pattern}")
  endforeach()
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# One test executable per mirrored folder (tests/<dir>), registered with CTest;
function(airfight_tests dir)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  string(REPLACE "/" "_" tname "${dir}")
  add_executable(tests_${tname} ${srcs})
  target_link_libraries(tests_${tname} PRIVATE ${ARG_DEPS} airfight_testcommon GTest::gtest GTest::gtest_main)
  # Test names start with the folder ("audio.AudioMixerTest.LoopWraps"), so `ctest -R audio` picks a folder.
  gtest_discover_tests(tests_${tname}
    TEST_PREFIX "${tname}."
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    PROPERTIES ENVIRONMENT "AIRFIGHT_SOURCE_DIR=${PROJECT_SOURCE_DIR}\\;AIRFIGHT_BIN_DIR=${CMAKE_BINARY_DIR}/bin"
    DISCOVERY_TIMEOUT 60)
endfunction()
