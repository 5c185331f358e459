# gtest_discover_tests (CMake 3.25) splits a list value into separate
# arguments, so each variable goes in a property of its own.
gtest_discover_tests(test_${name}
  PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" ENVIRONMENT_MODIFICATION "TZ=set:UTC"
  TIMEOUT ${HM_TEST_TIMEOUT}
  DISCOVERY_TIMEOUT 60)
