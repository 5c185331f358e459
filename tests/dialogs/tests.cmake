# The help tests read the shipped pages from the repository and from the folder
# Help beside the executable, where the build copies them.
target_compile_definitions(test_${name} PRIVATE
  HM_HELP_SOURCE_DIR="${PROJECT_SOURCE_DIR}/help"
  HM_HELP_INSTALL_DIR="$<TARGET_FILE_DIR:handheld_meter>/Help")
if(TARGET hm_help_pages)
  add_dependencies(test_${name} hm_help_pages)
endif()
gtest_discover_tests(test_${name}
  PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" ENVIRONMENT_MODIFICATION "TZ=set:UTC"
  TIMEOUT ${HM_TEST_TIMEOUT}
  DISCOVERY_TIMEOUT 60)
