# zemri_test(NAME name LABEL unit|gpu|gui [NO_SANITIZER] SOURCES ... LIBS ...)
# Builds one GoogleTest executable and registers each of its tests with CTest under the label.
# gpu and gui tests run on lavapipe with private runtime and config folders. NO_SANITIZER is for
# tests that cannot run under a sanitizer (an address-space limit, a bound on the resident
# memory, which the sanitizer's shadow memory would take up): the executable is registered
# as one CTest test that also bears the label no_sanitizer, which the sanitizer run leaves out.
set(ZEMRI_TEST_TMP ${CMAKE_BINARY_DIR}/test-tmp)
file(MAKE_DIRECTORY ${ZEMRI_TEST_TMP}/runtime ${ZEMRI_TEST_TMP}/config)

function(zemri_test)
  cmake_parse_arguments(T "NO_SANITIZER" "NAME;LABEL;TIMEOUT" "SOURCES;LIBS" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock zemri_warnings)
  set(env
    "XDG_RUNTIME_DIR=${ZEMRI_TEST_TMP}/runtime"
    "XDG_CONFIG_HOME=${ZEMRI_TEST_TMP}/config"
    "ZEMRI_NONINTERACTIVE=1")
  if(T_LABEL STREQUAL "gpu" OR T_LABEL STREQUAL "gui")
    list(APPEND env "VK_ICD_FILENAMES=/usr/share/vulkan/icd.d/lvp_icd.x86_64.json")
    if(ZEMRI_SANITIZE)
      target_sources(${T_NAME} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/keep_driver_loaded.cpp)
    endif()
  endif()
  # The variables are put in front of each test's command by env: as a test property their list
  # would be split into separate properties on its way through the test discovery.
  set_target_properties(${T_NAME} PROPERTIES CROSSCOMPILING_EMULATOR "/usr/bin/env;${env}")
  if(T_NO_SANITIZER)
    # (the discovered tests' properties cannot hold a list of labels)
    add_test(NAME ${T_NAME} COMMAND ${T_NAME})
    set_tests_properties(${T_NAME} PROPERTIES LABELS "${T_LABEL};no_sanitizer" TIMEOUT ${T_TIMEOUT})
    return()
  endif()
  gtest_discover_tests(${T_NAME}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES LABELS ${T_LABEL} TIMEOUT ${T_TIMEOUT})
endfunction()
