# The folders of src/, bottom layer first, each with the folders its code may
# include. This table is the one place that says how the layers stand:
# src/CMakeLists.txt links each folder's library to exactly these libraries, and
# the include check (cmake/CheckIncludes.cmake, run by CTest) fails on any other
# #include "..." under src/ and on a README.md whose "May depend on" line names
# other folders. A folder's sources are found by glob; a new folder needs a row.
#
# The platform stand-ins know nothing of the application.
hm_layer(platform/system)
hm_layer(platform/panel USES platform/system)
hm_layer(platform/visa USES platform/panel platform/system)
hm_layer(platform/sim USES platform/visa platform/system)
hm_layer(platform/visabackend USES platform/sim platform/visa platform/system)
hm_layer(platform/analysis USES platform/system)
hm_layer(platform/qt USES platform/panel platform/system)
# The application, never on platform/qt, platform/sim or platform/visabackend.
hm_layer(driver USES platform/visa platform/panel platform/system platform/analysis)
hm_layer(mainroutine USES driver platform/panel platform/system)
hm_layer(screen USES mainroutine driver platform/panel platform/system)
hm_layer(measure USES screen mainroutine driver platform/analysis platform/panel platform/system)
hm_layer(records USES screen mainroutine driver platform/panel platform/system)
hm_layer(dialogs USES records measure screen mainroutine driver platform/panel platform/system)
hm_layer(controller
  USES dialogs records measure screen mainroutine driver platform/visa platform/panel platform/system)
# The program entry ties Qt, the chosen VISA backend and the main routine together.
hm_layer(main.cpp
  USES controller platform/qt platform/visabackend platform/visa platform/panel platform/system)
