# The title image is the application's, drawn beside the program entry.
target_sources(test_${name} PRIVATE ${PROJECT_SOURCE_DIR}/src/TitleImage.cpp)
target_include_directories(test_${name} PRIVATE ${PROJECT_SOURCE_DIR}/src)
# Renders the main window on a virtual X display and writes one PNG per page
# into build/screenshots.
set(hm_screenshot_dir "${CMAKE_BINARY_DIR}/screenshots")
file(MAKE_DIRECTORY "${hm_screenshot_dir}")
add_test(NAME screenshot.MainWindowPages
  COMMAND xvfb-run -a -s "-screen 0 1024x768x24" $<TARGET_FILE:test_${name}>
  WORKING_DIRECTORY "${hm_screenshot_dir}")
set_tests_properties(screenshot.MainWindowPages PROPERTIES
  ENVIRONMENT "QT_QPA_PLATFORM=xcb" ENVIRONMENT_MODIFICATION "TZ=set:UTC" TIMEOUT ${HM_TEST_TIMEOUT})
target_compile_definitions(test_${name} PRIVATE HM_HELP_SOURCE_DIR="${PROJECT_SOURCE_DIR}/help")
