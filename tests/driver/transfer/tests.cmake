# The test VISA libraries: the VISA C functions over the simulator, complete and
# in two variants that lack an entry.
set(fake_visa_source "${CMAKE_CURRENT_LIST_DIR}/fake_visa/FakeVisaLibrary.cpp")
foreach(variant IN ITEMS full notrigger norm)
  add_library(hm_fake_visa_${variant} SHARED ${fake_visa_source})
  target_include_directories(hm_fake_visa_${variant} PRIVATE "${PROJECT_SOURCE_DIR}/src")
  set_target_properties(hm_fake_visa_${variant} PROPERTIES CXX_VISIBILITY_PRESET hidden)
  add_dependencies(test_${name} hm_fake_visa_${variant})
endforeach()
target_compile_definitions(hm_fake_visa_notrigger PRIVATE HM_FAKE_VISA_WITHOUT_TRIGGER)
target_compile_definitions(hm_fake_visa_norm PRIVATE HM_FAKE_VISA_WITHOUT_RM)
target_compile_definitions(test_${name} PRIVATE
  HM_FAKE_VISA_FULL="$<TARGET_FILE:hm_fake_visa_full>"
  HM_FAKE_VISA_NOTRIGGER="$<TARGET_FILE:hm_fake_visa_notrigger>"
  HM_FAKE_VISA_NORM="$<TARGET_FILE:hm_fake_visa_norm>")
target_link_libraries(test_${name} PRIVATE ${CMAKE_DL_LIBS})
# One variable per property: gtest_discover_tests splits a list value, which
# would take the time-out for the value of a property named "TZ=UTC".
gtest_discover_tests(test_${name}
  PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" ENVIRONMENT_MODIFICATION "TZ=set:UTC"
  TIMEOUT ${HM_TEST_TIMEOUT}
  DISCOVERY_TIMEOUT 60)
