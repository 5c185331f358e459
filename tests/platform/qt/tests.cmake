# gtest_discover_tests (CMake 3.25) splits a list value into separate
# arguments, so each variable goes in a property of its own.
gtest_discover_tests(test_${name}
  PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" ENVIRONMENT_MODIFICATION "TZ=set:UTC"
  TIMEOUT ${HM_TEST_TIMEOUT}
  DISCOVERY_TIMEOUT 60)
# The second-start test runs the program itself.
add_dependencies(test_${name} handheld_meter)
target_compile_definitions(test_${name} PRIVATE HM_PROGRAM="$<TARGET_FILE:handheld_meter>")
